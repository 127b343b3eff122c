/*
 * Eight stereo memory slots, held in memory and kept in s2_user.txt, one line per slot. A click on
 * an empty slot arms a SAVE question, and a second click within 4 s stores the current focus,
 * width and mode and opens a rename field. A right press on a filled slot arms DELETE, and the
 * next click on it within 4 s empties it. A plain click on a filled slot passes its values to the
 * recall callback. refresh lights the slot that matches the parameters now.
 */
#include "StereoSlotMemories.h"

#include "EditorClock.h"
#include "EditorParameters.h"
#include "PreferenceFiles.h"
#include "TextFunctions.h"
#include "ThemePalette.h"

namespace
{
constexpr juce::uint32 questionMs = 4000;

// The question bubbles: fixed colours, the same in every theme.
const juce::Colour bubbleFill { 0xF20D0D10 };
const juce::Colour saveOutline { 0x66D8CBA0 }, saveInk { 0xFFE9E6DF };
const juce::Colour deleteOutline { 0xAAD0603F }, deleteInk { 0xFFE8A37E };

bool equals (float a, float b) { return std::abs (a - b) < 0.05f; }

juce::File stereoSlotFile()
{
    const auto folder = getSettingsFolder();
    // Without a settings folder the file is empty, and load and save then do nothing.
    return folder == juce::File() ? juce::File() : folder.getChildFile ("s2_user.txt");
}

// Slot 0 is labelled M1, and so on up to M8.
juce::String defaultLabel (int slot) { return "M" + juce::String (slot + 1); }
} // namespace

StereoSlotMemories::StereoSlotMemories (juce::Component& e, EditorParameters& p, const EditorClock& c,
                                        std::function<void (float, float, int)> recallVoicing)
    : editor (e), parameters (p), clock (c), recall (std::move (recallVoicing))
{
}

StereoSlotMemories::~StereoSlotMemories() = default;

void StereoSlotMemories::addButtons()
{
    for (int s = 0; s < 8; ++s)
    {
        auto& b = buttons[(size_t) s];
        b.setWantsKeyboardFocus (false);
        b.setComponentID ("lcdbutton");
        b.setColour (juce::ToggleButton::tickColourId, ThemePalette::stereoTintB);
        editor.addChildComponent (b);
        b.onSlotClick = [this, s] { handleClick (s); };
        b.onRightPress = [this, s] { handleRightPress (s); };
        b.onDoubleClick = [this, s] { handleDoubleClick (s); };
    }
}

//==============================================================================
void StereoSlotMemories::load()
{
    const auto file = stereoSlotFile();
    juce::String text;
    // A missing or unreadable file leaves the slots as they are.
    if (file == juce::File() || ! morva::prefs::readPreferenceText (file, text))
        return;

    juce::StringArray lines;
    lines.addLines (text);
    // At most eight lines are read; slots past the last line keep what they held.
    for (int i = 0; i < juce::jmin (8, lines.size()); ++i)
    {
        auto& slot = slots[(size_t) i];
        juce::StringArray fields;
        fields.addTokens (lines[i], ",", {});
        // A line with fewer than three fields, such as the "-" written for an empty slot, empties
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
        slot.label = fields.size() > 3 ? fields[3].trim() : juce::String();
        if (slot.label.isEmpty())
            slot.label = defaultLabel (i);
    }
}

void StereoSlotMemories::save()
{
    const auto file = stereoSlotFile();
    if (file == juce::File())
        return;

    juce::String text;
    for (const auto& slot : slots)
    {
        if (slot.filled)
            text << juce::String (slot.focus, 2) << ',' << juce::String (slot.width, 2) << ',' << slot.mode << ','
                 << slot.label.replaceCharacter (',', ' ');
        else
            text << '-';
        text << "\r\n";
    }
    morva::prefs::writePreferenceText (file, text);
}

//==============================================================================
void StereoSlotMemories::handleClick (int c)
{
    auto& slot = slots[(size_t) c];
    const auto now = clock.wallMs();

    // armedClicks 1 means the SAVE question is open and 2 means DELETE. The question counts only
    // for the same slot and for 4000 ms.
    if (c == armedSlot && now - armedMs < questionMs)
    {
        if (armedClicks == 1)
        {
            slot.filled = true;
            slot.focus = parameters.raw ("st_focus");
            slot.width = parameters.raw ("st_width");
            slot.mode = juce::roundToInt (parameters.raw ("st_mode"));
            if (slot.label.isEmpty())
                slot.label = defaultLabel (c);
            save();
            armedSlot = -1;
            refresh();
            // A freshly saved slot goes straight into renaming.
            beginRename (c);
        }
        else
        {
            // Deleting resets the slot to its default, unfilled, with no label.
            slot = {};
            save();
            armedSlot = -1;
            refresh();
            editor.repaint();
        }
        return;
    }

    if (slot.filled)
    {
        // The callback given at construction; in StereoRow it is applyStereoSettings.
        recall (slot.focus, slot.width, slot.mode);
        armedSlot = -1;
        refresh();
    }
    else
    {
        // On an empty slot the first click only asks; nothing is saved yet.
        armedSlot = c;
        armedClicks = 1;
        armedMs = now;
    }
    editor.repaint();
}

void StereoSlotMemories::handleRightPress (int c)
{
    if (slots[(size_t) c].filled)
    {
        armedSlot = c;
        armedClicks = 2;
        armedMs = clock.wallMs();
    }
    else
    {
        // A right press on an empty slot cancels any open question.
        armedSlot = -1;
    }
    editor.repaint();
}

void StereoSlotMemories::handleDoubleClick (int c)
{
    if (slots[(size_t) c].filled)
        beginRename (c);
}

//==============================================================================
void StereoSlotMemories::beginRename (int c)
{
    // Any rename in progress is committed before a new one starts.
    endRename (true);
    if (c < 0 || c > 7 || ! slots[(size_t) c].filled)
        return;

    renamedSlot = c;
    renameField = std::make_unique<juce::TextEditor>();
    auto& ed = *renameField;
    ed.setFont (juce::FontOptions (12.0f, juce::Font::bold));
    ed.setJustification (juce::Justification::centred);
    // Names are limited to 8 characters.
    ed.setInputRestrictions (8);
    ed.setText (slots[(size_t) c].label, false);
    ed.selectAll();
    ed.setColour (juce::TextEditor::backgroundColourId, ThemePalette::lcdBackground);
    ed.setColour (juce::TextEditor::textColourId, ThemePalette::lcdText);
    ed.setColour (juce::TextEditor::outlineColourId, ThemePalette::lcdText);
    ed.setColour (juce::TextEditor::focusedOutlineColourId, ThemePalette::lcdText);
    ed.setColour (juce::TextEditor::highlightColourId, ThemePalette::lcdText.withAlpha ((juce::uint8) 0x59));
    // The field lies exactly over the slot's button.
    ed.setBounds (buttons[(size_t) c].getBounds());
    ed.setWantsKeyboardFocus (true);
    ed.onReturnKey = [this] { endRename (true); };
    // Return and losing focus both commit; Escape drops the text and keeps the old label.
    ed.onFocusLost = [this] { endRename (true); };
    ed.onEscapeKey = [this]
    {
        renamedSlot = -1;
        discardRenameField();
        refresh();
    };
    editor.addAndMakeVisible (ed);
    // Focus is taken only if the field is on screen.
    if (ed.isShowing())
        ed.grabKeyboardFocus();
}

void StereoSlotMemories::endRename (bool commit)
{
    if (renameField == nullptr)
        return;

    const int c = renamedSlot;
    if (commit && c >= 0 && c < 8 && slots[(size_t) c].filled)
    {
        // Commas become spaces to keep the saved line's fields, and an empty name falls back to
        // the default label.
        auto label = renameField->getText().replaceCharacter (',', ' ').trim();
        slots[(size_t) c].label = label.isEmpty() ? defaultLabel (c) : label;
        save();
    }

    renamedSlot = -1;
    discardRenameField();
    refresh();
}

void StereoSlotMemories::discardRenameField()
{
    if (renameField == nullptr)
        return;

    // The field may be calling us from one of its own callbacks: take it off the editor now and
    // let it finish that call before it is deleted.
    std::shared_ptr<juce::TextEditor> field (std::move (renameField));
    // The callbacks are cleared so that the focus loss caused by removal does not call endRename
    // again.
    field->onReturnKey = nullptr;
    field->onFocusLost = nullptr;
    field->onEscapeKey = nullptr;
    editor.removeChildComponent (field.get());
    // The lambda holds the last reference, so the field is deleted after the message loop runs it,
    // once the current callback has returned.
    juce::MessageManager::callAsync ([field] {});
}

//==============================================================================
void StereoSlotMemories::refresh()
{
    const int mode = juce::roundToInt (parameters.raw ("st_mode"));
    const float focus = parameters.raw ("st_focus"), width = parameters.raw ("st_width");

    for (size_t i = 0; i < slots.size(); ++i)
    {
        const auto& slot = slots[i];
        // Empty slots show "+".
        buttons[i].setButtonText (slot.filled ? slot.label : juce::String ("+"));
        // A slot lights when its focus, width and mode match the parameters, with the same 0.05
        // tolerance.
        buttons[i].setToggleState (slot.filled && equals (slot.focus, focus) && equals (slot.width, width) && slot.mode == mode,
                                   juce::dontSendNotification);
    }
}

void StereoSlotMemories::showPage (bool page)
{
    // Switching pages drops any question and commits an open rename.
    armedSlot = -1;
    endRename (true);
    for (auto& b : buttons)
        b.setVisible (page);
}

void StereoSlotMemories::place (const std::array<juce::Rectangle<int>, 8>& areas)
{
    for (size_t s = 0; s < 8; ++s)
        buttons[s].setBounds (areas[s]);
}

void StereoSlotMemories::pressedAt (juce::Point<int> pos)
{
    // A press outside the rename field commits it; a press outside the armed button cancels its
    // question.
    if (renameField != nullptr && ! renameField->getBounds().contains (pos))
        endRename (true);
    if (armedSlot >= 0 && armedSlot < (int) buttons.size() && ! buttons[(size_t) armedSlot].getBounds().contains (pos))
    {
        armedSlot = -1;
        editor.repaint();
    }
}

void StereoSlotMemories::paintQuestion (juce::Graphics& g)
{
    if (armedSlot < 0 || armedSlot >= (int) buttons.size())
        return;

    // Forgotten after 4 s.
    if (clock.wallMs() - armedMs > questionMs)
    {
        armedSlot = -1;
        return;
    }

    const bool clearing = armedClicks == 2;
    const juce::String text (clearing ? "DELETE?" : "SAVE?");
    const auto font = morva::look::sansFont (11.0f, true);
    // The bubble is the text width plus 16 pixels wide, 20 pixels tall, and centred on the armed
    // button.
    const float width = juce::GlyphArrangement::getStringWidth (font, text) + 16.0f;
    const auto b = buttons[(size_t) armedSlot].getBounds().toFloat();
    const juce::Rectangle<float> bubble (b.getX() + b.getWidth() / 2.0f - width / 2.0f, b.getY() + b.getHeight() / 2.0f - 10.0f,
                                         width, 20.0f);
    g.setColour (bubbleFill);
    g.fillRoundedRectangle (bubble, 4.0f);
    g.setColour (clearing ? deleteOutline : saveOutline);
    // Inset by half a pixel for a crisp 1-pixel outline; std::max keeps the width from going
    // negative.
    g.drawRoundedRectangle (bubble.getX() + 0.5f, bubble.getY() + 0.5f, std::max (width - 1.0f, 0.0f), 19.0f, 4.0f, 1.0f);
    g.setColour (clearing ? deleteInk : saveInk);
    g.setFont (font);
    g.drawText (text, bubble, juce::Justification::centred, false);
}
