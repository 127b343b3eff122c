// Automatic results reaching the parameters on the message thread.

#include "MORVAProcessor.h"

#include "../dsp/support/Signals.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
/** Records what a host would see of the plug-in's parameter writes. */
struct GestureLog : juce::AudioProcessorListener
{
    // One listener callback as it arrived; events keeps the callbacks of all parameters in call
    // order, so a test can read one parameter's sequence or the order of gesture starts across
    // parameters.
    struct Event
    {
        char kind; // 'b' begin, 'c' change, 'e' end
        int index;
    };
    std::vector<Event> events;

    // Only the kind and index are kept, not the value: the tests compare shapes such as "bce", not
    // numbers.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { events.push_back ({ 'c', index }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { events.push_back ({ 'b', index }); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events.push_back ({ 'e', index }); }

    /** Writes of one parameter, each as "bc...e"; anything else in between spoils the pattern. */
    std::string writesOf (int index) const
    {
        // Filtering by index drops other parameters' events, so "bce" means one begin, one change
        // and one end for this parameter, whatever other parameters did in between.
        std::string s;
        for (const auto& e : events)
            if (e.index == index)
                s += e.kind;
        return s;
    }
};

// Maps an id to the index that the listener callbacks report; the id must name an existing
// parameter.
int indexOf (MORVAProcessor& p, const char* id) { return p.parameters.getParameter (id)->getParameterIndex(); }

/** Plays music-like material (drum hits over pink noise) in blocks of 512, letting the message
    thread apply pending results after every block as the real message loop would. */
void play (MORVAProcessor& p, double seconds, double peak)
{
    const double fs = 48000.0;
    // Only whole 512-sample blocks are played, so any shorter tail is dropped: 25 s gives 1 200
    // 000 samples, which is 2343 full blocks, leaving the last 384 samples unused.
    const int n = (int) (seconds * fs);
    const auto drums = morva::test::makeDrumHits (n, fs, 1.0, 5);
    morva::test::PinkNoise pink (0.15, 6);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int pos = 0; pos + 512 <= n; pos += 512)
    {
        for (int i = 0; i < 512; ++i)
        {
            // Both channels get the same sample: drum hits at weight 0.6 plus pink noise, scaled
            // by peak.
            const auto x = (float) (peak * (0.6 * drums[(size_t) (pos + i)] + pink.next()));
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, x);
        }
        p.processBlock (buffer, midi);
        // Applies whatever the audio thread published during this block right away, instead of
        // waiting for a message loop, so results land at block granularity.
        p.handleUpdateNowIfNeeded();
    }
}

struct HeldMouse
{
    // Fakes a held left button in the global modifier state for this object's lifetime; the
    // destructor clears it, so a failed EXPECT inside the scope cannot leave the button down for
    // later tests.
    HeldMouse() { juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier); }
    ~HeldMouse() { juce::ModifierKeys::currentModifiers = juce::ModifierKeys(); }
};
} // namespace

// The AUTO mode reaches the second processor only through the saved state; 25 s of material gives
// the limiter's listener time to finish.
TEST (AutoResults, AutoGainStartedThroughTheStateWritesTheLimiterGainOnceInAGesture)
{
    MORVAProcessor source;
    source.setLimAuto (true);
    juce::MemoryBlock state;
    source.getStateInformation (state);

    MORVAProcessor p;
    p.setStateInformation (state.getData(), (int) state.getSize());
    // Stops here if the restore lost the AUTO flag, because the rest would then measure nothing.
    ASSERT_TRUE (p.published.limAutoOn.load());
    p.prepareToPlay (48000.0, 512);

    GestureLog log;
    p.addListener (&log);
    play (p, 25.0, 0.5);
    p.removeListener (&log);

    // A single gesture with a single value; a second change would read "bcce", and a missing end
    // would read "bc".
    EXPECT_EQ (log.writesOf (indexOf (p, "lim_gain")), "bce");
    // lim_gain starts at 0 dB (see the next tests), so any value above 1 dB means the result was
    // written.
    EXPECT_GT (p.parameters.getRawParameterValue ("lim_gain")->load(), 1.0f);
    EXPECT_FALSE (p.published.limAutoOn.load()) << "the result switches the AUTO mode off";
    EXPECT_FALSE ((bool) p.parameters.state["limAuto"]);
}

// No audio is run: both results are made pending by hand, and handleAsyncUpdate is called once
// with the button held and once after release.
TEST (AutoResults, AHeldMouseButtonDefersListenerResultsButNotTheTrim)
{
    MORVAProcessor p;
    auto& pv = p.published;
    // ul_auto must be on, or the pending depth result is dropped instead of deferred.
    MORVAProcessor::setParameterWithGesture (p.parameters, "ul_auto", 1.0f);
    // The target is a fraction that lands as depth times 100: 0.4 becomes 40.
    pv.duzurDepthTarget.store (0.4f);
    pv.duzurResultPending.store (true);
    pv.autoTrimDb.store (-3.0f);
    pv.trimEventPending.store (true);

    {
        HeldMouse held;
        p.handleAsyncUpdate();
        EXPECT_TRUE (pv.duzurResultPending.load()) << "waits for the release";
        EXPECT_FLOAT_EQ (p.parameters.getRawParameterValue ("depth")->load(), 0.0f);
        EXPECT_TRUE (pv.trimResultApplied.load()) << "the trim result is never deferred";
        EXPECT_FLOAT_EQ (p.parameters.getRawParameterValue ("trim_gain")->load(), -3.0f);
    }

    // HeldMouse has been destroyed here, so the deferred depth result now applies.
    p.handleAsyncUpdate();
    EXPECT_FALSE (pv.duzurResultPending.load());
    EXPECT_NEAR (p.parameters.getRawParameterValue ("depth")->load(), 40.0f, 0.05f);
    // Applying the result also switches ul_auto off.
    EXPECT_FLOAT_EQ (p.parameters.getRawParameterValue ("ul_auto")->load(), 0.0f);
}

TEST (AutoResults, AResultWhoseListenerWasSwitchedOffIsDropped)
{
    MORVAProcessor p;
    auto& pv = p.published;
    pv.duzurDepthTarget.store (0.9f);
    // Neither listener is on, so both pending flags must clear without moving depth or lim_gain
    // from 0.
    pv.duzurResultPending.store (true); // ul_auto is off
    pv.limAutoResultPending.store (true); // the AUTO mode is off
    pv.limAutoResultDb.store (12.0f);
    p.handleAsyncUpdate();

    EXPECT_FALSE (pv.duzurResultPending.load());
    EXPECT_FALSE (pv.limAutoResultPending.load());
    EXPECT_FLOAT_EQ (p.parameters.getRawParameterValue ("depth")->load(), 0.0f);
    EXPECT_FLOAT_EQ (p.parameters.getRawParameterValue ("lim_gain")->load(), 0.0f);
}

TEST (AutoResults, ATrimResultThatDoesNotFitOnlyMovesWhatFits)
{
    MORVAProcessor p;
    // -28 dB plus a -3.2 dB result would be -31.2 dB, past the -30 dB floor, so only -2 dB of it
    // fits.
    MORVAProcessor::setParameterWithGesture (p.parameters, "trim_gain", -28.0f);
    p.published.autoTrimDb.store (-3.2f);
    p.published.trimEventPending.store (true);
    p.handleAsyncUpdate();

    EXPECT_FLOAT_EQ (p.parameters.getRawParameterValue ("trim_gain")->load(), -30.0f);
    // trimAppliedDb reports the part actually moved (-2 dB), not the full request.
    EXPECT_NEAR (p.published.trimAppliedDb.load(), -2.0f, 1.0e-4f) << "only the part inside the range leaves the detector";
}

TEST (AutoResults, ArmingAutoDuzurStartsFromTheUsersSettingsAndOpensItsUndoStep)
{
    MORVAProcessor p;
    MORVAProcessor::setParameterWithGesture (p.parameters, "depth", 35.0f);
    MORVAProcessor::setParameterWithGesture (p.parameters, "gain_l", 2.0f);
    // Arming opens an undo step named AUTO DUZUR and switches ul_auto on.
    p.armAutoDuzur();

    EXPECT_EQ (p.undoManager.getCurrentTransactionName(), juce::String ("AUTO DUZUR"));
    EXPECT_FLOAT_EQ (p.parameters.getRawParameterValue ("ul_auto")->load(), 1.0f);
    EXPECT_TRUE (p.published.duzurArmed.load());

    // The audio thread takes the request at its next block and starts from the user's values.
    p.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> silence (2, 512);
    silence.clear();
    juce::MidiBuffer midi;
    // A single silent block is enough for the audio thread to take the arming request.
    p.processBlock (silence, midi);
    // Depth 35 is published as the fraction 0.35, while the gain of 2 dB is published unchanged.
    EXPECT_NEAR (p.published.duzurDepthTarget.load(), 0.35f, 1.0e-6f);
    EXPECT_NEAR (p.published.duzurGainTargetL.load(), 2.0f, 1.0e-6f);
}

TEST (AutoResults, ArmingAutoEqSwitchesTheAirBandOnBeforeItself)
{
    MORVAProcessor p;
    MORVAProcessor::setParameterWithGesture (p.parameters, "eq_air_on", 0.0f);
    MORVAProcessor::setParameterWithGesture (p.parameters, "eq_freq", 800.0f);
    GestureLog log;
    p.addListener (&log);
    p.armAutoEq();
    p.removeListener (&log);

    const int air = indexOf (p, "eq_air_on"), autoEq = indexOf (p, "eq_auto");
    std::vector<int> begins;
    for (const auto& e : log.events)
        if (e.kind == 'b')
            begins.push_back (e.index);
    EXPECT_EQ (begins, (std::vector<int> { air, autoEq }));
    EXPECT_EQ (p.undoManager.getCurrentTransactionName(), juce::String ("AUTO EQ"));
    EXPECT_TRUE (p.published.autoEqResultRequest.load());

    p.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> silence (2, 512);
    silence.clear();
    juce::MidiBuffer midi;
    p.processBlock (silence, midi);
    // The cut was 800 Hz, but the listener starts at 320 Hz, its highest allowed proposal.
    EXPECT_FLOAT_EQ (p.published.autoEqFreq.load(), 320.0f) << "the listener starts at the highest cut it may propose";
    EXPECT_EQ (p.published.autoEqGpMode.load(), 1);
}

TEST (AutoResults, ABlockThatRunsWhileTheTrimResultLandsPlaysTheTrimOnce)
{
    MORVAProcessor p;
    MORVAProcessor::setParameterWithGesture (p.parameters, "trim_mode", 0.0f); // SMART
    // 14 dB is a gain of about 5.01, so 0.25 × 5.01 ≈ 1.25, which is over full scale and gives
    // SMART trim something to pull down.
    MORVAProcessor::setParameterWithGesture (p.parameters, "trim_gain", 14.0f); // a 0.25 tone then peaks at 1.25
    p.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    std::int64_t t = 0;
    // t carries across calls, so the sine stays continuous; at 375 Hz a 512-sample block holds
    // exactly 4 periods, which keeps each block's RMS steady.
    auto blockRmsDb = [&]
    {
        for (int i = 0; i < 512; ++i, ++t)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, i, (float) morva::test::sineAt (t, 375.0, 48000.0, 0.25)); // 128 samples a period
        p.processBlock (buffer, midi);
        return juce::Decibels::gainToDecibels (buffer.getRMSLevel (0, 0, 512));
    };

    // Allows up to 200 blocks (about 2.1 s) for the detector to publish a trim event; the ASSERT
    // below fails otherwise.
    for (int b = 0; b < 200 && ! p.published.trimEventPending.load(); ++b)
        blockRmsDb();
    ASSERT_TRUE (p.published.trimEventPending.load());
    for (int b = 0; b < 20; ++b) // the detector's own gain settles
        blockRmsDb();
    // Reference level with the detector's own gain settled while trim_gain is still 14 dB.
    const float before = blockRmsDb();

    // The audio thread runs a block in the middle of the message thread's write, as a host's
    // audio thread may: right when the parameter has moved.
    struct BlockOnWrite : juce::AudioProcessorValueTreeState::Listener
    {
        std::function<float()> block;
        float rmsDb = 0.0f;
        // Runs inside the parameter write, so block() plays between the parameter moving and
        // handleAsyncUpdate returning.
        void parameterChanged (const juce::String&, float) override { rmsDb = block(); }
    } onWrite;
    onWrite.block = blockRmsDb;
    p.parameters.addParameterListener ("trim_gain", &onWrite);
    p.handleAsyncUpdate();
    p.parameters.removeParameterListener ("trim_gain", &onWrite);
    // The write really happened: trim_gain dropped by more than 1 dB.
    ASSERT_LT (p.parameters.getRawParameterValue ("trim_gain")->load(), 13.0f);

    // Staying within 0.1 dB of before means the trim took effect once at the handover, not both as
    // the new parameter and as the detector's correction.
    EXPECT_NEAR (onWrite.rmsDb, before, 0.1f) << "the block during the write";
    EXPECT_NEAR (blockRmsDb(), before, 0.1f) << "the block after it";
    EXPECT_FALSE (p.published.trimEventPending.load());
}

TEST (AutoResults, ArmingPublishesTheStartTargetsAtOnce)
{
    // What the editor's readouts show right after the click, before any audio block.
    MORVAProcessor p;
    // Settings are made before arming; no processBlock follows, so the targets are read straight
    // after the arm calls.
    for (const auto& [id, value] : { std::pair { "depth", 70.0f }, { "gain_l", 3.0f }, { "xover_lo", 150.0f }, { "eq_freq", 800.0f } })
        MORVAProcessor::setParameterWithGesture (p.parameters, id, value);
    p.armAutoDuzur();
    p.armAutoEq();

    auto& pv = p.published;
    EXPECT_NEAR (pv.duzurDepthTarget.load(), 0.70f, 1.0e-6f);
    EXPECT_NEAR (pv.duzurGainTargetL.load(), 3.0f, 1.0e-6f);
    EXPECT_NEAR (pv.duzurXoverTargetLo.load(), 150.0f, 0.05f);
    // Same start as after a block: arming alone publishes 320 Hz and the mode.
    EXPECT_FLOAT_EQ (pv.autoEqFreq.load(), 320.0f) << "an 800 Hz cut starts the listener at its highest";
    EXPECT_EQ (pv.autoEqGpMode.load(), 1);
}
