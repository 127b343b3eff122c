// The AUTO lamps over a rack playing real audio: committing a listener's result from its lamp
// writes it inside gestures, and the auto-scan layer shows which listeners are at work.

#include "OverlayFixture.h"

using morva::test::OverlayTest;

namespace
{
/** The order in which parameters first changed. */
std::vector<int> firstChanges (const morva::test::GestureLog& log)
{
    std::vector<int> order;
    for (const auto& e : log.events)
        if (e.kind == 'v' && std::find (order.begin(), order.end(), e.index) == order.end())
            order.push_back (e.index);
    return order;
}

float snapped (juce::RangedAudioParameter& p, float value)
{
    const auto& range = p.getNormalisableRange();
    return range.convertFrom0to1 (range.convertTo0to1 (range.snapToLegalValue (value)));
}
} // namespace

TEST_F (OverlayTest, AutoDuzurCommittedAtItsLampLandsInGestures)
{
    // Sets depth with setValueNotifyingHost and no gesture around it, so the value events it logs
    // would count in writtenOutsideGestures; the log.clear() before the committing click drops
    // them and leaves only what the commit writes.
    setPlain ("depth", 20.0f);
    pointer->click (centreOf (editor->getCompressorRow().getLamp()));
    ASSERT_GT (plain ("ul_auto"), 0.5f) << "the first click arms AUTO DUZUR!";
    // Six seconds of drum hits over pink noise at peak 0.8 (seed 5) give the armed listener audio
    // to form its targets; the assertion after it checks that playback alone never disarms the
    // switch.
    play (6.0, 0.8);
    ASSERT_GT (plain ("ul_auto"), 0.5f) << "still listening";

    // The targets are read before the second click, because they are what the commit is expected
    // to write; the depth target is multiplied by 100 before it is compared with the depth
    // parameter.
    auto& pv = processor->published;
    const float depth = pv.duzurDepthTarget.load() * 100.0f;
    const float gains[] { pv.duzurGainTargetL.load(), pv.duzurGainTargetM.load(), pv.duzurGainTargetH.load() };
    const float lo = pv.duzurXoverTargetLo.load(), hi = pv.duzurXoverTargetHi.load();

    log.clear();
    pointer->click (centreOf (editor->getCompressorRow().getLamp()));

    EXPECT_LE (plain ("ul_auto"), 0.5f);
    EXPECT_NEAR (plain ("depth"), snapped (param ("depth"), depth), 1.0e-3f);
    EXPECT_NEAR (plain ("gain_l"), snapped (param ("gain_l"), gains[0]), 1.0e-3f);
    EXPECT_NEAR (plain ("gain_m"), snapped (param ("gain_m"), gains[1]), 1.0e-3f);
    EXPECT_NEAR (plain ("gain_h"), snapped (param ("gain_h"), gains[2]), 1.0e-3f);
    // Both crossovers are checked with wider tolerances (0.05 and 0.5) than the 1.0e-3 used for
    // depth and the three gains.
    EXPECT_NEAR (plain ("xover_lo"), snapped (param ("xover_lo"), lo), 0.05f);
    EXPECT_NEAR (plain ("xover_hi"), snapped (param ("xover_hi"), hi), 0.5f);

    const auto outside = log.writtenOutsideGestures();
    EXPECT_TRUE (outside.empty()) << morva::test::describe (*processor, outside);
    // Asserted rather than expected, because calling back() on the empty vector that firstChanges
    // returns for an empty log would be undefined.
    ASSERT_FALSE (log.changedParameters().empty());
    // firstChanges keeps each parameter once, at its first value event, so the last entry is the
    // parameter written last: ul_auto must come after every committed value.
    EXPECT_EQ (firstChanges (log).back(), indexOf ("ul_auto")) << "the switch goes off last, after the values";
}

TEST_F (OverlayTest, AutoEqCommittedAtItsLampLandsInGestures)
{
    setPlain ("eq_freq", 20.0f);
    pointer->click (centreOf (editor->getToneRow().getLamp()));
    ASSERT_GT (plain ("eq_auto"), 0.5f) << "the first click arms AUTO EQ";
    play (6.0, 0.8);
    ASSERT_GT (plain ("eq_auto"), 0.5f);

    // Captured before log.clear() and the committing click, like the DUZUR! targets above.
    const float freq = processor->published.autoEqFreq.load();
    log.clear();
    pointer->click (centreOf (editor->getToneRow().getLamp()));

    EXPECT_LE (plain ("eq_auto"), 0.5f);
    EXPECT_NEAR (plain ("eq_freq"), snapped (param ("eq_freq"), freq), 0.5f);
    const auto outside = log.writtenOutsideGestures();
    EXPECT_TRUE (outside.empty()) << morva::test::describe (*processor, outside);
    EXPECT_EQ (firstChanges (log).back(), indexOf ("eq_auto"));
}

// Each case stores an air result and a fallback result, then commits with no lamp and no audio.
// Traced: air -3 with fallback -1 gives gain -1 at 3000 Hz, air -3 with fallback 2 gives 2 at 3000
// Hz, and air 0 with fallback 2 keeps 0 at 9000 Hz.
TEST_F (OverlayTest, AutoEqAirResultFallsBackBelowTheFallbackGain)
{
    auto& pv = processor->published;
    struct Case { float air, fallback; float gain, freq; };
    const Case cases[] { { -3.0f, -1.0f, -1.0f, 3000.0f }, { -3.0f, 2.0f, 2.0f, 3000.0f }, { 0.0f, 2.0f, 0.0f, 9000.0f } };
    for (const auto& c : cases)
    {
        // Every pass re-arms eq_auto and marks the target valid, so each call to
        // commitAutoEqResult starts from an armed switch with a result to take.
        setPlain ("eq_auto", 1.0f);
        pv.autoEqTargetValid.store (true);
        pv.autoEqAirGain.store (c.air);
        pv.autoEqAirFreq.store (9000.0f);
        pv.autoEqAirFallbackGain.store (c.fallback);
        pv.autoEqAirFallbackFreq.store (3000.0f);
        log.clear();
        editor->getToneRow().commitAutoEqResult();
        // Streams the case's air and fallback gains into the failure message, so a failure shows
        // which case broke.
        EXPECT_NEAR (plain ("eq_air_gain"), c.gain, 0.01f) << c.air << " " << c.fallback;
        EXPECT_NEAR (plain ("eq_air_freq"), c.freq, 1.0f) << c.air << " " << c.fallback;
        EXPECT_TRUE (log.writtenOutsideGestures().empty());
    }
}

TEST_F (OverlayTest, AutoGainTakenOverAtItsLampLandsInAGesture)
{
    // AUTO GAIN is read from the published flag limAutoOn, not from a parameter, and the commit
    // must change exactly one parameter, lim_gain; no switch parameter goes off here as it does
    // for the other lamps.
    pointer->click (centreOf (editor->getLimiterRow().getLamp()));
    ASSERT_TRUE (processor->published.limAutoOn.load());
    play (4.0, 0.5);
    const float drive = processor->published.limAutoGainDb.load();
    // The drive is in dB; a 4 s programme at peak 0.5 must be driven by more than 0.5 dB before
    // the take-over is worth checking.
    ASSERT_GT (drive, 0.5f) << "a quiet programme gets driven";

    log.clear();
    pointer->click (centreOf (editor->getLimiterRow().getLamp()));
    EXPECT_FALSE (processor->published.limAutoOn.load());
    EXPECT_NEAR (plain ("lim_gain"), snapped (param ("lim_gain"), drive), 0.051f);
    EXPECT_TRUE (log.writtenOutsideGestures().empty());
    EXPECT_EQ (log.changedParameters(), std::set<int> { indexOf ("lim_gain") });
}

//==============================================================================
TEST_F (OverlayTest, AutoScanGlowsOverWorkingUnitsAndFadesAway)
{
    auto& layer = editor->getAutoScanLayer();
    // Unit 1 is the tone stage; the messages below place AUTO TRIM at 0, DUZUR! at 2, the stereo
    // stage at 3 and AUTO OUT at 4.
    auto eq = [&layer] { return layer.getUnitIntensity (1); };

    pointer->click (centreOf (editor->getToneRow().getLamp()));
    ASSERT_GT (plain ("eq_auto"), 0.5f);
    layer.updateUnits();
    // The glow rises in steps of the tick: exactly 0.35 after the first updateUnits, still under
    // 0.996 after 12 and over it after 13; 30 more ticks then leave it at full before the fade.
    EXPECT_NEAR (eq(), 0.35f, 1.0e-6f);
    for (int i = 0; i < 11; ++i)
        layer.updateUnits();
    EXPECT_LT (eq(), 0.996f) << "12 ticks";
    layer.updateUnits();
    EXPECT_GT (eq(), 0.996f) << "13 ticks";
    for (int i = 0; i < 30; ++i)
        layer.updateUnits();

    setPlain ("eq_auto", 0.0f);
    // Disarmed, the glow fades for 23 ticks and is still above zero, then the 24th tick snaps it
    // to exactly 0.
    for (int i = 0; i < 23; ++i)
        layer.updateUnits();
    EXPECT_GT (eq(), 0.0f) << "23 ticks";
    layer.updateUnits();
    EXPECT_EQ (eq(), 0.0f) << "24 ticks: snapped to 0";

    // Which units glow.
    setPlain ("trim_mode", 0.0f);
    // Together with trim_mode 0, arming DUZUR! lights units 0 and 2; unit 4 glows only while
    // outAutoOn is set and lim_on is on.
    setPlain ("ul_auto", 1.0f);
    for (int i = 0; i < 20; ++i)
        layer.updateUnits();
    EXPECT_GT (layer.getUnitIntensity (0), 0.99f) << "AUTO TRIM";
    EXPECT_GT (layer.getUnitIntensity (2), 0.99f) << "AUTO DUZUR!";
    EXPECT_EQ (layer.getUnitIntensity (3), 0.0f) << "the stereo stage never";
    EXPECT_EQ (layer.getUnitIntensity (4), 0.0f);
    processor->published.outAutoOn.store (true);
    layer.updateUnits();
    EXPECT_GT (layer.getUnitIntensity (4), 0.0f) << "AUTO OUT";
    setPlain ("lim_on", 0.0f);
    for (int i = 0; i < 30; ++i)
        layer.updateUnits();
    EXPECT_EQ (layer.getUnitIntensity (4), 0.0f) << "not with the limiter off";

    // In silence the glow dims and the sweep slows.
    processor->published.signalActive.store (false);
    // After 60 ticks with signalActive false, the layer's level settles within 0.005 of 0.45.
    for (int i = 0; i < 60; ++i)
        layer.updateUnits();
    EXPECT_NEAR (layer.getLevel(), 0.45f, 0.005f);
    EXPECT_TRUE (layer.isSweepingSlowly());

    // While the tour runs, every glow fades.
    editor->startTutorial (false);
    for (int i = 0; i < 30; ++i)
        layer.updateUnits();
    for (int unit = 0; unit < 5; ++unit)
        EXPECT_EQ (layer.getUnitIntensity (unit), 0.0f);

    // bandHeight is static and pinned at two heights: 156 gives 56 and 100 gives 45.
    EXPECT_FLOAT_EQ (MORVAEditor::AutoScanLayer::bandHeight (156.0f), 56.0f);
    EXPECT_FLOAT_EQ (MORVAEditor::AutoScanLayer::bandHeight (100.0f), 45.0f);
}

TEST_F (OverlayTest, AutoScanFollowsFoldedRowsAndShowsOnScreen)
{
    auto& layer = editor->getAutoScanLayer();
    pointer->click (centreOf (editor->getToneRow().getLamp()));
    pointer->click (centreOf (editor->getCompressorRow().getLamp()));
    pointer->click (centreOf (editor->getLimiterRow().getLamp()));
    // SetUp stops the editor's timer, so each loop pass steps both the layer and timerCallback by
    // hand before the render.
    play (1.5, 0.7);
    for (int i = 0; i < 20; ++i)
    {
        layer.updateUnits();
        editor->timerCallback();
    }

    const auto shot = render();
    saveArtefact (shot, "auto_scan.png");

    // The glow's top and bottom lines lie on the rows of the working units.
    const auto eqRow = editor->getRowFolding().getUnitRowBounds (1);
    const auto line = ThemePalette::lcdText;
    int lit = 0;
    // Counts pixels within an RGB distance of 200 from lcdText along the tone row's top edge, for
    // x from 10 to 119; more than 50 of those 110 must be lit.
    for (int x = 10; x < 120; ++x)
        lit += morva::test::rgbDistance (shot.getPixelAt (x, eqRow.getY()), line) < 200 ? 1 : 0;
    EXPECT_GT (lit, 50) << "the tone stage row's top line";

    // A folded row glows in its strip only.
    editor->applyRackMask (63 & ~4);
    // The mask 63 & ~4 is 59, which clears the bit of value 4; the tone row, unit 1, then shrinks
    // to a 34 px strip.
    EXPECT_EQ (editor->getRowFolding().getUnitRowBounds (1).getHeight(), 34);
    layer.updateUnits();
    EXPECT_FALSE (layer.getGlowArea().isEmpty());
    EXPECT_TRUE (layer.getGlowArea().contains (editor->getRowFolding().getUnitRowBounds (1).expanded (2)));
}

TEST_F (OverlayTest, ArmedAndCommittedWithNoAudioBetweenLeavesTheSettingsAlone)
{
    // A host that stops calling the audio callback with its transport, or a quick double click.
    struct Case { const char* lamp; const char* id; float value; };
    const Case cases[] {
        { "duzur", "depth", 70.0f }, { "duzur", "gain_l", 3.0f }, { "duzur", "xover_lo", 150.0f },
        { "eq", "eq_freq", 150.0f }, { "eq", "eq_freq", 800.0f },
    };
    for (const auto& c : cases)
    {
        setPlain (c.id, c.value);
        auto& lamp = std::string (c.lamp) == "duzur" ? editor->getCompressorRow().getLamp() : editor->getToneRow().getLamp();
        const char* mode = std::string (c.lamp) == "duzur" ? "ul_auto" : "eq_auto";
        // Read back after setPlain, so the expected value is what the parameter stored once its
        // range had snapped it, not the raw c.value.
        const float expected = plain (c.id);

        pointer->click (centreOf (lamp));
        ASSERT_GT (plain (mode), 0.5f) << c.id;
        // The second click comes straight after the first with no play() between, so no listener
        // result exists and the commit must leave c.id as it was.
        pointer->click (centreOf (lamp));

        EXPECT_LE (plain (mode), 0.5f) << c.id;
        EXPECT_FLOAT_EQ (plain (c.id), expected) << c.id << " " << c.value;
    }
}
