#pragma once

#include "PresetActions.h"
#include "RescanComboBox.h"

#include <juce_audio_processors/juce_audio_processors.h>

class EditorClock;
class MORVAProcessor;
class SpectrumDisplay;
class StereoRow;

/** The header's preset box with its two step arrows. The box shows the preset menu (the full
    reset, the factory banks, the user's preset folders, save and open-folder), read again from
    disk when it opens after its folders changed; the arrows walk round the presets; .morvapreset files dropped on the
    editor are kept in the User folder and loaded. What a choice does is the presets' own
    (morva::PresetActions); this part wires it to the box, the spectrum's node locks, the stereo
    buttons and the save dialog, and follows the preset name in the state (a restore, an undo). */
class PresetSelector
{
public:
    PresetSelector (juce::Component& editor, MORVAProcessor&, const EditorClock&, SpectrumDisplay&, StereoRow&);

    RescanComboBox& getBox() noexcept { return box; }
    juce::TextButton& getUpButton() noexcept { return upButton; }
    juce::TextButton& getDownButton() noexcept { return downButton; }
    morva::PresetActions& getActions() noexcept { return actions; }
    /** The listed user files; index i belongs to item 1000 + i. */
    const juce::Array<juce::File>& getUserPresetFiles() const noexcept { return actions.getMenu().getUserFiles(); }

    /** The arrow buttons, as children of the editor. */
    void addArrows();
    /** The box, filled and showing the current program, as a child of the editor. */
    void addBox();

    /** Reads the menu from disk again. */
    void rebuildMenu() { actions.rebuildMenu(); }
    /** A menu choice by item id: a preset, the full reset or a command. */
    void handleChoice (int itemId) { actions.choose (itemId); }
    /** The previous (-1) or next (+1) preset, round in a circle. */
    void step (int delta);
    /** The name dialog of the save command. */
    void showSaveDialog();

    bool isInterestedInFileDrag (const juce::StringArray& files) const;
    /** Keeps and loads the first dropped preset file, when it is one that can be taken; when it
        is not, the box says why. */
    void filesDropped (const juce::StringArray& files);

    /** A preset has just been chosen: the user is active, and the undo step the load made stays
        open 400 ms for what follows. */
    void flash();
    bool isFlashing() const;

    /** The refresh tick's steps: a program change from the host, and the box following the
        preset name in the state. */
    void followProgram();
    void followPresetName();

    void place();

private:
    /** Fills the box from the menu, keeping what it shows. */
    void fillBox();

    juce::Component& editor;
    MORVAProcessor& processor;
    const EditorClock& clock;
    SpectrumDisplay& spectrum;
    StereoRow& stereo;

    juce::TextButton upButton, downButton;
    RescanComboBox box;
    // Declared after the box: the actions fill it and select in it.
    morva::PresetActions actions;
    juce::String shownName;
    bool nameToFollow = false;
    juce::uint32 flashUntilMs = 0;
};
