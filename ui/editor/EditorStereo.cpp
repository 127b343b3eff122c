// The stereo unit's voicing choices and its eight slot memories (kept in s2_user.txt).

#include "MORVAEditor.h"

#include "MORVAProcessor.h"
#include "PreferenceFiles.h"
#include "ThemePalette.h"

namespace
{
// One voicing: the st_mode value, the focus and width targets, and the scope mode to switch to.
struct Choice
{
    int mode;
    float focus, width;
    int scopeMode; // -1: the scope keeps its mode
};

// By choice index: THRU, MASTER, MONO, VOX, LESS VOX, STRINGS, LEAD1, LEAD2.
constexpr Choice choices[] {
    { 0, 0.0f, 0.0f, -1 }, { 5, 0.0f, 80.5f, -1 }, { 0, 0.0f, -100.0f, 5 }, { 0, 68.0f, 0.0f, 0 },
    { 1, -70.0f, 46.0f, 1 }, { 4, 100.0f, 100.0f, 4 }, { 2, 0.0f, 46.0f, 2 }, { 3, 0.0f, 72.0f, 3 },
};

// The mode buttons in their on-screen order, as choice indexes.
constexpr int modeButtonChoices[] { 3, 4, 6, 7, 5 };

// Stored and read-back floats are compared with a tolerance of 0.05, so 80.47 counts as equal to
// 80.5.
bool equals (float a, float b) { return std::abs (a - b) < 0.05f; }

juce::File stereoSlotFile()
{
    const auto folder = getSettingsFolder();
    // Without a settings folder this gives an empty File, and the load and save below then do
    // nothing.
    return folder == juce::File() ? juce::File() : folder.getChildFile ("s2_user.txt");
}

// Slot 0 is labelled "M1".
juce::String defaultLabel (int slot) { return "M" + juce::String (slot + 1); }
} // namespace

void MORVAEditor::applyStereoMode (int c)
{
    // Clearing the pending flag lets syncStereoButtons light buttons again; this happens even when
    // the index is rejected.
    stereoSyncPending = false;
    if (c < 0 || c > 7)
        return;

    const auto& choice = choices[c];
    // The mode is written only when there is an attachment, but focus and width are written either
    // way.
    if (stModeAttachment != nullptr)
        stModeAttachment->setValueAsCompleteGesture ((float) choice.mode);

    writeParameter ("st_focus", choice.focus);
    writeParameter ("st_width", choice.width);

    // THRU also raises stereoFieldClear in the processor's published state.
    if (c == 0)
        processor.published.stereoFieldClear.store (true);
    // A scope mode of -1 leaves the scope as it is.
    if (choice.scopeMode >= 0)
        scope.setModeIndex (choice.scopeMode);
}

void MORVAEditor::applyStereoSettings (float focus, float width, int mode)
{
    stereoSyncPending = false;
    // The mode is clamped to 0..5, so a stored 9 becomes 5.
    if (stModeAttachment != nullptr)
        stModeAttachment->setValueAsCompleteGesture ((float) juce::jlimit (0, 5, mode));
    writeParameter ("st_focus", focus);
    writeParameter ("st_width", width);
}

void MORVAEditor::syncStereoButtons()
{
    auto raw = [this] (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); };
    const int mode = juce::roundToInt (raw ("st_mode"));
    const float focus = raw ("st_focus"), width = raw ("st_width");

    int candidate = -1;
    for (int i = 0; i < 5; ++i)
    {
        const auto& c = choices[modeButtonChoices[i]];
        // A button lights only when nothing is pending and mode, focus and width all match. If
        // several match, the last one becomes the candidate.
        const bool lit = ! stereoSyncPending && mode == c.mode && equals (focus, c.focus) && equals (width, c.width);
        if (lit)
            candidate = modeButtonChoices[i];
        stModeButtons[(size_t) i].setToggleState (lit, juce::dontSendNotification);
    }

    // THRU and MONO ignore the mode; MASTER also needs mode 5. For example, mode 3 with focus 0
    // and width 0 lights THRU.
    const bool thru = equals (focus, 0.0f) && equals (width, 0.0f);
    const bool master = mode == 5 && equals (focus, 0.0f) && equals (width, 80.5f);
    const bool mono = equals (focus, 0.0f) && equals (width, -100.0f);
    thruButton.setToggleState (! stereoSyncPending && thru, juce::dontSendNotification);
    masterButton.setToggleState (! stereoSyncPending && master, juce::dontSendNotification);
    monoButton.setToggleState (! stereoSyncPending && mono, juce::dontSendNotification);

    // The stepper index prefers MONO, then MASTER, then THRU, then the lit mode button; with -1
    // the stepper is left alone.
    const int index = mono ? 2 : master ? 1 : thru ? 0 : candidate;
    refreshSlotButtons();

    if (index >= 0 && index != juce::roundToInt (stModeStepper.getValue()))
    {
        // The flag is true only while setValue runs and goes back to its old value afterwards.
        const juce::ScopedValueSetter<bool> syncing (stModeSyncing, true);
        stModeStepper.setValue (index, juce::dontSendNotification);
    }
}

void MORVAEditor::refreshSlotButtons()
{
    auto raw = [this] (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); };
    const int mode = juce::roundToInt (raw ("st_mode"));
    const float focus = raw ("st_focus"), width = raw ("st_width");

    for (size_t i = 0; i < stereoSlots.size(); ++i)
    {
        const auto& slot = stereoSlots[i];
        memButtons[i].setButtonText (slot.filled ? slot.label : juce::String ("+"));
        // A slot lights only when it is filled and its focus, width and mode all match the current
        // values.
        memButtons[i].setToggleState (slot.filled && equals (slot.focus, focus) && equals (slot.width, width) && slot.mode == mode,
                                      juce::dontSendNotification);
    }
}

void MORVAEditor::setStereoMemoryPage (bool page)
{
    stereoMemoryPage = page;
    // Changing the page cancels any save or clear that was waiting, and keeps a rename that was in
    // progress.
    memClickSlot = -1;
    endSlotRename (true);

    // The preset buttons and the memory slots share one space, so each page hides the other's
    // buttons.
    for (auto* b : { &thruButton, &masterButton, &monoButton })
        b->setVisible (! page);
    for (auto& b : stModeButtons)
        b.setVisible (! page);
    for (auto& b : memButtons)
        b.setVisible (page);

    refreshSlotButtons();
    repaint();
}

void MORVAEditor::loadStereoSlots()
{
    const auto file = stereoSlotFile();
    juce::String text;
    // If the file is missing or cannot be read, the slots keep what they hold.
    if (file == juce::File() || ! morva::prefs::readPreferenceText (file, text))
        return;

    juce::StringArray lines;
    lines.addLines (text);
    // At most 8 lines are read. Slots with no matching line keep their contents.
    for (int i = 0; i < juce::jmin (8, lines.size()); ++i)
    {
        auto& slot = stereoSlots[(size_t) i];
        juce::StringArray fields;
        fields.addTokens (lines[i], ",", {});
        // A line with fewer than three fields, such as the "-" written for an empty slot, clears
        // the slot.
        if (fields.size() < 3)
        {
            slot = {};
            continue;
        }

        slot.filled = true;
        slot.focus = fields[0].trim().getFloatValue();
        slot.width = fields[1].trim().getFloatValue();
        slot.mode = (int) morva::prefs::parseLeadingInteger (fields[2]);
        // The label is an optional fourth field; when it is empty, the slot gets its default name.
        slot.label = fields.size() > 3 ? fields[3].trim() : juce::String();
        if (slot.label.isEmpty())
            slot.label = defaultLabel (i);
    }
}

void MORVAEditor::saveStereoSlots()
{
    const auto file = stereoSlotFile();
    if (file == juce::File())
        return;

    juce::String text;
    for (const auto& slot : stereoSlots)
    {
        // A filled slot is written as focus and width with two decimals, then the mode and the
        // label, for example "68.00,0.00,0,VOX". Commas in the label become spaces so the fields
        // stay apart.
        if (slot.filled)
            text << juce::String (slot.focus, 2) << ',' << juce::String (slot.width, 2) << ',' << slot.mode << ','
                 << slot.label.replaceCharacter (',', ' ');
        else
            text << '-';
        text << "\r\n";
    }
    morva::prefs::writePreferenceText (file, text);
}

void MORVAEditor::handleSlotClick (int c)
{
    auto& slot = stereoSlots[(size_t) c];
    const auto now = clock.wallMs();

    // A second click on the armed slot within 4 s confirms. Count 1 (armed by a left click on an
    // empty slot) stores the current values; count 2 (armed by a right press on a filled slot)
    // clears the slot.
    if (c == memClickSlot && now - memClickMs < 4000)
    {
        if (memClickCount == 1)
        {
            auto raw = [this] (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); };
            slot.filled = true;
            slot.focus = raw ("st_focus");
            slot.width = raw ("st_width");
            slot.mode = juce::roundToInt (raw ("st_mode"));
            if (slot.label.isEmpty())
                slot.label = defaultLabel (c);
            saveStereoSlots();
            memClickSlot = -1;
            refreshSlotButtons();
            // The new slot is saved first, then its name field opens at once.
            beginSlotRename (c);
        }
        else
        {
            slot = {};
            saveStereoSlots();
            memClickSlot = -1;
            refreshSlotButtons();
            repaint();
        }
        return;
    }

    // A filled slot recalls its values. An empty slot is only armed, and waits for the confirming
    // click.
    if (slot.filled)
    {
        applyStereoSettings (slot.focus, slot.width, slot.mode);
        memClickSlot = -1;
        refreshSlotButtons();
    }
    else
    {
        memClickSlot = c;
        memClickCount = 1;
        memClickMs = now;
    }
    repaint();
}

void MORVAEditor::handleSlotRightPress (int c)
{
    if (stereoSlots[(size_t) c].filled)
    {
        // The right press arms a clear, which a left click on the same slot within 4 s confirms.
        memClickSlot = c;
        memClickCount = 2;
        memClickMs = clock.wallMs();
    }
    else
    {
        // A right press on an empty slot cancels any pending save or clear.
        memClickSlot = -1;
    }
    repaint();
}

void MORVAEditor::handleSlotDoubleClick (int c)
{
    if (stereoSlots[(size_t) c].filled)
        beginSlotRename (c);
}

void MORVAEditor::beginSlotRename (int c)
{
    // Any rename already open is kept before a new one starts.
    endSlotRename (true);
    if (c < 0 || c > 7 || ! stereoSlots[(size_t) c].filled)
        return;

    slotNameEditSlot = c;
    slotNameEditor = std::make_unique<juce::TextEditor>();
    auto& ed = *slotNameEditor;
    ed.setFont (juce::FontOptions (12.0f, juce::Font::bold));
    ed.setJustification (juce::Justification::centred);
    // A name is at most 8 characters.
    ed.setInputRestrictions (8);
    ed.setText (stereoSlots[(size_t) c].label, false);
    ed.selectAll();
    ed.setColour (juce::TextEditor::backgroundColourId, ThemePalette::lcdBackground);
    ed.setColour (juce::TextEditor::textColourId, ThemePalette::lcdText);
    ed.setColour (juce::TextEditor::outlineColourId, ThemePalette::lcdText);
    ed.setColour (juce::TextEditor::focusedOutlineColourId, ThemePalette::lcdText);
    ed.setColour (juce::TextEditor::highlightColourId, ThemePalette::lcdText.withAlpha ((juce::uint8) 0x59));
    ed.setBounds (memButtons[(size_t) c].getBounds());
    ed.setWantsKeyboardFocus (true);
    // Return and losing focus both keep the typed name; Escape drops it.
    ed.onReturnKey = [this] { endSlotRename (true); };
    ed.onFocusLost = [this] { endSlotRename (true); };
    ed.onEscapeKey = [this]
    {
        slotNameEditSlot = -1;
        discardSlotNameEditor();
        refreshSlotButtons();
    };
    addAndMakeVisible (ed);
    if (ed.isShowing())
        ed.grabKeyboardFocus();
}

void MORVAEditor::endSlotRename (bool commit)
{
    if (slotNameEditor == nullptr)
        return;

    const int c = slotNameEditSlot;
    // The name is kept only if the slot is still filled.
    if (commit && c >= 0 && c < 8 && stereoSlots[(size_t) c].filled)
    {
        auto label = slotNameEditor->getText().replaceCharacter (',', ' ').trim();
        // A name that is empty after trimming falls back to the default label.
        stereoSlots[(size_t) c].label = label.isEmpty() ? defaultLabel (c) : label;
        saveStereoSlots();
    }

    slotNameEditSlot = -1;
    discardSlotNameEditor();
    refreshSlotButtons();
}

void MORVAEditor::discardSlotNameEditor()
{
    if (slotNameEditor == nullptr)
        return;

    // The field may be calling us from one of its own callbacks: take it off the editor now and
    // let it finish that call before it is deleted.
    std::shared_ptr<juce::TextEditor> field (std::move (slotNameEditor));
    // The callbacks are cleared so that the field can no longer call back into the editor.
    field->onReturnKey = nullptr;
    field->onFocusLost = nullptr;
    field->onEscapeKey = nullptr;
    removeChildComponent (field.get());
    // The queued lambda holds the last reference, so the field is deleted only after that call has
    // run.
    juce::MessageManager::callAsync ([field] {});
}
