#pragma once

#include "MemButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class EditorClock;
class EditorParameters;

/** The stereo unit's eight slot memories, kept in s2_user.txt: a button per slot on the memory
    page. An empty slot asks "SAVE?" on a first click and stores the current voicing (focus, width,
    mode) on the second; a filled one recalls its voicing on a click, asks "DELETE?" on a right
    press and empties on the click that follows; a double click renames it (eight characters). An
    unanswered question is forgotten after 4 s. */
class StereoSlotMemories
{
public:
    struct Slot
    {
        bool filled = false;
        float focus = 0.0f, width = 0.0f;
        int mode = 0;
        juce::String label;
    };

    /** recall: apply a slot's focus, width and mode. */
    StereoSlotMemories (juce::Component& editor, EditorParameters&, const EditorClock&,
                        std::function<void (float focus, float width, int mode)> recall);
    ~StereoSlotMemories();

    /** The buttons, as hidden children of the editor. */
    void addButtons();
    /** Reads s2_user.txt: a missing or damaged line leaves its slot empty. */
    void load();
    /** Writes all eight slots, two decimals, CR LF. */
    void save();

    const Slot& getSlot (int slot) const { return slots[(size_t) slot]; }
    MemButton& getButton (int slot) { return buttons[(size_t) slot]; }
    /** The slot waiting for a confirming click, else -1; and whether it asks to save (1) or to
        delete (2). */
    int getArmedSlot() const noexcept { return armedSlot; }
    int getArmedClicks() const noexcept { return armedClicks; }
    /** The open label editor, if any. */
    juce::TextEditor* getRenameField() const noexcept { return renameField.get(); }

    void handleClick (int slot);
    void handleRightPress (int slot);
    void handleDoubleClick (int slot);
    void beginRename (int slot);
    /** Closes the label editor, keeping what was typed when committing. */
    void endRename (bool commit);

    /** Labels and lit states from the slots and the current voicing. */
    void refresh();
    /** Shows or hides the buttons (the memory page); any question and rename end. */
    void showPage (bool page);
    /** The buttons share the voicing buttons' rectangles, in slot order. */
    void place (const std::array<juce::Rectangle<int>, 8>& areas);
    /** A press anywhere in the editor: a rename ends outside its field, a question outside its
        button. */
    void pressedAt (juce::Point<int> editorPoint);

    /** Over the children: the question bubble on its button. */
    void paintQuestion (juce::Graphics&);

private:
    void discardRenameField();

    juce::Component& editor;
    EditorParameters& parameters;
    const EditorClock& clock;
    std::function<void (float, float, int)> recall;

    std::array<Slot, 8> slots;
    std::array<MemButton, 8> buttons;
    int armedSlot = -1, armedClicks = 0;
    juce::uint32 armedMs = 0;
    std::unique_ptr<juce::TextEditor> renameField;
    int renamedSlot = -1;
};
