#pragma once

#include "RescanComboBox.h"

#include <juce_audio_processors/juce_audio_processors.h>

class EditorClock;
class MORVAProcessor;

/** The header's preset box with its two step arrows: the full reset and the user's preset files
    (rescanned whenever the menu opens), save and open-folder entries, loading a preset as an undo
    step of its own, stepping round the presets, and .morvapreset files dropped on the editor. The
    box follows the preset name in the state (a restore, an undo). */
class PresetSelector
{
public:
    PresetSelector (juce::Component& editor, MORVAProcessor&, const EditorClock&);

    RescanComboBox& getBox() noexcept { return box; }
    juce::TextButton& getUpButton() noexcept { return upButton; }
    juce::TextButton& getDownButton() noexcept { return downButton; }
    const juce::Array<juce::File>& getUserPresetFiles() const noexcept { return userPresetFiles; }

    /** The arrow buttons, as children of the editor. */
    void addArrows();
    /** The box, filled and following the current program, as a child of the editor. */
    void addBox();

    /** Fills the menu from the user preset folder. */
    void rebuildMenu();
    /** A menu choice: the full reset, a user preset, or the preset folder. */
    void handleChoice (int itemId);
    /** The previous (-1) or next (+1) preset, round in a circle. */
    void step (int delta);

    bool isInterestedInFileDrag (const juce::StringArray& files) const;
    /** Loads the first dropped .morvapreset file that can be read. */
    void filesDropped (const juce::StringArray& files);

    /** A preset has just been loaded: the undo step it opened stays open 400 ms for what follows. */
    void flash();
    bool isFlashing() const;

    /** The refresh tick's steps: a program change (true when there was one), and the box
        following the preset name in the state. */
    bool followProgram();
    void followPresetName();

    void place();

private:
    juce::Component& editor;
    MORVAProcessor& processor;
    const EditorClock& clock;

    juce::TextButton upButton, downButton;
    RescanComboBox box;
    juce::Array<juce::File> userPresetFiles;
    bool nameDirty = false;
    int shownProgram = -1;
    juce::String shownName;
    juce::uint32 flashUntilMs = 0;
};
