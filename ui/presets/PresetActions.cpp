#include "PresetActions.h"

#include "FactoryPresets.h"
#include "FolderOpener.h"
#include "MORVAProcessor.h"
#include "PreferenceFiles.h"
#include "PresetDialogTexts.h"
#include "PresetDrop.h"
#include "PresetFile.h"
#include "UserDataFolder.h"

namespace morva
{

namespace
{
const juce::Identifier dravikOriginProperty ("dravikOrigin");
} // namespace

PresetActions::PresetActions (MORVAProcessor& p)
    : onOpenFolder ([] (const juce::File& folder) { openInFileBrowser (folder); }),
      processor (p),
      lastProgramIndex (p.getCurrentProgram())
{
}

void PresetActions::rebuildMenu()
{
    menu.rebuild (getUserDataFolder());
    if (onMenuRebuilt)
        onMenuRebuilt();
}

void PresetActions::refreshMenu()
{
    if (menu.refresh (getUserDataFolder()) && onMenuRebuilt)
        onMenuRebuilt();
}

void PresetActions::showLoadedPreset()
{
    // The state's name, not a flag of this session: a project reopened with a preset in it
    // goes on naming that preset, and a state that names none leaves the box blank rather
    // than claiming the full reset it may not hold.
    const auto name = processor.parameters.state.getProperty ("presetName").toString();
    if (name.isEmpty())
        showItem (0);
    else if (const int id = menu.idForPresetName (name); id != 0)
        showItem (id);
    else if (onShowName)
        onShowName (name);
}

void PresetActions::programChanged (int program)
{
    lastProgramIndex = program;
    markStereoFromPreset();
}

void PresetActions::flash()
{
    if (onFlash)
        onFlash();
}

void PresetActions::markStereoFromPreset()
{
    if (onStereoFromPreset)
        onStereoFromPreset();
}

void PresetActions::choose (int itemId)
{
    if (itemId == PresetMenuModel::saveId)
    {
        if (onShowSaveDialog)
            onShowSaveDialog();
    }
    else if (itemId == PresetMenuModel::openFolderId)
        openPresetFolder();
    else if (itemId == PresetMenuModel::fullResetId)
        fullReset();
    else if (itemId >= PresetMenuModel::firstFactoryId)
    {
        flash();
        if (const int row = PresetMenuModel::factoryRowOf (itemId); row >= 0)
            loadFactoryPreset (row);
    }
    else if (itemId >= PresetMenuModel::firstUserId)
        loadUserPreset (itemId);
}

void PresetActions::showItem (int itemId)
{
    if (onShowItem)
        onShowItem (itemId);
}

void PresetActions::openPresetFolder()
{
    showLoadedPreset();
    const auto folder = getUserDataFolder();
    if (folder.getFullPathName().isNotEmpty() && folder.isDirectory() && onOpenFolder)
        onOpenFolder (folder);
}

void PresetActions::fullReset()
{
    flash();
    processor.closeUndoStep ("Preset");
    processor.setCurrentProgram (0);
    processor.parameters.copyState(); // the reset's values join its own undo step now
    if (onPresetLocks)
        onPresetLocks ({});
    processor.setVoiceLock();
    lastProgramIndex = 0;
    markStereoFromPreset();
}

void PresetActions::loadUserPreset (int itemId)
{
    flash();
    // A user preset has no factory origin, even when it then turns out to be unreadable.
    processor.removeStateProperty (dravikOriginProperty);

    const auto file = menu.userFileFor (itemId);
    juce::String uiSelect;
    if (file.getFullPathName().isEmpty()
        || ! loadPresetFile (processor.parameters, file, &processor.undoManager, &uiSelect))
        return;

    presetApplied (presetNameOf (file), uiSelect);
    processor.setVoiceLock();
}

void PresetActions::loadFactoryPreset (int row)
{
    const auto& preset = factoryPresets[(size_t) row];
    juce::String uiSelect;
    if (! loadPresetText (processor.parameters, preset.text, preset.name, &processor.undoManager, &uiSelect))
        return;

    presetApplied (preset.name, uiSelect);
    processor.setStateProperty (dravikOriginProperty, juce::String (preset.name));
    processor.setVoiceLock();
}

void PresetActions::presetApplied (const juce::String& name, const juce::String& uiSelect)
{
    markStereoFromPreset();
    processor.setPresetName (name);
    if (onPresetLocks)
        onPresetLocks (uiSelect);
}

void PresetActions::loadDroppedPreset (const juce::String& droppedPath)
{
    flash();

    // Read once and checked before anything is copied: a file that cannot be loaded would
    // otherwise sit in the User bank doing nothing when chosen, and what is copied and applied
    // is what was checked, whatever becomes of the file meanwhile. A path that is not absolute
    // names no file the editor can find.
    const auto dropped = juce::File::isAbsolutePath (droppedPath) ? juce::File (droppedPath) : juce::File();
    juce::MemoryBlock bytes;
    if (const auto problem = readPresetFile (processor.parameters, dropped, bytes); problem != PresetProblem::none)
    {
        if (onDropRefused)
            onDropRefused (presetDialogText::dropRefused (problem, loadLanguageIndex()));
        if (onDropHandled)
            onDropHandled();
        return;
    }

    const auto kept = keepDroppedPreset (dropped, bytes, getUserPresetFolder());
    juce::String uiSelect;
    if (loadPresetBytes (processor.parameters, bytes, presetNameOf (kept), &processor.undoManager, &uiSelect))
    {
        // A dropped file is a user preset from now on, as if chosen from the User bank.
        processor.removeStateProperty (dravikOriginProperty);
        presetApplied (presetNameOf (kept), uiSelect);
        processor.setVoiceLock();
        rebuildMenu();
    }
    if (onDropHandled)
        onDropHandled();
}

bool PresetActions::savePreset (const juce::String& typedName, juce::String& errorText)
{
    if (! savePresetFile (processor.parameters, typedName, errorText))
        return false;
    saveUserPreset (typedName);
    return true;
}

void PresetActions::saveUserPreset (const juce::String& typedName)
{
    rebuildMenu();
    const auto saved = getUserPresetFolder().getChildFile (presetFileNameFor (typedName));
    if (const int id = menu.idForUserFile (saved); id != 0)
        showItem (id);
    processor.setPresetName (typedName.trim());
}

} // namespace morva
