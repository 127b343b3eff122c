// The preset box: the preset menu wired to the header, the displays and the save dialog.

#include "PresetSelector.h"

#include "EditorClock.h"
#include "LastActivity.h"
#include "MORVAProcessor.h"
#include "PresetBoxMenu.h"
#include "PresetDrop.h"
#include "SavePresetDialog.h"
#include "SpectrumDisplay.h"
#include "StereoRow.h"

PresetSelector::PresetSelector (juce::Component& e, MORVAProcessor& p, const EditorClock& c, SpectrumDisplay& s, StereoRow& st)
    : editor (e), processor (p), clock (c), spectrum (s), stereo (st), actions (p)
{
    actions.onFlash = [this] { flash(); };
    actions.onMenuRebuilt = [this] { fillBox(); };
    actions.onShowItem = [this] (int id) { box.setSelectedId (id, juce::dontSendNotification); };
    actions.onShowName = [this] (const juce::String& name) { box.setText (name, juce::dontSendNotification); };
    actions.onPresetLocks = [this] (const juce::String& locks)
    {
        // Handed on by every preset applied. Its name may be the one already shown while the
        // box rests on no item: the refresh finds its item all the same.
        spectrum.setPresetLocks (locks);
        nameToFollow = true;
    };
    actions.onStereoFromPreset = [this] { stereo.awaitVoicingChoice(); };
    actions.onShowSaveDialog = [this] { showSaveDialog(); };
    actions.onDropHandled = [this] { editor.repaint(); };
    // Until the next choice the box says why the dropped file was not taken.
    actions.onDropRefused = [this] (const juce::String& why) { box.setText (why, juce::dontSendNotification); };
}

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
    actions.rebuildMenu();
    box.onPopupOpening = [this] { actions.refreshMenu(); };
    // A choice from the popup leaves the selection to the refresh, which follows the preset
    // name; the arrows select with notification.
    box.onPopupChoice = [this] (int id) { actions.choose (id); };
    box.onChange = [this] { actions.choose (box.getSelectedId()); };
    actions.showLoadedPreset();
    editor.addAndMakeVisible (box);
}

void PresetSelector::fillBox()
{
    const auto shown = box.getText();
    morva::fillPresetBox (box, actions.getMenu());
    box.setText (shown, juce::dontSendNotification);
}

//==============================================================================
void PresetSelector::step (int delta)
{
    box.setSelectedId (actions.getMenu().stepFrom (box.getSelectedId(), actions.getLastProgramIndex(), delta),
                       juce::sendNotificationSync);
}

void PresetSelector::showSaveDialog()
{
    morva::SavePresetDialog::show (editor, actions);
}

bool PresetSelector::isInterestedInFileDrag (const juce::StringArray& files) const
{
    return morva::isPresetDrag (files);
}

void PresetSelector::filesDropped (const juce::StringArray& files)
{
    if (const auto path = morva::pickDroppedPreset (files); path.isNotEmpty())
        actions.loadDroppedPreset (path);
}

//==============================================================================
void PresetSelector::flash()
{
    const auto now = clock.wallMs();
    morva::stampLastActivity (now);
    flashUntilMs = now + 400;
}

bool PresetSelector::isFlashing() const
{
    return clock.wallMs() < flashUntilMs;
}

void PresetSelector::followProgram()
{
    if (const int program = processor.getCurrentProgram(); program != actions.getLastProgramIndex())
        actions.programChanged (program);
}

void PresetSelector::followPresetName()
{
    const auto name = processor.parameters.state.getProperty ("presetName").toString();
    if (name == shownName && ! nameToFollow)
        return;

    shownName = name;
    nameToFollow = false;
    actions.showLoadedPreset();
}

void PresetSelector::place()
{
    box.setBounds (733, 19, 186, 26);
    upButton.setBounds (923, 19, 22, 26);
    downButton.setBounds (947, 19, 22, 26);
}
