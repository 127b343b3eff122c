// Leaving a demonstration of the tour, at any moment of it and by any way out, leaves every
// control of the rack showing its parameter's value, and a drag starts from what is shown.

#include "OverlayFixture.h"
#include "TourDriver.h"

#include "ui/look/ValueLCD.h"

#include <cmath>
#include <functional>

using morva::test::OverlayTest;
using morva::test::TourDriver;

namespace
{
enum class WayOut
{
    next,
    back,
    escape
};

const char* nameOf (WayOut way)
{
    return way == WayOut::next ? "Next" : way == WayOut::back ? "Back" : "Escape";
}

class TourLeavesControlsTest : public OverlayTest
{
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        // The user's own settings, away from every default.
        setPlain ("depth", 12.0f);
        setPlain ("gain_l", -2.0f);
        setPlain ("gain_m", 1.5f);
        setPlain ("gain_h", 0.5f);
        setPlain ("eq_freq", 80.0f);
        setPlain ("eq_air_gain", -3.0f);
        setPlain ("lim_gain", 2.5f);
        setPlain ("st_width", 35.0f);
        setPlain ("st_focus", 10.0f);
        setPlain ("st_mode", 2.0f);
        setPlain ("trim_gain", 1.0f);

        // What AUTO DUZUR!'s listener holds after a song: far from the user's settings.
        auto& pv = processor->published;
        pv.duzurDepthTarget.store (0.28f);
        pv.duzurGainTargetL.store (4.5f);
        pv.duzurGainTargetM.store (-3.0f);
        pv.duzurGainTargetH.store (2.5f);

        tickEditor (100.0);
        stereoButtonsBefore = stereoButtonStates();
    }

    TourDriver driver() { return TourDriver (*editor); }
    bool tourRunning() { return editor->getTutorial().isRunning(); }

    /** The editor's timer as it runs: the clock moves 33 ms, the tour and the editor tick. */
    void tickEditor (double ms)
    {
        for (double t = 0.0; t < ms; t += 33.0)
        {
            advance (33.0);
            if (auto* overlay = editor->getTutorial().getOverlay(); overlay != nullptr && tourRunning())
                overlay->tick();
            editor->timerCallback();
        }
    }

    void startTourAtItsSteps()
    {
        editor->startTutorial (false);
        ASSERT_NE (editor->getTutorial().getOverlay(), nullptr);
        driver().finishWalk();
    }

    void leave (WayOut way)
    {
        auto& tour = driver().tour();
        if (way == WayOut::next)
            tour.advance();
        else if (way == WayOut::back)
            tour.goBack();
        else
            tour.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        // A tour that ended lets its overlay go by a posted call.
        morva::test::deliverPostedMessages();
    }

    std::vector<std::pair<juce::Slider*, const char*>> sliders()
    {
        auto& trim = editor->getTrimRow();
        auto& tone = editor->getToneRow();
        auto& comp = editor->getCompressorRow();
        auto& stereo = editor->getStereoRow();
        auto& lim = editor->getLimiterRow();
        return { { &trim.getKnob(), "trim_gain" },       { &tone.getFrequencyKnob(), "eq_freq" }, { &tone.getAirGainKnob(), "eq_air_gain" },
                 { &comp.getDepthFader(), "depth" },     { &comp.getGainKnob (0), "gain_l" },     { &comp.getGainKnob (1), "gain_m" },
                 { &comp.getGainKnob (2), "gain_h" },    { &stereo.getFocusKnob(), "st_focus" },  { &stereo.getWidthKnob(), "st_width" },
                 { &lim.getGainKnob(), "lim_gain" },     { &lim.getCeilingKnob(), "lim_ceil" } };
    }

    /** The voicing shown: the stereo buttons' lights and the dial's position. */
    std::vector<double> stereoButtonStates()
    {
        auto& stereo = editor->getStereoRow();
        const auto light = [] (const juce::Button& b) { return b.getToggleState() ? 1.0 : 0.0; };
        std::vector<double> states { stereo.getDial().getValue(), light (stereo.getThruButton()), light (stereo.getMasterButton()),
                                     light (stereo.getMonoButton()) };
        for (int i = 0; i < 5; ++i)
            states.push_back (light (stereo.getVoicingButton (i)));
        return states;
    }

    /** Every slider and readout of the rack among the editor's children is one the check knows. */
    void expectEveryControlIsChecked()
    {
        std::set<juce::Component*> known { &editor->getStereoRow().getDial() };
        for (auto& [slider, id] : sliders())
            known.insert (slider);
        for (auto& [lcd, id] : readoutIds())
            known.insert (lcd);
        for (auto* child : editor->getChildren())
        {
            if (dynamic_cast<juce::Slider*> (child) != nullptr || dynamic_cast<ValueLCD*> (child) != nullptr)
            {
                EXPECT_EQ (known.count (child), 1u) << "a control the check does not know at " << child->getBounds().toString();
            }
        }
    }

    /** What every control of the rack shows against its parameter. */
    void expectControlsShowTheirParameters (const std::string& where)
    {
        SCOPED_TRACE (where);
        for (auto& [slider, id] : sliders())
        {
            const auto& range = param (id).getNormalisableRange();
            EXPECT_NEAR (slider->getValue(), plain (id), 1.0e-4 * (range.end - range.start)) << id << " drawn elsewhere than its value";
        }

        for (auto& [lcd, id] : readoutIds())
        {
            const auto text = lcd->getDisplayText();
            const float value = plain (id);
            if (text.startsWith (juce::String::fromUTF8 ("-\xe2\x88\x9e")))
                EXPECT_LE (value, -14.9f) << id << " reads " << text;
            else if (juce::String (id) == "eq_freq" && value <= 20.05f)
                EXPECT_FLOAT_EQ (text.getFloatValue(), 0.0f) << id << " reads " << text;
            else
                EXPECT_NEAR (text.getFloatValue(), value, 0.051f) << id << " reads " << text;
        }

        // Lamps are lit only while their listener runs, and none runs here.
        for (auto* lamp : { &editor->getTrimRow().getLamp(), &editor->getToneRow().getLamp(), &editor->getCompressorRow().getLamp(),
                            &editor->getLimiterRow().getLamp() })
        {
            EXPECT_FALSE (lamp->active) << "a lamp lit with no listener running";
            EXPECT_LT (lamp->level, 0.05f);
        }

        // Buttons: the power switches show their units, the stereo buttons the user's voicing.
        const std::pair<UnitRow*, const char*> rows[] { { &editor->getTrimRow(), "trim_on" },      { &editor->getToneRow(), "eq_on" },
                                                        { &editor->getCompressorRow(), "comp_on" }, { &editor->getStereoRow(), "st_on" },
                                                        { &editor->getLimiterRow(), "lim_on" } };
        for (auto& [row, id] : rows)
            EXPECT_EQ (row->getPowerButton().getToggleState(), plain (id) > 0.5f) << id;
        EXPECT_EQ (editor->getToneRow().getAirBandButton().getToggleState(), plain ("eq_air_on") > 0.5f);
        EXPECT_EQ (editor->getToneRow().getLowCutButton().getToggleState(), plain ("eq_lc_on") > 0.5f);
        EXPECT_EQ (stereoButtonStates(), stereoButtonsBefore);
    }

    std::vector<std::pair<ValueLCD*, const char*>> readoutIds()
    {
        auto& comp = editor->getCompressorRow();
        auto& lim = editor->getLimiterRow();
        return { { &editor->getTrimRow().getReadout(), "trim_gain" }, { &editor->getToneRow().getFrequencyReadout(), "eq_freq" },
                 { &editor->getToneRow().getAirGainReadout(), "eq_air_gain" }, { &comp.getGainReadout (0), "gain_l" },
                 { &comp.getGainReadout (1), "gain_m" }, { &comp.getGainReadout (2), "gain_h" }, { &comp.getDepthReadout(), "depth" },
                 { &editor->getStereoRow().getFocusReadout(), "st_focus" }, { &editor->getStereoRow().getWidthReadout(), "st_width" },
                 { &lim.getGainReadout(), "lim_gain" }, { &lim.getCeilingReadout(), "lim_ceil" } };
    }

    std::vector<double> stereoButtonsBefore;
};
} // namespace

TEST_F (TourLeavesControlsTest, LeavingAnyStepAtAnyMomentOfItsDemonstrationLeavesEveryControlShowingItsParameter)
{
    expectEveryControlIsChecked();
    expectControlsShowTheirParameters ("before the tour");

    // Moments into each step's demonstration: lamps lit (0.1, 1, 3 s for the trim lamp) and dark
    // or fading (2.1, 3, 4.5, 6.5 s), the sweeps and the voicings on their way.
    const juce::uint32 moments[] { 100, 1000, 2100, 3000, 4500, 6500 };
    for (auto way : { WayOut::next, WayOut::back, WayOut::escape })
    {
        for (int step = 0; step < 10; ++step)
        {
            for (auto t : moments)
            {
                const std::string where = std::string (nameOf (way)) + " at " + std::to_string (t) + " ms into step " + std::to_string (step);
                if (! tourRunning())
                    startTourAtItsSteps();
                driver().goToStep (step);
                const auto start = nowMs();
                while (nowMs() - start < t)
                    tickEditor (33.0);

                leave (way);
                tickEditor (66.0);
                expectControlsShowTheirParameters (where);
                if (::testing::Test::HasFailure())
                    return;
            }
        }
        if (tourRunning())
            leave (WayOut::escape);
        tickEditor (66.0);
        expectControlsShowTheirParameters (std::string ("after the tour left by ") + nameOf (way));
        EXPECT_NEAR (plain ("depth"), 12.0f, 0.01f) << "the user's depth is back";
    }
}

TEST_F (TourLeavesControlsTest, AfterTheTourADragOfTheDuzurFaderMovesTheDepthFromWhereTheFaderIsShown)
{
    // The fader's drawn scale, and the fader as it is drawn with no cap (at the top of the
    // range), found by their pixels before the tour.
    auto& fader = editor->getCompressorRow().getDepthFader();
    setPlain ("depth", 100.0f);
    tickEditor (66.0);
    const auto noCap = renderWithoutFlames();
    const auto scale = findScaleOf (fader, noCap);
    ASSERT_TRUE (scale.has_value());
    ASSERT_GT (scale->length(), 100.0f);

    // The depth at the bottom, where the tour's first card puts it too: the tour's end then
    // changes no value that would move the fader. The tour is left in the dark half of the
    // AUTO DUZUR! lamp's blink.
    setPlain ("depth", 0.0f);
    startTourAtItsSteps();
    driver().goToStep (3);
    const auto start = nowMs();
    while (nowMs() - start < 3000)
        tickEditor (33.0);
    ASSERT_FALSE (editor->getCompressorRow().getLamp().active);
    leave (WayOut::escape);
    ASSERT_FALSE (tourRunning());
    tickEditor (200.0);
    expectControlsShowTheirParameters ("after the tour");

    // Grab the cap where it is drawn, and move it 5 px to the right.
    const auto cap = morva::test::findDrawnCap (renderWithoutFlames(), noCap, fader.getBounds());
    ASSERT_TRUE (cap.has_value()) << "no cap drawn after the tour";
    const float before = plain ("depth");
    EXPECT_NEAR (before, 0.0f, 0.01f);
    EXPECT_NEAR (cap->centreX, scale->at (0.0), 1.0f) << "the cap is drawn off the depth's mark";

    const auto grab = window->getLocalPoint (editor.get(), juce::Point<float> (cap->centreX, cap->middleY()));
    pointer->press (grab);
    EXPECT_NEAR (plain ("depth"), before, 0.01f) << "grabbing the cap moved the depth";
    pointer->dragTo (grab.translated (2.0f, 0.0f));
    pointer->dragTo (grab.translated (5.0f, 0.0f));
    pointer->release();

    const double expected = 100.0 * scale->proportionAt (cap->centreX + 5.0f);
    EXPECT_NEAR (plain ("depth"), expected, 0.15) << "5 px of the drawn scale from " << before << " %";
    EXPECT_NEAR (plain ("depth") - before, 100.0 * 5.0 / scale->length(), 0.15) << "the drag moves the depth by what 5 px of the scale mean";
}
