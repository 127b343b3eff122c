/*
 * Tests the ValueLCD readout against a real MORVAProcessor's parameters. It covers the text shown
 * for given values and for an optional live value source, when the readout is lit, how vertical
 * drags move its parameter inside one host gesture, and how a double-click opens a number field
 * that filters, clamps, commits or cancels typed values. Most cases call the mouse and key
 * handlers directly with hand-built events. The last case goes through a test window, so the
 * framework's own pointer, double-click detection and focus take part. A GestureRecorder on a
 * parameter captures what reaches the host, and deliverPostedMessages runs before checks that
 * follow the field closing.
 */
#include "support/FakePointer.h"
#include "support/GestureRecorder.h"
#include "MessagePump.h"

#include "engine/MORVAProcessor.h"
#include "ui/look/ThemePalette.h"
#include "ui/look/ValueLCD.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using morva::test::deliverPostedMessages;
using morva::test::GestureRecorder;

namespace
{
// Built from UTF-8 bytes; the cases below expect this text in place of a number where a value sits
// at the bottom of a gain range or is negative infinity.
const juce::String minusInfinity = juce::String::fromUTF8 ("-\xe2\x88\x9e");

class ValueLcdTest : public ::testing::Test
{
protected:
    // Palette 0 is applied before each test, so each test starts from the same theme.
    void SetUp() override { applyThemePalette (0); }

    // Looks a parameter up by ID; a missing ID is reported as a test failure that carries the ID.
    juce::RangedAudioParameter& param (const char* id)
    {
        auto* p = processor.parameters.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    // Converts the plain value to the normalised 0..1 form and notifies the host as a user change
    // would; a GestureRecorder on that parameter sees this too, which is why tests clear the
    // recorder after setting values.
    void setPlain (const char* id, float plain)
    {
        auto& p = param (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plain));
    }

    // Converts the normalised value back to plain units, so checks can be written in dB or Hz.
    float plain (const char* id) { return param (id).convertFrom0to1 (param (id).getValue()); }

    /** A pointer event in the LCD's own coordinates, as the framework hands it over. */
    static juce::MouseEvent event (juce::Component& c, float y, float downY, juce::ModifierKeys mods = {})
    {
        // The event time and the press time are both now, x stays at 20, and the event counts as
        // dragged whenever y differs from the press position downY.
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 20.0f, y },
                                 mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, { 20.0f, downY }, now,
                                 1, std::abs (y - downY) > 0.0f);
    }

    /** Presses at y = 40, moves one pixel at a time by `pixels` (up is positive), releases. */
    static void drag (ValueLCD& lcd, int pixels, juce::ModifierKeys mods = {})
    {
        constexpr float startY = 40.0f;
        // The left-button flag is added to whatever modifiers the caller passes, such as Ctrl.
        const auto left = mods.withFlags (juce::ModifierKeys::leftButtonModifier);
        lcd.mouseDown (event (lcd, startY, startY, left));
        // For pixels = 3 the loop sends drags at y = 39, 38 and 37 and releases at 37; for -2 it
        // sends 41 and 42; for 0 it sends no drag at all, only a press and a release.
        const int step = pixels >= 0 ? 1 : -1;
        for (int moved = step; moved != pixels + step; moved += step)
            lcd.mouseDrag (event (lcd, startY - (float) moved, startY, left));
        lcd.mouseUp (event (lcd, startY - (float) pixels, startY, left));
    }

    // Each character goes through the field's keyPressed, so the field's own input filter and
    // length limit apply as they would to real typing.
    static void type (juce::TextEditor& field, const juce::String& text)
    {
        for (auto c : text)
            field.keyPressed (juce::KeyPress ((int) c, {}, c));
    }

    // gtest builds a new fixture for each test, so parameter values set in one test never carry
    // into another.
    MORVAProcessor processor;
};
} // namespace

TEST_F (ValueLcdTest, ReadoutTexts)
{
    struct Case
    {
        const char* id;
        const char* unit;
        bool showPlus;
        float value;
        juce::String expected;
    };
    // eq_freq at its 20 Hz floor reads 0.0 Hz while 20.1 shows as is; gain_m at -15 dB gets the
    // minus-infinity text; showPlus puts a plus before zero and positive values only.
    const Case cases[] = {
        { "eq_freq", " Hz", false, 20.0f, "0.0 Hz" },
        { "eq_freq", " Hz", false, 20.1f, "20.1 Hz" },
        { "eq_freq", " Hz", false, 1000.0f, "1000.0 Hz" },
        { "gain_m", " dB", false, -15.0f, minusInfinity + " dB" },
        { "gain_m", " dB", false, -14.9f, "-14.9 dB" },
        { "gain_l", " dB", false, 3.5f, "3.5 dB" },
        { "st_width", " %", true, 0.0f, "+0.0 %" },
        { "st_width", " %", true, -25.0f, "-25.0 %" },
        { "st_width", " %", true, 12.0f, "+12.0 %" },
        { "trim_gain", " dB", false, -3.5f, "-3.5 dB" },
        { "lim_ceil", " dB", false, -60.0f, "-60.0 dB" },
    };

    for (const auto& c : cases)
    {
        setPlain (c.id, c.value);
        ValueLCD lcd (processor, c.id, c.unit, c.showPlus, nullptr);
        EXPECT_EQ (lcd.getDisplayText(), c.expected) << c.id << " at " << c.value;
    }
}

TEST_F (ValueLcdTest, ValueSourceTakesOverUnlessNaN)
{
    setPlain ("lim_ceil", -3.0f);
    ValueLCD lcd (processor, "lim_ceil", " dB", false, nullptr);

    struct Case { float live; juce::String expected; };
    // A NaN from the source falls back to the parameter's -3.0. Other values replace it and are
    // rounded to one decimal, so 7.26 reads 7.3 and -0.04 reads 0.0 with no minus sign.
    const Case cases[] = {
        { std::numeric_limits<float>::quiet_NaN(), "-3.0 dB" },
        { 7.26f, "7.3 dB" },
        { -std::numeric_limits<float>::infinity(), minusInfinity + " dB" },
        { -0.04f, "0.0 dB" },
    };
    for (const auto& c : cases)
    {
        lcd.valueSource = [v = c.live] { return v; };
        EXPECT_EQ (lcd.getDisplayText(), c.expected) << c.live;
    }

    // The low cut's off position reads 0 also when an AUTO value sits there.
    ValueLCD freq (processor, "eq_freq", " Hz", false, "eq_on");
    freq.valueSource = [] { return 20.0f; };
    EXPECT_EQ (freq.getDisplayText(), "0.0 Hz");
}

TEST_F (ValueLcdTest, LitFollowsPowerAndDim)
{
    // gain is lit only while comp_on is on and dim is off; ceiling has no power switch and stays
    // lit until it is dimmed; orphanSwitch names br_on as its switch and still reads as lit.
    ValueLCD gain (processor, "gain_m", " dB", false, "comp_on");
    ValueLCD ceiling (processor, "lim_ceil", " dB", false, nullptr);
    ValueLCD orphanSwitch (processor, "trim_gain", " dB", false, "br_on");

    setPlain ("comp_on", 1.0f);
    EXPECT_TRUE (gain.isLit());
    setPlain ("comp_on", 0.0f);
    EXPECT_FALSE (gain.isLit());
    setPlain ("comp_on", 1.0f);
    gain.dim = true;
    EXPECT_FALSE (gain.isLit());

    EXPECT_TRUE (ceiling.isLit());
    ceiling.dim = true;
    EXPECT_FALSE (ceiling.isLit());

    EXPECT_TRUE (orphanSwitch.isLit());

    // Unlit readouts still take drags.
    setPlain ("comp_on", 0.0f);
    setPlain ("gain_m", 0.0f);
    gain.setSize (96, 22);
    GestureRecorder recorder (param ("gain_m"));
    // The drag runs with comp_on off, so the readout is unlit; 20 of the 200 pixels that span a
    // whole range still move the value.
    drag (gain, 20);
    EXPECT_TRUE (recorder.isOneGestureWithValues()) << recorder.sequence;
    EXPECT_NEAR (plain ("gain_m"), 3.0f, 0.05f); // 0.1 of the 30 dB range
}

TEST_F (ValueLcdTest, UnknownIdGivesAnInertLcd)
{
    ValueLCD lcd (processor, "br_amount", " %", false, "br_on");
    lcd.setSize (80, 24);

    // The image starts fully transparent, so any pixel the LCD painted would show a non-zero
    // alpha.
    juce::Image image (juce::Image::ARGB, 80, 24, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        lcd.paintEntireComponent (g, true);
    }
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0);

    EXPECT_TRUE (lcd.getDisplayText().isEmpty());
    // Neither the drag nor the double-click may have any effect; in particular, no field opens.
    drag (lcd, 40);
    lcd.mouseDoubleClick (event (lcd, 10.0f, 10.0f));
    EXPECT_EQ (lcd.getTextField(), nullptr);
}

TEST_F (ValueLcdTest, DragMovesTheParameterInsideOneGesture)
{
    // trim_gain spans 60 dB: 200 pixels cover it, 2000 with Ctrl.
    struct Case
    {
        int pixels;
        bool ctrl;
        float expectedDb;
    };
    // Drags move 0.3 dB per pixel, or 0.03 dB with Ctrl: 3 px gives 0.9 dB and 100 px with Ctrl
    // gives 3 dB. 150 px would be 45 dB and -180 px would be -54 dB, so these stop at +30 and -30.
    const Case cases[] = {
        { 3, false, 0.9f },      { -3, false, -0.9f },   { 10, false, 3.0f },
        { 3, true, 0.09f },      { 100, true, 3.0f },    { -40, false, -12.0f },
        { 150, false, 30.0f },   { -180, false, -30.0f }, // clamped at the ends
    };

    ValueLCD lcd (processor, "trim_gain", " dB", false, "trim_on");
    lcd.setSize (80, 24);
    GestureRecorder recorder (param ("trim_gain"));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.pixels) + (c.ctrl ? " px with Ctrl" : " px"));
        // Every case starts from 0 dB with an empty record, so each case has to produce exactly
        // one gesture of its own.
        setPlain ("trim_gain", 0.0f);
        recorder.clear();

        drag (lcd, c.pixels, c.ctrl ? juce::ModifierKeys (juce::ModifierKeys::ctrlModifier) : juce::ModifierKeys());

        EXPECT_TRUE (recorder.isOneGestureWithValues()) << recorder.sequence;
        EXPECT_NEAR (plain ("trim_gain"), c.expectedDb, 0.05f);
    }
}

TEST_F (ValueLcdTest, SmallMovesSendNothing)
{
    ValueLCD lcd (processor, "trim_gain", " dB", false, "trim_on");
    lcd.setSize (80, 24);
    setPlain ("trim_gain", 4.0f);
    GestureRecorder recorder (param ("trim_gain"));

    // Drags of less than 3 pixels in either direction neither open a gesture nor send a value, so
    // the parameter stays at 4 dB.
    for (const int pixels : { 0, 1, 2, -2 })
    {
        drag (lcd, pixels);
        EXPECT_EQ (recorder.sequence, "") << pixels << " px";
    }

    // 2.4 pixels rounds to 2 and opens nothing; 2.6 rounds to 3 and opens the gesture.
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    lcd.mouseDown (event (lcd, 40.0f, 40.0f, left));
    lcd.mouseDrag (event (lcd, 37.6f, 40.0f, left));
    EXPECT_EQ (recorder.sequence, "");
    lcd.mouseDrag (event (lcd, 37.4f, 40.0f, left));
    EXPECT_EQ (recorder.sequence, "[v");
    lcd.mouseUp (event (lcd, 37.4f, 40.0f, left));
    EXPECT_EQ (recorder.sequence, "[v]");
    // Only the 2.6 pixels of the last move count, at 0.3 dB each: 4 + 0.78 = 4.78 dB.
    EXPECT_NEAR (plain ("trim_gain"), 4.0f + 2.6f * 0.3f, 0.05f);
}

TEST_F (ValueLcdTest, DoubleClickOpensAFieldWithTheParameterValue)
{
    setPlain ("eq_freq", 120.0f);
    ValueLCD lcd (processor, "eq_freq", " Hz", false, "eq_on");
    lcd.setSize (90, 26);
    // The source value 300 would replace the readout text, but the field starts from the
    // parameter's own value.
    lcd.valueSource = [] { return 300.0f; };

    lcd.mouseDoubleClick (event (lcd, 10.0f, 10.0f));
    auto* field = lcd.getTextField();
    ASSERT_NE (field, nullptr);

    EXPECT_EQ (field->getText(), "120.0"); // the parameter's own value, not the AUTO one
    EXPECT_EQ (field->getParentComponent(), &lcd);
    // The field sits 2 pixels inside each edge: 90 x 26 gives 86 x 22 at (2, 2), and after
    // resizing to 120 x 30 it becomes 116 x 26.
    EXPECT_EQ (field->getBounds(), juce::Rectangle<int> (2, 2, 86, 22));
    // All five characters of 120.0 are selected, so typing replaces the whole value.
    EXPECT_EQ (field->getHighlightedRegion().getLength(), 5);
    EXPECT_TRUE (lcd.getDisplayText().isEmpty());

    lcd.setSize (120, 30);
    EXPECT_EQ (field->getBounds(), juce::Rectangle<int> (2, 2, 116, 26));

    // Presses and drags do not reach the parameter while the field is open.
    GestureRecorder recorder (param ("eq_freq"));
    drag (lcd, 30);
    EXPECT_EQ (recorder.sequence, "");
}

TEST_F (ValueLcdTest, TypedValuesAreSnappedAndClamped)
{
    struct Case
    {
        const char* id;
        float start;
        juce::String typed;
        float expected;
    };
    // Typed text is clamped to the range (99999 becomes 1000 Hz, -5 becomes 20 Hz, -45 becomes -30
    // dB) and snapped to 0.1 (12.34 becomes 12.3). Letters are dropped while typing, so x7y.5z
    // leaves 7.5.
    const Case cases[] = {
        { "eq_freq", 120.0f, "99999", 1000.0f },
        { "eq_freq", 120.0f, "250", 250.0f },
        { "eq_freq", 120.0f, "-5", 20.0f },
        { "trim_gain", 5.0f, "-", 0.0f },       // a sign alone reads as 0
        { "trim_gain", 5.0f, "12.34", 12.3f },
        { "trim_gain", 5.0f, "-45", -30.0f },
        { "eq_freq", 120.0f, "abc", 20.0f },    // letters are refused: the emptied field reads 0,
        { "trim_gain", 5.0f, "abc", 0.0f },     // snapped into the range
        { "trim_gain", 5.0f, "x7y.5z", 7.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " typed '" + c.typed + "'");
        setPlain (c.id, c.start);
        ValueLCD lcd (processor, c.id, "", false, nullptr);
        lcd.setSize (90, 26);
        GestureRecorder recorder (param (c.id));

        lcd.mouseDoubleClick (event (lcd, 10.0f, 10.0f));
        ASSERT_NE (lcd.getTextField(), nullptr);
        type (*lcd.getTextField(), c.typed);
        EXPECT_FALSE (lcd.getTextField()->getText().containsAnyOf ("abcxyz"));

        lcd.getTextField()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        // The checks run only after posted messages are delivered, so anything the commit leaves
        // queued has already happened.
        deliverPostedMessages();

        EXPECT_EQ (lcd.getTextField(), nullptr);
        EXPECT_NEAR (plain (c.id), c.expected, 0.01f);
        // Each commit produces one gesture with one value, and the LCD has no children left once
        // the field closes.
        EXPECT_EQ (recorder.sequence, "[v]");
        EXPECT_EQ (lcd.getNumChildComponents(), 0);
    }
}

TEST_F (ValueLcdTest, FieldTakesTenCharactersAtMost)
{
    ValueLCD lcd (processor, "trim_gain", " dB", false, nullptr);
    lcd.setSize (90, 26);
    lcd.mouseDoubleClick (event (lcd, 10.0f, 10.0f));
    ASSERT_NE (lcd.getTextField(), nullptr);
    type (*lcd.getTextField(), "123456789012345");
    // Characters past the tenth are refused as they are typed, so the field keeps the first ten.
    EXPECT_EQ (lcd.getTextField()->getText(), "1234567890");
}

TEST_F (ValueLcdTest, EscapeCancelsAndFocusLossCommits)
{
    setPlain ("eq_freq", 120.0f);
    ValueLCD lcd (processor, "eq_freq", " Hz", false, nullptr);
    lcd.setSize (90, 26);
    GestureRecorder recorder (param ("eq_freq"));

    lcd.mouseDoubleClick (event (lcd, 10.0f, 10.0f));
    type (*lcd.getTextField(), "400");
    // Escape closes the field without any gesture and leaves eq_freq at 120 Hz.
    lcd.getTextField()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    deliverPostedMessages();
    EXPECT_EQ (lcd.getTextField(), nullptr);
    EXPECT_EQ (recorder.sequence, "");
    EXPECT_NEAR (plain ("eq_freq"), 120.0f, 0.01f);

    lcd.mouseDoubleClick (event (lcd, 10.0f, 10.0f));
    type (*lcd.getTextField(), "400");
    // Losing focus commits just as Return does: one gesture that sets 400 Hz.
    lcd.getTextField()->focusLost (juce::Component::focusChangedDirectly);
    deliverPostedMessages();
    EXPECT_EQ (lcd.getTextField(), nullptr);
    EXPECT_EQ (recorder.sequence, "[v]");
    EXPECT_NEAR (plain ("eq_freq"), 400.0f, 0.01f);
}

TEST_F (ValueLcdTest, ClosingAWindowMidDragEndsTheGesture)
{
    GestureRecorder recorder (param ("trim_gain"));
    {
        ValueLCD lcd (processor, "trim_gain", " dB", false, nullptr);
        lcd.setSize (80, 24);
        const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        lcd.mouseDown (event (lcd, 40.0f, 40.0f, left));
        // 10 pixels is past the 3-pixel threshold, so the gesture is open and has a value;
        // destroying the LCD at the end of this scope must close it.
        lcd.mouseDrag (event (lcd, 30.0f, 40.0f, left));
        EXPECT_EQ (recorder.sequence, "[v");
    }
    EXPECT_EQ (recorder.sequence, "[v]");
}

TEST_F (ValueLcdTest, DestroyingTheLcdWithAnOpenFieldCommitsNothing)
{
    GestureRecorder recorder (param ("trim_gain"));
    {
        ValueLCD lcd (processor, "trim_gain", " dB", false, nullptr);
        lcd.setSize (80, 24);
        lcd.mouseDoubleClick (event (lcd, 10.0f, 10.0f));
        // The typed 9 is never committed: no gesture starts, even after posted messages run.
        type (*lcd.getTextField(), "9");
    }
    deliverPostedMessages();
    EXPECT_EQ (recorder.sequence, "");
}

//==============================================================================
// The same through a real window: the framework's pointer, double-click detection and focus.
TEST_F (ValueLcdTest, InAWindow)
{
    morva::test::TestWindow window (200, 80);
    ValueLCD lcd (processor, "trim_gain", " dB", false, "trim_on");
    // The LCD covers x 40 to 140 and y 20 to 48 in the window, so the pointer at (90, 34) lands
    // inside it.
    window.place (lcd, { 40, 20, 100, 28 });
    morva::test::FakePointer pointer (window);
    GestureRecorder recorder (param ("trim_gain"));
    setPlain ("trim_gain", 0.0f);
    // setPlain itself reaches the recorder, so the record is cleared before the pointer acts.
    recorder.clear();

    // Press without movement, then a 10-pixel drag upward in single-pixel steps.
    pointer.click ({ 90.0f, 34.0f });
    EXPECT_EQ (recorder.sequence, "");
    pointer.press ({ 90.0f, 34.0f });
    // Pixels 1 and 2 send nothing. Pixel 3 opens the gesture with its value, and pixels 4 to 10
    // add one value each, ending at 10 x 0.3 = 3 dB.
    for (int i = 1; i <= 10; ++i)
        pointer.dragTo ({ 90.0f, 34.0f - (float) i });
    pointer.release();
    EXPECT_TRUE (recorder.isOneGestureWithValues()) << recorder.sequence;
    EXPECT_EQ (recorder.values.size(), 8u); // the step that opens the gesture carries 3 pixels
    EXPECT_NEAR (plain ("trim_gain"), 3.0f, 0.05f);

    // Double-click, type into the focused field through the window's keyboard, press Return.
    recorder.clear();
    pointer.doubleClick ({ 90.0f, 34.0f });
    auto* field = lcd.getTextField();
    ASSERT_NE (field, nullptr);
    EXPECT_TRUE (field->hasKeyboardFocus (false));
    // The field holds the 3.0 dB that the drag left behind.
    EXPECT_EQ (field->getText(), "3.0");

    auto* peer = window.getPeer();
    // Keys go through the window peer to the component that has focus, here the field; ending at
    // -7.5 shows that the typed text replaced the 3.0.
    for (auto c : juce::String ("-7.5"))
        peer->handleKeyPress (juce::KeyPress ((int) c, {}, c));
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    deliverPostedMessages();

    EXPECT_EQ (lcd.getTextField(), nullptr);
    EXPECT_EQ (recorder.sequence, "[v]");
    EXPECT_NEAR (plain ("trim_gain"), -7.5f, 0.01f);
}
