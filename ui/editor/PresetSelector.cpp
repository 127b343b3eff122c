// The preset box: the preset menu and preset files.

#include "PresetSelector.h"

#include "EditorClock.h"
#include "MORVAProcessor.h"
#include "UserDataFolder.h"

namespace
{
constexpr int fullResetId = 1, saveId = 900, openFolderId = 901, firstUserId = 1000;
constexpr juce::int64 largestPresetFile = 0x100000;

/** Applies the PARAM values of a preset document (root MORVAPreset holding a MORVA element) to
    the parameters, each as a gesture. False when the text is not such a document. */
bool applyPresetText (MORVAProcessor& processor, const juce::String& text)
{
    const auto xml = juce::parseXML (text);
    if (xml == nullptr || ! xml->hasTagName ("MORVAPreset"))
        return false;
    const auto* state = xml->getChildByName ("MORVA");
    if (state == nullptr)
        return false;

    for (const auto* param : state->getChildWithTagNameIterator ("PARAM"))
        MORVAProcessor::setParameterWithGesture (processor.parameters, param->getStringAttribute ("id"),
                                                 (float) param->getDoubleAttribute ("value"));
    return true;
}
} // namespace

PresetSelector::PresetSelector (juce::Component& e, MORVAProcessor& p, const EditorClock& c) : editor (e), processor (p), clock (c) {}

void PresetSelector::addArrows()
{
    upButton.setComponentID ("steparrow");
    downButton.setComponentID ("steparrow");
    upButton.setButtonText ("up");
    downButton.setButtonText ("down");
    upButton.onClick = [this] { step (-1); };
    downButton.onClick = [this] { step (1); };
    editor.addAndMakeVisible (upButton);
    editor.addAndMakeVisible (downButton);
}

void PresetSelector::addBox()
{
    rebuildMenu();
    box.onPopupOpening = [this]
    {
        const auto text = box.getText();
        rebuildMenu();
        box.setText (text, juce::dontSendNotification);
    };
    box.onPopupChoice = [this] (int id) { handleChoice (id); };
    box.setSelectedId (processor.getCurrentProgram() + 1, juce::dontSendNotification);
    shownProgram = processor.getCurrentProgram();
    box.onChange = [this] { handleChoice (box.getSelectedId()); };
    editor.addAndMakeVisible (box);
}

//==============================================================================
void PresetSelector::rebuildMenu()
{
    box.clear (juce::dontSendNotification);
    auto* menu = box.getRootMenu();
    menu->addSectionHeader ("PRESET BANKS");
    menu->addItem (fullResetId, MORVAProcessor::fullResetProgramName);

    userPresetFiles.clear();
    const auto folder = morva::getUserDataFolder().getChildFile ("User");
    if (folder.isDirectory())
    {
        userPresetFiles = folder.findChildFiles (juce::File::findFiles, false, "*.morvapreset");
        userPresetFiles.sort();
    }
    if (! userPresetFiles.isEmpty())
        menu->addSeparator();
    for (int j = 0; j < userPresetFiles.size(); ++j)
        menu->addItem (firstUserId + j, userPresetFiles[j].getFileNameWithoutExtension());

    menu->addSeparator();
    menu->addItem (saveId, juce::String::fromUTF8 ("\xe3\x83\x97\xe3\x83\xaa\xe3\x82\xbb\xe3\x83\x83\xe3\x83\x88\xe3\x82\x92\xe4\xbf\x9d\xe5\xad\x98..."));
    menu->addItem (openFolderId, juce::String::fromUTF8 ("\xe3\x83\x97\xe3\x83\xaa\xe3\x82\xbb\xe3\x83\x83\xe3\x83\x88\xe3\x83\x95\xe3\x82\xa9\xe3\x83\xab\xe3\x83\x80\xe3\x82\x92\xe9\x96\x8b\xe3\x81\x8f"));
}

void PresetSelector::handleChoice (int id)
{
    bool loaded = false;
    if (id == fullResetId)
    {
        processor.setCurrentProgram (0);
        processor.setVoiceLock();
        loaded = true;
    }
    else if (id >= firstUserId && id - firstUserId < userPresetFiles.size())
    {
        const auto file = userPresetFiles[id - firstUserId];
        if (file.getSize() <= largestPresetFile)
        {
            processor.removeStateProperty ("dravikOrigin");
            if (applyPresetText (processor, file.loadFileAsString()))
            {
                processor.setPresetName (file.getFileNameWithoutExtension());
                processor.setVoiceLock();
                loaded = true;
            }
        }
    }
    else if (id == openFolderId)
    {
        morva::getUserPresetFolder().startAsProcess();
    }

    if (loaded)
    {
        processor.undoManager.beginNewTransaction ("Preset");
        flash();
        nameDirty = true;
    }
}

void PresetSelector::step (int delta)
{
    // The full reset, the factory presets, then the user presets, round in a circle; the save
    // and open-folder entries are no steps.
    std::vector<int> ids { 1 };
    for (int i = 0; i < box.getNumItems(); ++i)
        if (const int id = box.getItemId (i); id >= 2000 && id < 2030)
            ids.push_back (id);
    for (int j = 0; j < userPresetFiles.size(); ++j)
        ids.push_back (firstUserId + j);

    const int selected = box.getSelectedId();
    const int current = selected > 0 ? selected : shownProgram + 1;
    const auto found = std::find (ids.begin(), ids.end(), current);
    const int count = (int) ids.size();
    const int position = found == ids.end() ? 0 : ((int) (found - ids.begin()) + delta % count + count) % count;
    box.setSelectedId (ids[(size_t) position], juce::sendNotificationSync);
}

bool PresetSelector::isInterestedInFileDrag (const juce::StringArray& files) const
{
    for (const auto& f : files)
        if (f.endsWithIgnoreCase (".morvapreset"))
            return true;
    return false;
}

void PresetSelector::filesDropped (const juce::StringArray& files)
{
    for (const auto& path : files)
    {
        const juce::File file (path);
        if (! path.endsWithIgnoreCase (".morvapreset") || ! file.existsAsFile() || file.getSize() > largestPresetFile)
            continue;
        if (applyPresetText (processor, file.loadFileAsString()))
        {
            processor.setPresetName (file.getFileNameWithoutExtension());
            processor.undoManager.beginNewTransaction ("Preset");
            flash();
        }
        return;
    }
}

//==============================================================================
void PresetSelector::flash()
{
    flashUntilMs = clock.wallMs() + 400;
}

bool PresetSelector::isFlashing() const
{
    return clock.wallMs() < flashUntilMs;
}

bool PresetSelector::followProgram()
{
    if (processor.getCurrentProgram() == shownProgram)
        return false;
    shownProgram = processor.getCurrentProgram();
    nameDirty = false;
    return true;
}

void PresetSelector::followPresetName()
{
    const auto name = processor.parameters.state.getProperty ("presetName").toString();
    if (name == shownName)
        return;

    shownName = name;
    int id = 0;
    if (name == MORVAProcessor::fullResetProgramName)
        id = fullResetId;
    for (int j = 0; id == 0 && j < userPresetFiles.size(); ++j)
        if (userPresetFiles[j].getFileNameWithoutExtension() == name)
            id = firstUserId + j;

    if (id != 0)
        box.setSelectedId (id, juce::dontSendNotification);
    else
        box.setText (name, juce::dontSendNotification);
}

void PresetSelector::place()
{
    box.setBounds (733, 19, 186, 26);
    upButton.setBounds (923, 19, 22, 26);
    downButton.setBounds (947, 19, 22, 26);
}
