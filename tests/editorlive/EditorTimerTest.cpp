// The refresh tick with audio through the processor: meters, displays, lamps and flames follow
// the signal, fall to rest when it stops, and the editor mirrors AUTO values, dims switched-off
// units and follows the state without telling the host anything.

#include "LiveEditor.h"

#include "HeldPainting.h"

#include <algorithm>

using morva::test::LiveEditorTest;

namespace
{
/** HOME (and so the Documents folder) in a fresh temporary folder for the life of the object. */
class ScopedHome
{
public:
    ScopedHome()
    {
        if (const char* h = std::getenv ("HOME"))
            saved = h;
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }
    ~ScopedHome()
    {
        setenv ("HOME", saved.toRawUTF8(), 1);
        home.deleteRecursively();
    }
    juce::File folder() const { return home; }

private:
    juce::String saved;
    const juce::File home = juce::File::createTempFile ("home");
};

float highest (const auto& values) { return *std::max_element (std::begin (values), std::end (values)); }
} // namespace

TEST_F (LiveEditorTest, MetersFollowTheAudioAndComeToRestWhenItStops)
{
    setPlain ("lim_gain", 8.0f); // drive the limiter so that it reduces
    morva::test::HostRecorder host (processor);

    float deepestReduction = 0.0f;
    for (int i = 0; i < 10; ++i)
    {
        play (0.15);
        deepestReduction = std::min (deepestReduction, editor->getLimiterRow().getReductionMeterDb());
    }

    EXPECT_GT (editor->getLimiterRow().getInputMeterDb(), -12.0f) << "limiter input";
    EXPECT_GT (editor->getLimiterRow().getOutputMeterDb(), -12.0f) << "output peak";
    EXPECT_GT (editor->getTrimRow().getInputMeterDb(), -12.0f) << "trim input";
    EXPECT_LT (deepestReduction, -1.0f) << "gain reduction";
    const auto& limiter = editor->getLimiterRow();
    EXPECT_LE (limiter.getReductionHoldDb(), limiter.getReductionMeterDb() + 1.0e-4f) << "the hold keeps the deepest reduction";

    // The displays were fed: both spectrum traces, the scope's levels and sparks, the bars.
    EXPECT_GT (highest (editor->getToneRow().getSpectrum().preAnalyser.bands), SpectrumDisplay::floorDb + 30.0f);
    EXPECT_GT (highest (editor->getToneRow().getSpectrum().postAnalyser.bands), SpectrumDisplay::floorDb + 30.0f);
    EXPECT_GT (highest (editor->getStereoRow().getScope().fastLevels), -40.0f);
    EXPECT_FALSE (editor->getStereoRow().getScope().particles.empty());
    EXPECT_LE (editor->getStereoRow().getScope().particles.size(), (size_t) ScopeDisplay::maxParticles);
    EXPECT_GT (editor->getCompressorRow().getThresholdBar (0).peakDb, -40.0f);

    // Nothing the tick did reached the host.
    EXPECT_TRUE (host.touched().empty());

    // The host stops sending blocks: for 300 ms the meters hold, then they fall to rest.
    const float heldOutput = editor->getLimiterRow().getOutputMeterDb();
    tick (2);
    EXPECT_NEAR (editor->getLimiterRow().getOutputMeterDb(), heldOutput, 3.0f);
    EXPECT_GT (processor.published.outputPeakDb.load(), -40.0f);

    advance (301.0);
    tick();
    auto& pv = processor.published;
    EXPECT_EQ (pv.preLimiterPeakDb.load(), -60.0f);
    EXPECT_EQ (pv.outputPeakDb.load(), -60.0f);
    EXPECT_EQ (pv.inputPeakDb.load(), -60.0f);
    EXPECT_EQ (pv.limiterGainDb.load(), 0.0f);
    EXPECT_EQ (highest (pv.stereoFieldFastDb), -120.0f);

    tick (80);
    EXPECT_LT (editor->getLimiterRow().getInputMeterDb(), -59.0f);
    EXPECT_LT (editor->getLimiterRow().getOutputMeterDb(), -59.0f);
    EXPECT_LT (editor->getTrimRow().getInputMeterDb(), -59.0f);
    EXPECT_GT (editor->getLimiterRow().getReductionMeterDb(), -0.01f);
    EXPECT_GT (editor->getLimiterRow().getReductionHoldDb(), -0.01f) << "the hold lets go once the reduction has gone";

    // Audio again: the meters move at once.
    play (0.2);
    EXPECT_GT (editor->getLimiterRow().getOutputMeterDb(), -12.0f);
}

TEST_F (LiveEditorTest, LampsGlowWithTheMusicWhileLit)
{
    // The lamps' state is what is looked at, not their pixels: the sixty frames of the programme
    // go unpainted (most of the test's time under the sanitizers).
    const morva::test::HeldPainting held (*editor);

    setPlain ("trim_on", 1.0f);
    setPlain ("trim_mode", 0.0f); // SMART lights the trim lamp
    setPlain ("lim_on", 1.0f);
    processor.setLimAuto (true);

    float trimGlow = 0.0f, limGlow = 0.0f;
    for (int i = 0; i < 20; ++i)
    {
        play (0.1, i % 2 == 0 ? -30.0f : -3.0f); // level jumps make the lamps pulse
        trimGlow = std::max (trimGlow, editor->getTrimRow().getLamp().level);
        limGlow = std::max (limGlow, editor->getLimiterRow().getLamp().level);
    }
    EXPECT_TRUE (editor->getTrimRow().getLamp().active);
    EXPECT_GT (trimGlow, 0.3f);
    EXPECT_GT (limGlow, 0.3f);
    EXPECT_FALSE (editor->getToneRow().getLamp().active);
    EXPECT_FALSE (editor->getCompressorRow().getLamp().active);

    setPlain ("trim_mode", 2.0f);
    tick();
    EXPECT_FALSE (editor->getTrimRow().getLamp().active);
}

TEST_F (LiveEditorTest, AutoValuesShowOnTheKnobsWithoutTellingTheHost)
{
    auto& pv = processor.published;
    setPlain ("lim_on", 1.0f);
    setPlain ("lim_gain", 1.0f);
    setPlain ("comp_on", 1.0f);
    setPlain ("eq_on", 1.0f);
    morva::test::HostRecorder host (processor);

    // AUTO GAIN: the gain knob shows the drive it found.
    processor.setLimAuto (true);
    pv.limAutoGainDb.store (3.3f);
    tick();
    EXPECT_NEAR (editor->getLimiterRow().getGainKnob().getValue(), 3.3, 1.0e-4);
    EXPECT_NEAR (plain ("lim_gain"), 1.0f, 1.0e-4f);

    // AUTO DUZUR!: depth and band gains show its targets while it runs, the parameters after.
    processor.parameters.getParameter ("ul_auto")->setValueNotifyingHost (1.0f);
    pv.duzurDepthTarget.store (0.42f);
    pv.duzurGainTargetL.store (-2.0f);
    pv.duzurGainTargetH.store (3.0f);
    tick();
    EXPECT_NEAR (editor->getCompressorRow().getDepthFader().getValue(), 42.0, 1.0e-3);
    EXPECT_NEAR (editor->getCompressorRow().getGainKnob (0).getValue(), -2.0, 1.0e-3);
    EXPECT_NEAR (editor->getCompressorRow().getGainKnob (2).getValue(), 3.0, 1.0e-3);
    EXPECT_TRUE (editor->getCompressorRow().getLamp().active);
    processor.parameters.getParameter ("ul_auto")->setValueNotifyingHost (0.0f);
    tick();
    EXPECT_NEAR (editor->getCompressorRow().getDepthFader().getValue(), plain ("depth"), 1.0e-3);
    EXPECT_NEAR (editor->getCompressorRow().getGainKnob (2).getValue(), plain ("gain_h"), 1.0e-3);

    // AUTO EQ: the low cut and, once it has a target, the air gain; the caption turns to HI CUT
    // with a negative air gain.
    processor.parameters.getParameter ("eq_auto")->setValueNotifyingHost (1.0f);
    pv.autoEqFreq.store (150.0f);
    pv.autoEqTargetValid.store (true);
    pv.autoEqAirGain.store (-2.5f);
    tick();
    EXPECT_NEAR (editor->getToneRow().getFrequencyKnob().getValue(), 150.0, 1.0e-3);
    EXPECT_NEAR (editor->getToneRow().getAirGainKnob().getValue(), -2.5, 1.0e-3);
    EXPECT_TRUE (editor->getToneRow().getAirBandButton().hiCut);
    EXPECT_TRUE (editor->getToneRow().getLamp().active);
    processor.parameters.getParameter ("eq_auto")->setValueNotifyingHost (0.0f);
    tick();
    EXPECT_NEAR (editor->getToneRow().getFrequencyKnob().getValue(), plain ("eq_freq"), 1.0e-3);
    EXPECT_FALSE (editor->getToneRow().getAirBandButton().hiCut);

    // Only the switches set above were heard; the mirrored values never were.
    for (const auto& id : host.touched())
        EXPECT_TRUE (id == "ul_auto" || id == "eq_auto") << id;
}

TEST_F (LiveEditorTest, SwitchedOffUnitsFadeAndMutedBandsDim)
{
    auto alphaOf = [] (const juce::Component& c) { return c.getAlpha(); };

    setPlain ("comp_on", 0.0f);
    setPlain ("eq_on", 1.0f);
    setPlain ("eq_lc_on", 0.0f);
    setPlain ("eq_air_on", 1.0f);
    setPlain ("mute_m", 1.0f);
    tick();
    EXPECT_NEAR (alphaOf (editor->getCompressorRow().getDepthFader()), 0.45f, 0.005f);
    EXPECT_NEAR (alphaOf (editor->getCompressorRow().getGainReadout (0)), 0.45f, 0.005f);
    EXPECT_NEAR (alphaOf (editor->getCompressorRow().getLamp()), 0.45f, 0.005f);
    EXPECT_NEAR (alphaOf (editor->getToneRow().getFrequencyKnob()), 0.35f, 0.005f);
    EXPECT_NEAR (alphaOf (editor->getToneRow().getAirGainKnob()), 1.0f, 0.005f);
    EXPECT_NEAR (alphaOf (editor->getToneRow().getSpectrum()), 1.0f, 0.005f);
    EXPECT_TRUE ((bool) editor->getCompressorRow().getGainKnob (1).getProperties()["dim"]);
    EXPECT_TRUE (editor->getCompressorRow().getGainReadout (1).dim);
    EXPECT_FALSE (editor->getCompressorRow().getGainReadout (0).dim);
    EXPECT_FALSE (editor->getCompressorRow().getThresholdBar (1).active);
    EXPECT_FALSE (editor->getCompressorRow().getThresholdBar (0).active) << "the compressor is off";

    setPlain ("eq_on", 0.0f);
    setPlain ("comp_on", 1.0f);
    setPlain ("mute_m", 0.0f);
    tick();
    EXPECT_NEAR (alphaOf (editor->getToneRow().getSpectrum()), 0.6f, 0.005f);
    EXPECT_NEAR (alphaOf (editor->getToneRow().getFrequencyKnob()), 0.45f * 0.35f, 0.005f);
    EXPECT_NEAR (alphaOf (editor->getCompressorRow().getDepthFader()), 1.0f, 0.005f);
    EXPECT_FALSE ((bool) editor->getCompressorRow().getGainKnob (1).getProperties()["dim"]);
    EXPECT_TRUE (editor->getCompressorRow().getThresholdBar (1).active);
}

TEST_F (LiveEditorTest, PresetBoxUndoAndBandListenFollowTheState)
{
    tick();
    EXPECT_NEAR (editor->getHeader().getUndoButton().getAlpha(), 0.35f, 0.005f);

    processor.setPresetName ("Before");
    tick();
    processor.setPresetName (MORVAProcessor::fullResetProgramName);
    tick();
    EXPECT_EQ (editor->getPresetSelector().getBox().getSelectedId(), 1);
    EXPECT_NEAR (editor->getHeader().getUndoButton().getAlpha(), 1.0f, 0.005f);
    EXPECT_NEAR (editor->getHeader().getRedoButton().getAlpha(), 0.35f, 0.005f);

    // A user preset of that name, in a user preset folder of the test's own: its item in the box.
    const ScopedHome home;
    const auto userFolder = home.folder().getChildFile ("Documents/DRAVIK/MORVA ENCORE/User");
    ASSERT_TRUE (userFolder.createDirectory());
    userFolder.getChildFile ("Song A.morvapreset").replaceWithText ("<MORVAPreset><MORVA/></MORVAPreset>");
    editor->rebuildPresetMenu();
    ASSERT_EQ (editor->getPresetSelector().getUserPresetFiles().size(), 1);
    const int songId = 1000;
    processor.setPresetName ("Song A");
    tick();
    EXPECT_EQ (editor->getPresetSelector().getBox().getSelectedId(), songId);

    processor.setPresetName ("From an old project");
    tick();
    EXPECT_EQ (editor->getPresetSelector().getBox().getSelectedId(), 0);
    EXPECT_EQ (editor->getPresetSelector().getBox().getText(), "From an old project");

    // Each tick without a mouse button held closes the undo step; a running AUTO EQ keeps it open.
    processor.setPresetName ("One");
    EXPECT_EQ (processor.undoManager.getNumActionsInCurrentTransaction(), 1);
    tick();
    EXPECT_EQ (processor.undoManager.getNumActionsInCurrentTransaction(), 0);

    processor.parameters.getParameter ("eq_auto")->setValueNotifyingHost (1.0f);
    processor.setPresetName ("Two");
    tick();
    EXPECT_EQ (processor.undoManager.getNumActionsInCurrentTransaction(), 1);
    processor.parameters.getParameter ("eq_auto")->setValueNotifyingHost (0.0f);

    // A preset load keeps the step open for 400 ms, so that what it sets joins it.
    editor->flashPresetBox();
    processor.setPresetName ("Three");
    advance (399.0);
    tick();
    EXPECT_GE (processor.undoManager.getNumActionsInCurrentTransaction(), 1);
    advance (1.0);
    tick();
    EXPECT_EQ (processor.undoManager.getNumActionsInCurrentTransaction(), 0);

    // Band listen follows the Vuvir Ede, with a Q of at least 0.5.
    auto& pv = processor.published;
    setPlain ("gp_freq", 3000.0f);
    setPlain ("gp_q", 0.35f);
    pv.bandListenOn.store (true);
    tick();
    EXPECT_NEAR (pv.bandListenFreq.load(), 3000.0f, 1.0f);
    EXPECT_EQ (pv.bandListenQ.load(), 0.5f);
    setPlain ("gp_q", 4.0f);
    tick();
    EXPECT_NEAR (pv.bandListenQ.load(), 4.0f, 1.0e-3f);
    pv.bandListenOn.store (false);
}

TEST_F (LiveEditorTest, FlamesFollowBandActivityAndTheLimiter)
{
    auto& pv = processor.published;
    pv.bandActivity[0].store (8.0f);  // hot
    pv.bandActivity[1].store (1.0f);  // warm
    pv.bandActivity[2].store (0.1f);
    tick();
    EXPECT_NEAR (editor->getFlameOverlay().getBandFlame (0), 0.78f, 1.0e-6f);
    EXPECT_NEAR (editor->getFlameOverlay().getBandFlame (1), 0.75f * 0.9f, 1.0e-6f);
    EXPECT_EQ (editor->getFlameOverlay().getBandFlame (2), 0.0f);
    EXPECT_TRUE (editor->getFlameOverlay().isDuzurBurning());

    // The same activity again is no new event: the flames only decay.
    tick();
    EXPECT_NEAR (editor->getFlameOverlay().getBandFlame (0), 0.78f * 0.78f, 1.0e-6f);
    EXPECT_NEAR (editor->getFlameOverlay().getBandFlame (1), 0.75f * 0.81f, 1.0e-6f);

    pv.bandActivity[0].store (0.0f);
    tick();
    EXPECT_FALSE (editor->getFlameOverlay().isDuzurBurning());

    // The limiter's zone at each new meter reading.
    pv.limiterMaxReductionDb.store (7.0f);
    pv.limiterMeterCounter.fetch_add (1);
    tick();
    EXPECT_NEAR (editor->getFlameOverlay().getLimiterFlame(), 0.78f, 1.0e-6f);
    EXPECT_LE (editor->getLimiterRow().getReductionHoldDb(), -7.0f) << "the hold takes the limiter's deepest reduction";
    pv.limiterMaxReductionDb.store (5.0f);
    pv.limiterMeterCounter.fetch_add (1);
    tick();
    EXPECT_NEAR (editor->getFlameOverlay().getLimiterFlame(), 0.78f * 0.9f, 1.0e-6f) << "warm keeps at least 0.75 before decaying";
}

TEST_F (LiveEditorTest, CompareIsReleasedOnceTheWindowHasBeenHiddenAWhile)
{
    auto& pv = processor.published;
    processor.toggleCompare();
    tick();
    ASSERT_TRUE (pv.compareOn.load());
    EXPECT_TRUE (editor->getCompareBadge().isEngaged());

    window->setVisible (false);
    tick();
    EXPECT_TRUE (pv.compareOn.load()) << "not at once";
    advance (501.0);
    tick();
    EXPECT_FALSE (pv.compareOn.load());
    EXPECT_FALSE (pv.compareSideA.load());
    EXPECT_FALSE (editor->getCompareBadge().isEngaged());
    EXPECT_FALSE (editor->getCompareBadge().isTurning()) << "released without animation";
    EXPECT_EQ (editor->getCompareBadge().getEndLampPhase(), 0);

    // Shown again, the time it was hidden no longer counts.
    processor.toggleCompare();
    window->setVisible (true);
    tick();
    window->setVisible (false);
    tick();
    advance (300.0);
    window->setVisible (true);
    tick();
    window->setVisible (false);
    tick();
    advance (300.0);
    tick();
    EXPECT_TRUE (pv.compareOn.load());
    window->setVisible (true);
}

TEST_F (LiveEditorTest, TheProcessorComputesOnlyTheDisplaysTheWindowShowsAndAReopenedScopeReadsAfresh)
{
    using Shown = morva::PublishedValues;
    auto& pv = processor.published;
    const int stereoRow = editor->getStereoRow().getRow();
    tick();
    EXPECT_EQ (pv.displaysShown.load(), Shown::levelDisplays | Shown::spectrumDisplay | Shown::stereoScope);
    play (0.5);
    EXPECT_GT (highest (pv.stereoFieldFastDb), -40.0f);

    // The stereo row folded: its scope's field is no longer computed and reads as at rest.
    editor->getRowFolding().applyMask (0x3f & ~(1 << stereoRow));
    tick();
    EXPECT_EQ (pv.displaysShown.load(), Shown::levelDisplays | Shown::spectrumDisplay);
    play (0.3);
    EXPECT_EQ (highest (pv.stereoFieldSlowDb), -120.0f);
    EXPECT_EQ (highest (pv.stereoFieldFastDb), -120.0f);

    // Open again: the field is measured again from the audio that follows, and the scope shows it.
    editor->getRowFolding().applyMask (0x3f);
    tick();
    play (0.5);
    EXPECT_GT (highest (pv.stereoFieldFastDb), -40.0f);
    EXPECT_GT (highest (editor->getStereoRow().getScope().fastLevels), -40.0f);

    // The window hidden, then the editor closed: nothing is computed for any display.
    window->setVisible (false);
    tick();
    EXPECT_EQ (pv.displaysShown.load(), 0u);
    window->setVisible (true);
    tick();
    EXPECT_NE (pv.displaysShown.load(), 0u);
    closeEditor();
    EXPECT_EQ (pv.displaysShown.load(), 0u);
}
