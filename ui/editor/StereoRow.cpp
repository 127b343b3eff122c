/*
 * Builds the stereo row's controls on the editor. Each choice writes st_mode through
 * modeAttachment as a complete gesture and writes st_focus and st_width through EditorParameters.
 * Changes to st_mode come back through that attachment into syncStereoButtons, which lights the
 * matching buttons and turns the dial under dialSyncing. The focus and width knobs stay attached
 * but hidden. The memory page swaps the quick and voicing buttons for the slot buttons of
 * StereoSlotMemories, whose recalls come back through applyStereoSettings.
 */
#include "StereoRow.h"

#include "ColourFunctions.h"
#include "EditorParameters.h"
#include "LayoutTable.h"
#include "MORVAProcessor.h"
#include "RackDrawing.h"
#include "TextFunctions.h"
#include "ThemePalette.h"
#include "UnitHeaders.h"

namespace
{
// One voicing: the st_mode value, focus and width it writes, and the scope mode it selects.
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

// The voicing buttons in their on-screen order, as choice indexes.
constexpr int voicingButtonChoices[] { 3, 4, 6, 7, 5 };

// Names on the dial's LCD, by choice index; index 0 reads INIT here but THRU on its button.
const char* const choiceNames[] { "INIT", "MASTER", "MONO", "VOX", "LESS VOX", "STRINGS", "LEAD1", "LEAD2" };

// A 0.05 tolerance, so values that went through the parameters still count as equal.
bool equals (float a, float b) { return std::abs (a - b) < 0.05f; }
} // namespace

StereoRow::StereoRow (juce::Component& e, MORVAProcessor& p, EditorParameters& params, const RowFolding& f, const UnitHeaders& h,
                      const EditorClock& clock)
    : UnitRow (e, params, f, h, { 4, "st_on", "stPowerLabel", 553, { 732, 517, 243, 150 } }),
      processor (p),
      scope (p),
      focusReadout (p, "st_focus", " %", true, "st_on"),
      widthReadout (p, "st_width", " %", true, "st_on"),
      memories (e, params, clock, [this] (float focus, float width, int mode) { applyStereoSettings (focus, width, mode); })
{
    setUpKnob (focusKnob);
    setUpKnob (widthKnob);
    addVoicingButtons();

    if (auto* modeParameter = processor.parameters.getParameter ("st_mode"))
    {
        modeAttachment = std::make_unique<juce::ParameterAttachment> (*modeParameter, [this] (float) { syncStereoButtons(); },
                                                                      &processor.undoManager);
        // Calls syncStereoButtons at once, so buttons and dial start from the current parameters.
        modeAttachment->sendInitialUpdate();
    }

    allowVelocityDrag (focusKnob);
    allowVelocityDrag (widthKnob);

    editor.addAndMakeVisible (scope);
    // Clearing only raises the published flag; the reset is done wherever that flag is read.
    scope.onClear = [this] { processor.published.stereoFieldClear.store (true); };
    // The scope clears itself on a double click: its own button is never shown.
    scopeClearButton.setComponentID ("eraseicon");
    editor.addChildComponent (scopeClearButton);

    monoButton.setComponentID ("lcdbutton");
    monoButton.setButtonText ("MONO");
    monoButton.onClick = [this] { applyStereoMode (2); };
    editor.addAndMakeVisible (monoButton);

    memories.load();
    memories.addButtons();

    thruButton.setComponentID ("lcdbutton");
    thruButton.setButtonText ("THRU");
    thruButton.setColour (juce::ToggleButton::tickColourId, juce::Colour (0xFFB4B8B4));
    thruButton.onClick = [this] { applyStereoMode (0); };
    editor.addAndMakeVisible (thruButton);
    masterButton.setComponentID ("lcdbutton");
    masterButton.setButtonText ("MASTER");
    masterButton.onClick = [this] { applyStereoMode (1); };
    editor.addAndMakeVisible (masterButton);

    editor.addAndMakeVisible (focusReadout);
    editor.addAndMakeVisible (widthReadout);
    focusAttachment = std::make_unique<SliderAttachment> (processor.parameters, "st_focus", focusKnob);
    widthAttachment = std::make_unique<SliderAttachment> (processor.parameters, "st_width", widthKnob);
    // A double click puts focus back to 100 and width to 0.
    focusKnob.setDoubleClickReturnValue (true, 100.0);
    widthKnob.setDoubleClickReturnValue (true, 0.0);

    // The unit is driven by its voicings and memories, not by these.
    for (juce::Component* c : { static_cast<juce::Component*> (&focusKnob), static_cast<juce::Component*> (&widthKnob),
                                static_cast<juce::Component*> (&focusReadout), static_cast<juce::Component*> (&widthReadout) })
        c->setVisible (false);
}

void StereoRow::addVoicingButtons()
{
    static constexpr const char* texts[] { "VOX", "LESS VOX", "LEAD1", "LEAD2", "STRINGS" };
    for (int i = 0; i < 5; ++i)
    {
        auto& b = voicingButtons[(size_t) i];
        b.setComponentID ("lcdbutton");
        b.setButtonText (texts[i]);
        // The button's on-screen index is mapped to its choice, e.g. button 2 (LEAD1) to choice 6.
        b.onClick = [this, i] { applyStereoMode (voicingButtonChoices[i]); };
        editor.addAndMakeVisible (b);
    }

    dial.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    dial.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // One whole step per choice, 0..7.
    dial.setRange (0.0, 7.0, 1.0);
    dial.setDoubleClickReturnValue (true, 0.0);
    dial.onValueChange = [this]
    {
        // Turns made by syncStereoButtons are ignored here, so lighting a voicing never applies it
        // again.
        if (! dialSyncing)
            applyStereoMode (juce::jlimit (0, 7, juce::roundToInt (dial.getValue())));
    };
    editor.addAndMakeVisible (dial);
}

//==============================================================================
void StereoRow::applyStereoMode (int c)
{
    // Any explicit choice ends the wait after a program change, so buttons can light again.
    syncPending = false;
    if (c < 0 || c > 7)
        return;

    const auto& choice = choices[c];
    if (modeAttachment != nullptr)
        modeAttachment->setValueAsCompleteGesture ((float) choice.mode);

    parameters.write ("st_focus", choice.focus);
    parameters.write ("st_width", choice.width);

    // Choosing THRU, choice 0, also clears the stereo field.
    if (c == 0)
        processor.published.stereoFieldClear.store (true);
    // THRU and MASTER carry -1 and leave the scope's mode alone.
    if (choice.scopeMode >= 0)
        scope.setModeIndex (choice.scopeMode);
}

void StereoRow::applyStereoSettings (float focus, float width, int mode)
{
    syncPending = false;
    // A recalled mode is clamped to 0..5, the range of the mode values in choices.
    if (modeAttachment != nullptr)
        modeAttachment->setValueAsCompleteGesture ((float) juce::jlimit (0, 5, mode));
    parameters.write ("st_focus", focus);
    parameters.write ("st_width", width);
}

void StereoRow::syncStereoButtons()
{
    const int mode = juce::roundToInt (parameters.raw ("st_mode"));
    const float focus = parameters.raw ("st_focus"), width = parameters.raw ("st_width");

    int candidate = -1;
    for (int i = 0; i < 5; ++i)
    {
        const auto& c = choices[voicingButtonChoices[i]];
        // A voicing lights only when mode, focus and width all match. For example, LEAD2 needs
        // mode 3, focus 0 and width 72, and a width of 72.03 still lights it.
        const bool lit = ! syncPending && mode == c.mode && equals (focus, c.focus) && equals (width, c.width);
        if (lit)
            candidate = voicingButtonChoices[i];
        voicingButtons[(size_t) i].setToggleState (lit, juce::dontSendNotification);
    }

    // THRU and MONO ignore the mode, and MASTER needs mode 5. So focus 0 and width 0 light THRU
    // whatever the mode is.
    const bool thru = equals (focus, 0.0f) && equals (width, 0.0f);
    const bool master = mode == 5 && equals (focus, 0.0f) && equals (width, 80.5f);
    const bool mono = equals (focus, 0.0f) && equals (width, -100.0f);
    thruButton.setToggleState (! syncPending && thru, juce::dontSendNotification);
    masterButton.setToggleState (! syncPending && master, juce::dontSendNotification);
    monoButton.setToggleState (! syncPending && mono, juce::dontSendNotification);

    // The dial prefers MONO, then MASTER, then THRU, then a voicing; with no match (-1) it stays
    // where it is.
    const int index = mono ? 2 : master ? 1 : thru ? 0 : candidate;
    memories.refresh();

    if (index >= 0 && index != juce::roundToInt (dial.getValue()))
    {
        // The flag is held only for this setValue and restored on leaving the block.
        const juce::ScopedValueSetter<bool> syncing (dialSyncing, true);
        dial.setValue (index, juce::dontSendNotification);
    }
}

void StereoRow::setMemoryPage (bool page)
{
    memoryPage = page;
    memories.showPage (page);

    // The memory page hides the quick and voicing buttons, whose rectangles the slot buttons take.
    for (auto* b : { &thruButton, &masterButton, &monoButton })
        b->setVisible (! page);
    for (auto& b : voicingButtons)
        b.setVisible (! page);

    memories.refresh();
    editor.repaint();
}

void StereoRow::feedScope()
{
    scope.feed();
}

//==============================================================================
void StereoRow::placeControls()
{
    focusKnob.setBounds (768, 555, 64, 64);
    widthKnob.setBounds (876, 555, 64, 64);
    dial.setBounds (821, 555, 64, 64);
    scope.setBounds (132, 542, 220, 122);
    scopeClearButton.setBounds (836, 635, 34, 30);

    const juce::Rectangle<int> quick[] { { 372, 541, 96, 32 }, { 478, 541, 96, 32 }, { 584, 541, 96, 32 } };
    thruButton.setBounds (quick[0]);
    masterButton.setBounds (quick[1]);
    monoButton.setBounds (quick[2]);
    // VOX, LESS VOX, LEAD1, LEAD2, STRINGS
    const juce::Rectangle<int> modes[] { { 372, 581, 96, 32 }, { 478, 581, 96, 32 }, { 372, 621, 96, 32 },
                                         { 478, 621, 96, 32 }, { 584, 581, 96, 32 } };
    for (size_t i = 0; i < 5; ++i)
        voicingButtons[i].setBounds (modes[i]);
    // The memory buttons share the rectangles in the order THRU, MASTER, MONO, VOX, LESS VOX,
    // STRINGS, LEAD1, LEAD2.
    memories.place ({ quick[0], quick[1], quick[2], modes[0], modes[1], modes[4], modes[2], modes[3] });
    // Reapplies the page's visibility after placing, so the hidden page's buttons stay hidden.
    setMemoryPage (memoryPage);

    // The tick colours follow the theme.
    thruButton.setColour (juce::ToggleButton::tickColourId, juce::Colour (0xFFB4B8B4));
    masterButton.setColour (juce::ToggleButton::tickColourId, ThemePalette::lcdText);
    monoButton.setColour (juce::ToggleButton::tickColourId, ThemePalette::lcdText);
    voicingButtons[0].setColour (juce::ToggleButton::tickColourId, ThemePalette::stereoTintA);
    voicingButtons[1].setColour (juce::ToggleButton::tickColourId, ThemePalette::stereoTintA);
    voicingButtons[2].setColour (juce::ToggleButton::tickColourId, ThemePalette::stereoTintB);
    voicingButtons[3].setColour (juce::ToggleButton::tickColourId, ThemePalette::stereoTintB);
    voicingButtons[4].setColour (juce::ToggleButton::tickColourId, ThemePalette::stereoTintC);

    focusReadout.setBounds (752, 628, 94, 20);
    widthReadout.setBounds (860, 628, 94, 20);
}

void StereoRow::dimControls (float stereo)
{
    // The unit's alpha dims these controls and the voicing buttons; the dial, scope and slot
    // buttons are not dimmed here.
    for (juce::Component* c : { static_cast<juce::Component*> (&focusKnob), static_cast<juce::Component*> (&widthKnob),
                                static_cast<juce::Component*> (&monoButton), static_cast<juce::Component*> (&masterButton),
                                static_cast<juce::Component*> (&thruButton), static_cast<juce::Component*> (&focusReadout),
                                static_cast<juce::Component*> (&widthReadout) })
        setAlphaIfChanged (*c, stereo);
    for (auto& b : voicingButtons)
        setAlphaIfChanged (b, stereo);
}

//==============================================================================
void StereoRow::paintContent (juce::Graphics& g) const
{
    headers.paintTitle (g, 522, "MRV-S2");

    // The memory page's button: a grid of six, lit while the page shows.
    const auto slot = morva::layout::rectOf ("stSlotD").reduced (1).toFloat();
    g.setColour (ThemePalette::lcdBackground);
    g.fillRoundedRectangle (slot, 4.0f);
    const auto c1 = ThemePalette::stereoTintB.withSaturation (0.55f);
    const auto c2 = c1.withBrightness (0.3f);
    g.setColour (c2.withAlpha (memoryPage ? 1.0f : 0.75f));
    g.drawRoundedRectangle (slot, 4.0f, 1.4f);
    g.setColour (memoryPage ? ThemePalette::stereoTintB.withAlpha (0.9f) : c2);
    // Six small cells in a 3 × 2 grid, centred in the slot rectangle.
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i)
            g.fillRoundedRectangle (slot.getCentreX() - 10.5f + 7.5f * (float) i, slot.getCentreY() - 5.5f + 7.0f * (float) j, 5.5f, 4.5f, 1.0f);

    // The label dims to 0.45 while the unit is off.
    morva::rackdraw::drawSpacedLabel (g, { 793, 531, 121, 15 }, "MODE", isOn() ? 1.0f : 0.45f);

    // The dial's choice by name.
    const auto display = getVoicingNameArea().toFloat();
    g.setColour (ThemePalette::lcdBackground);
    g.fillRoundedRectangle (display, 3.0f);
    g.setColour (ThemePalette::lcdBorder);
    g.drawRoundedRectangle (display, 3.0f, 1.0f);
    g.setColour (withReadableLightness (ThemePalette::lcdText, ThemePalette::lcdBackground, ThemePalette::lcdBackground, litControlTextContrast));
    g.setFont (morva::look::monoFont (13.0f, true));
    // The dial value is rounded and clamped to 0..7 before it indexes the names.
    g.drawText (choiceNames[juce::jlimit (0, 7, juce::roundToInt (dial.getValue()))], display, juce::Justification::centred, true);
}
