/*
 * Tests the automatic EQ listener by feeding it repeatable material, block by block, and checking
 * what it proposes. Material mixes pink noise, an optional peaking boost and steady tones, and
 * writes the same samples to both channels. Harness prepares and arms an AutoEqState, then calls
 * analyse on each block. It keeps a wall clock and a clock of signal-only time, and counts
 * completions. The tests cover the low-cut proposal and its glide, the air-band boost or cut
 * chosen from the air-over-presence tilt, and the cut on prominent resonances. They also cover
 * completing exactly once, and holding still while transport is stopped or the input is silent.
 */
#include "AutoEqState.h"
#include "Biquad.h"
#include "DspMath.h"

#include "support/WelchPower.h"
#include "support/PinkNoise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

using morva::dsp::AutoEqState;
using morva::dsp::Biquad;

namespace
{

constexpr double twoPi = 6.283185307179586;

/** Centre of the n-th analysis band: the third-octave grid from 30 Hz (320 times up in 23 steps). */
double gridCentre (int n) { return 30.0 * std::pow (320.0, n / 23.0); }

// Absolute distance in octaves, so argument order does not matter. The tests treat under 1/6
// octave, half a third-octave band, as the same band: 1000 Hz against 1122 Hz gives log2 (1.122) =
// 0.166, which just counts.
double octavesBetween (double a, double b) { return std::abs (std::log2 (a / b)); }

struct Tone
{
    double freq = 1000.0;
    // A tone left at the default amplitude of 0 adds nothing.
    double amplitude = 0.0;
};

/** Test material: pink noise (optionally through a peaking boost) plus steady tones, the same
    on both channels. Deterministic, so a second instance renders the same samples. */
struct MaterialRecipe
{
    // A pinkRms of 0 switches the noise off and a boostDb of exactly 0 switches the boost off. The
    // seed fixes the noise sequence, so two Materials built from one recipe match sample for
    // sample.
    double pinkRms = 0.0;
    std::vector<Tone> tones;
    double boostFreq = 0.0, boostDb = 0.0, boostQ = 6.0;
    std::uint32_t seed = 11;
};

class Material
{
public:
    // The boost is designed only when boostDb is non-zero, and next() tests the same condition
    // before filtering. Any change to one check must be made to the other, or the undesigned
    // default Biquad would be used.
    Material (const MaterialRecipe& s, double sampleRate) : recipe (s), fs (sampleRate), pink (s.pinkRms, s.seed)
    {
        if (! morva::dsp::exactlyEqual (recipe.boostDb, 0.0))
            morva::dsp::designPeak (boost, recipe.boostFreq, fs, recipe.boostQ, recipe.boostDb);
    }

    // The noise passes through the boost before the tones are added. The boost therefore shapes
    // only the noise, and the tones keep their exact amplitudes.
    double next()
    {
        double x = recipe.pinkRms > 0.0 ? pink.next() : 0.0;
        if (! morva::dsp::exactlyEqual (recipe.boostDb, 0.0))
            x = boost.process (x);

        // Time comes from a running sample index, so each tone stays phase-continuous across
        // blocks and across render calls. The index is read before it is incremented, so the first
        // sample lands at t = 0.
        const double t = (double) index++ / fs;
        for (const Tone& tone : recipe.tones)
            x += tone.amplitude * std::sin (twoPi * tone.freq * t);

        return x;
    }

    std::vector<double> render (double seconds)
    {
        // The length is truncated to whole samples: 10 s at 48 kHz gives 480000. Rendering
        // continues from the current index rather than restarting.
        std::vector<double> out ((size_t) (seconds * fs));
        for (double& v : out)
            v = next();
        return out;
    }

private:
    MaterialRecipe recipe;
    double fs;
    morva::test::PinkNoise pink;
    Biquad boost;
    std::int64_t index = 0;
};

/** Feeds a listener block by block and keeps the clocks a test needs. */
class Harness
{
public:
    Harness (const MaterialRecipe& recipe, double sampleRate, const AutoEqState::ArmSettings& arm, int blockSize = 480)
        : fs (sampleRate), block (blockSize), material (recipe, sampleRate), left ((size_t) blockSize), right ((size_t) blockSize)
    {
        // prepare must come before arm, so the state knows the sample rate before its starting
        // settings are applied.
        eq.prepare (fs);
        eq.arm (arm);
    }

    /** Runs for the given time; onBlock (const AutoEqState&) is called after every block. */
    template <typename OnBlock>
    void run (double seconds, bool signalActive, bool silent, int materialClass, OnBlock&& onBlock)
    {
        // The block count is rounded: 2.5 s at 48 kHz with 480-sample blocks gives 250 blocks. A
        // run shorter than half a block runs none.
        const int blocks = (int) std::lround (seconds * fs / block);
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < block; ++i)
            {
                const double x = material.next();
                // The material advances even when silent zeroes the input. When sound returns, the
                // tones resume at the phase they would have reached by then.
                left[(size_t) i] = right[(size_t) i] = silent ? 0.0f : (float) x;
            }

            // analyse returns true only on the block where the pass completes. Signal activity and
            // material class are passed anew with every block.
            const bool completed = eq.analyse (left.data(), right.data(), block, signalActive, materialClass);
            elapsed += block / fs;
            // Signal time grows only while signalActive is set, so completion times are measured
            // in seconds of signal and exclude pauses.
            if (signalActive)
                signalTime += block / fs;

            if (completed)
            {
                ++completions;
                completedAtSignalTime = signalTime;
            }

            // The callback runs after the counters update, so it already sees completions raised
            // on the completing block.
            onBlock (eq);
        }
    }

    void run (double seconds, bool signalActive, bool silent, int materialClass)
    {
        run (seconds, signalActive, silent, materialClass, [] (const AutoEqState&) {});
    }

    /** Plays until the listener completes (or maxSeconds pass). */
    template <typename OnBlock>
    void runUntilDone (double maxSeconds, int materialClass, OnBlock&& onBlock)
    {
        // The budget is measured from the current elapsed time, so each call gets its own
        // maxSeconds. Because the loop stops at the first completion, it never sees a second one.
        const double stop = elapsed + maxSeconds;
        while (completions == 0 && elapsed < stop)
            run (block / fs, true, false, materialClass, onBlock);
    }

    void runUntilDone (double maxSeconds, int materialClass)
    {
        runUntilDone (maxSeconds, materialClass, [] (const AutoEqState&) {});
    }

    AutoEqState eq;
    double fs;
    int block;
    Material material;
    std::vector<float> left, right;
    double elapsed = 0.0, signalTime = 0.0;
    int completions = 0;
    double completedAtSignalTime = -1.0;
};

AutoEqState::ArmSettings armedAt (double eqFreq)
{
    AutoEqState::ArmSettings s;
    s.eqFreq = eqFreq;
    // Every other arm setting keeps its default. The air reference sits at 12 kHz.
    s.airFreq = 12000.0;
    return s;
}

// A quiet tone in the third-octave band nearest 100 Hz under a loud one at 1 kHz: the 105 Hz
// band is the lowest that carries real energy (19 dB under the top, its lower neighbour 26 dB).
MaterialRecipe lowToneMaterial()
{
    MaterialRecipe m;
    // gridCentre (5) = 30 * 320^(5/23), about 105 Hz, and gridCentre (14) is about 1004 Hz. The
    // quiet tone's amplitude is 0.2 * 10^(-19/20), about 0.0224.
    m.tones = { { gridCentre (5), 0.2 * std::pow (10.0, -19.0 / 20.0) }, { gridCentre (14), 0.2 } };
    return m;
}

MaterialRecipe pinkMaterial (double rms = 0.25)
{
    MaterialRecipe m;
    m.pinkRms = rms;
    return m;
}

// The highest low cut any block may show for a class in these cases: 20 Hz for class 0, 30 Hz for
// classes 5 and 7, and 320 Hz otherwise.
double classMaximumCut (int materialClass)
{
    switch (materialClass)
    {
        case 0: return 20.0;
        case 5: case 7: return 30.0;
        default: return 320.0;
    }
}

} // namespace

//==============================================================================
// Low cut

struct LowCutCase
{
    const char* name;
    MaterialRecipe material;
    int materialClass;
    double expectedHz;
};

TEST (AutoEqLowCut, ProposesThreeQuartersOfTheLowestStrongBandWithinTheClassLimits)
{
    const double band100 = gridCentre (5); // the analysis band nearest 100 Hz, about 105 Hz

    // The unclassified case expects 0.75 * 105 Hz, about 78.8 Hz. Classes with a minimum or a cap
    // replace that value with their own limit.
    const LowCutCase cases[] = {
        { "unclassified: 0.75 of the band", lowToneMaterial(), -1, 0.75 * band100 },
        { "class 2 has no minimum", lowToneMaterial(), 2, 0.75 * band100 },
        { "class 1 raises it to 80 Hz", lowToneMaterial(), 1, 80.0 },
        { "class 12 raises it to 110 Hz", lowToneMaterial(), 12, 110.0 },
        { "class 9 raises it to 200 Hz", lowToneMaterial(), 9, 200.0 },
        { "class 0 caps it at 20 Hz (no cut)", lowToneMaterial(), 0, 20.0 },
        { "class 5 caps it at 30 Hz", lowToneMaterial(), 5, 30.0 },
        { "class 3 with empty lowest bands: 80 Hz", lowToneMaterial(), 3, 80.0 },
        { "class 3 with full lows: no minimum", pinkMaterial(), 3, 20.0 },
        { "full-range material: no cut", pinkMaterial(), -1, 20.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Arming at 20 Hz makes the cut start at the bottom. highest records the peak over every
        // block, so a glide that overshot a class cap would fail even if it settled below the cap.
        Harness h (c.material, 48000.0, armedAt (20.0));
        const double maximum = classMaximumCut (c.materialClass);
        double highest = 0.0;

        h.runUntilDone (30.0, c.materialClass, [&] (const AutoEqState& eq) { highest = std::max (highest, eq.getOutputs().lowCut); });

        ASSERT_EQ (h.completions, 1);
        // A log ratio within 0.01 means the final cut lies within about 1 % of the expected
        // frequency.
        EXPECT_NEAR (std::log (h.eq.getOutputs().lowCut / c.expectedHz), 0.0, 0.01) << h.eq.getOutputs().lowCut;
        EXPECT_LE (highest, maximum * 1.0001);
        EXPECT_TRUE (h.eq.getOutputs().progress & AutoEqState::lowCutDecidedBit);
    }
}

TEST (AutoEqLowCut, GlidesGeometricallyWithASevenTenthsSecondTimeConstant)
{
    // Class 12 on full-range material: the target is 110 Hz from the first window on.
    Harness h (pinkMaterial(), 48000.0, armedAt (320.0));
    const double target = 110.0;

    double targetSetAt = -1.0;
    const double ratios[] = { 1.5, 1.1, 1.02 };
    double reachedAt[3] = { -1.0, -1.0, -1.0 };

    h.run (8.0, true, false, 12, [&] (const AutoEqState& eq) {
        // The glide is timed from the first block on which the target equals 110 exactly.
        if (targetSetAt < 0.0 && morva::dsp::exactlyEqual (eq.getLowCutTarget(), target))
            targetSetAt = h.elapsed;

        for (int i = 0; i < 3; ++i)
            if (reachedAt[i] < 0.0 && eq.getOutputs().lowCut < target * ratios[i])
                reachedAt[i] = h.elapsed;
    });

    ASSERT_GT (targetSetAt, 0.0);

    for (int i = 0; i < 3; ++i)
    {
        // ln(f / target) decays as exp(-t / 0.7 s).
        const double expected = 0.7 * std::log (std::log (320.0 / target) / std::log (ratios[i]));
        EXPECT_NEAR (reachedAt[i] - targetSetAt, expected, 0.015) << "ratio " << ratios[i];
    }
}

//==============================================================================
// Air band

namespace
{

double chainPowerGain (std::initializer_list<Biquad> sections, double f, double fs)
{
    // z1 is z^-1 on the unit circle at frequency f. Each section is read with a0 = 1, and
    // std::norm returns |H|^2 for the whole cascade, a power gain.
    const std::complex<double> z1 = std::polar (1.0, -twoPi * f / fs);
    std::complex<double> h (1.0, 0.0);
    for (const Biquad& s : sections)
        h *= (s.b0 + s.b1 * z1 + s.b2 * z1 * z1) / (1.0 + s.a1 * z1 + s.a2 * z1 * z1);
    return std::norm (h);
}

/** Two tones whose air (7-16 kHz) over presence (1-4 kHz) energy ratio is tiltDb. The bands'
    responses at both tones (each tone leaks a little into the other band) are taken from the
    band designs in the frequency domain. */
MaterialRecipe tiltMaterial (double tiltDb, double fs)
{
    using namespace morva::dsp;
    Biquad h1, h2, l1, p1, p2, q1, q2;
    // Corners are held below 0.45 fs so every design stays under Nyquist. At 22.05 kHz the 16 kHz
    // low-pass moves to 9922.5 Hz, while the 7 kHz high-pass stays where it is.
    const double cap = 0.45 * fs;
    // Each band edge is two second-order sections in cascade, with the two Q values fixed here.
    // These must agree with the band designs the listener is assumed to use, or the measured tilt
    // would drift.
    designHighPass (h1, std::min (7000.0, cap), fs, 0.5412);
    designHighPass (h2, std::min (7000.0, cap), fs, 1.3066);
    designLowPass (l1, std::min (16000.0, cap), fs, 0.7071);
    designHighPass (p1, 1000.0, fs, 0.5412);
    designHighPass (p2, 1000.0, fs, 1.3066);
    designLowPass (q1, 4000.0, fs, 0.5412);
    designLowPass (q2, 4000.0, fs, 1.3066);

    // A 2 kHz presence tone at amplitude 0.25, plus a 10 kHz air tone whose amplitude is solved
    // below.
    const double presence = 2000.0, air = 10000.0, a = 0.25;
    const double airAtAir = chainPowerGain ({ h1, h2, l1 }, air, fs);
    const double airAtPresence = chainPowerGain ({ h1, h2, l1 }, presence, fs);
    const double presenceAtAir = chainPowerGain ({ p1, p2, q1, q2 }, air, fs);
    const double presenceAtPresence = chainPowerGain ({ p1, p2, q1, q2 }, presence, fs);

    // a^2 airAtPresence + b^2 airAtAir = r (a^2 presenceAtPresence + b^2 presenceAtAir)
    const double r = std::pow (10.0, tiltDb / 10.0);
    // Each sinusoid's power factor of 1/2 cancels on both sides, leaving a linear equation in b^2.
    // If the tilt cannot be reached, b^2 comes out non-positive: the check below fails and the air
    // tone falls to zero amplitude.
    const double b2 = a * a * (r * presenceAtPresence - airAtPresence) / (airAtAir - r * presenceAtAir);
    EXPECT_GT (b2, 0.0) << "tilt " << tiltDb << " dB cannot be made with these tones";

    MaterialRecipe m;
    m.tones = { { presence, a }, { air, std::sqrt (std::max (b2, 0.0)) } };
    return m;
}

} // namespace

struct AirCase
{
    const char* name;
    double fs;
    int materialClass;
    double tiltDb;
    bool referenceOn;
    double referenceFreq, referenceGain;
    double expectedFreq, expectedGain;
};

TEST (AutoEqAir, ProposesTheBoostOrCutThatTheTiltAndClassAskFor)
{
    // Class 12 reads tilts between -28 and -5 dB as balanced; unclassified, -32 to 3 dB.
    const AirCase cases[] = {
        { "8 dB dull: +3 dB at 8 kHz", 48000.0, 12, -36.0, false, 12000.0, 0.0, 8000.0, 3.0 },
        { "far too dull is held at +3 dB", 48000.0, 12, -43.0, false, 12000.0, 0.0, 8000.0, 3.0 },
        { "4 dB dull: +2 dB at 10 kHz", 48000.0, 12, -32.0, false, 12000.0, 0.0, 10000.0, 2.0 },
        { "2 dB dull: +1.5 dB at 11 kHz", 48000.0, 12, -30.0, false, 12000.0, 0.0, 11000.0, 1.5 },
        { "a +3 dB reference is kept", 48000.0, 12, -36.0, true, 9000.0, 3.0, 9000.0, 3.0 },
        { "a +2.5 dB reference gives way to +3", 48000.0, 12, -36.0, true, 12000.0, 2.5, 8000.0, 3.0 },
        { "a +2 dB reference is kept against +2", 48000.0, 12, -32.0, true, 10500.0, 2.0, 10500.0, 2.0 },
        { "balanced, flat reference: flat", 48000.0, 12, -15.0, false, 12000.0, 0.0, 2000.0, 0.0 },
        { "balanced keeps the reference", 48000.0, 12, -15.0, true, 12000.0, 1.5, 12000.0, 1.5 },
        { "2 dB bright: -2 dB at 8 kHz", 48000.0, 12, -3.0, false, 12000.0, 0.0, 8000.0, -2.0 },
        { "far too bright is held at -4 dB", 48000.0, 12, 10.0, true, 12000.0, 1.5, 8000.0, -4.0 },
        { "class 5 never changes the air", 48000.0, 5, -40.0, true, 12000.0, 1.5, 12000.0, 1.5 },
        { "unclassified, 4 dB dull", 48000.0, -1, -36.0, false, 12000.0, 0.0, 10000.0, 2.0 },
        { "44.1 kHz", 44100.0, 12, -36.0, false, 12000.0, 0.0, 8000.0, 3.0 },
        { "96 kHz", 96000.0, 12, -32.0, false, 12000.0, 0.0, 10000.0, 2.0 },
        { "24 kHz: dull is left alone", 24000.0, 12, -36.0, true, 11000.0, 1.5, 11000.0, 1.5 },
        { "22.05 kHz: bright is left alone", 22050.0, 12, 10.0, true, 9000.0, 1.5, 9000.0, 1.5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AutoEqState::ArmSettings arm = armedAt (20.0);
        arm.airOn = c.referenceOn;
        arm.airFreq = c.referenceFreq;
        arm.airGain = c.referenceGain;

        // A block of fs / 100 keeps every block at 10 ms, whatever the sample rate.
        Harness h (tiltMaterial (c.tiltDb, c.fs), c.fs, arm, (int) (c.fs / 100.0));
        h.runUntilDone (30.0, c.materialClass);
        ASSERT_EQ (h.completions, 1);

        const auto out = h.eq.getOutputs();
        EXPECT_TRUE (out.targetValid);
        // The tilt the listener measures must match the one tiltMaterial solved for, within 0.1
        // dB. This checks the tone-level derivation against the listener's own band measurement.
        EXPECT_NEAR (out.airTilt, c.tiltDb, 0.1);
        EXPECT_EQ (out.airClass, c.materialClass);
        EXPECT_NEAR (out.airFreq, c.expectedFreq, 1.0e-6);
        EXPECT_NEAR (out.airGain, c.expectedGain, 1.0e-9);
        // The listener never proposes an air slope, and its fallback always equals the proposal.
        EXPECT_EQ (out.airSlope, 0.0);
        EXPECT_NEAR (out.airFallbackFreq, c.expectedFreq, 1.0e-6);
        EXPECT_NEAR (out.airFallbackGain, c.expectedGain, 1.0e-9);
    }
}

TEST (AutoEqAir, ArmingAndRetargetingSetTheReference)
{
    AutoEqState eq;
    eq.prepare (48000.0);

    AutoEqState::ArmSettings arm;
    arm.eqFreq = 800.0;
    arm.gpOn = true;
    arm.gpFreq = 3000.0;
    arm.gpGain = -2.0;
    arm.gpQ = 3.0;
    arm.airOn = true;
    arm.airFreq = 9000.0;
    arm.airGain = 2.0;
    arm.airSlope = 0.5;
    eq.arm (arm);

    auto out = eq.getOutputs();
    // Right after arming, the outputs mirror the arm settings. mode 1 and progress 0 mark a pass
    // that has started but decided nothing.
    EXPECT_EQ (out.lowCut, 320.0);
    EXPECT_EQ (out.peakFreq, 3000.0);
    EXPECT_EQ (out.peakGain, -2.0);
    EXPECT_EQ (out.peakQ, 3.0);
    EXPECT_EQ (out.mode, 1);
    EXPECT_EQ (out.progress, 0);
    EXPECT_TRUE (out.targetValid);
    EXPECT_EQ (out.airFreq, 9000.0);
    EXPECT_EQ (out.airGain, 2.0);
    EXPECT_EQ (out.airSlope, 0.5);
    EXPECT_EQ (eq.getAirFreqTarget(), 9000.0);
    EXPECT_EQ (eq.getAirGainTarget(), 2.0);
    EXPECT_EQ (out.airFallbackFreq, 9000.0);
    EXPECT_EQ (out.airFallbackGain, 2.0);

    // A retarget that keeps the reference plays the new values but still aims at the reference.
    eq.setTarget (50000.0, -1.0, 3.0, true);
    out = eq.getOutputs();
    EXPECT_EQ (out.airFreq, 20000.0);
    EXPECT_EQ (out.airGain, -1.0);
    EXPECT_EQ (out.airSlope, 1.0);
    EXPECT_EQ (eq.getAirFreqTarget(), 9000.0);
    EXPECT_EQ (eq.getAirGainTarget(), 2.0);

    // A reference that is not a boost aims at a flat band.
    eq.setTarget (6000.0, 0.05, 0.0, false);
    // A 0.05 dB gain counts as no boost, so the target becomes a flat band reported at 2 kHz.
    EXPECT_EQ (eq.getAirFreqTarget(), 2000.0);
    EXPECT_EQ (eq.getAirGainTarget(), 0.0);

    eq.dropTarget();
    EXPECT_FALSE (eq.getOutputs().targetValid);

    // With the air band off and the Vuvir Ede off, arming starts flat.
    arm.eqFreq = 5.0;
    arm.gpOn = false;
    arm.airOn = false;
    eq.arm (arm);
    out = eq.getOutputs();
    EXPECT_EQ (out.lowCut, 20.0);
    EXPECT_EQ (out.peakFreq, 1000.0);
    EXPECT_EQ (out.peakGain, 0.0);
    EXPECT_EQ (out.peakQ, 2.2);
    EXPECT_EQ (out.airFreq, 9000.0);
    EXPECT_EQ (out.airGain, 0.0);
    EXPECT_EQ (eq.getAirGainTarget(), 0.0);
}

//==============================================================================
// Vuvir Ede peak

struct PeakCase
{
    const char* name;
    MaterialRecipe material;
    double resonanceHz;
    int materialClass;
    double armCut;
    bool strong;
    bool expectFound;
};

namespace
{

MaterialRecipe pinkWithTone (double freq, double amplitude)
{
    // Noise at 0.1 RMS sits under the tone or boost, so its prominence is set by the tone
    // amplitude or the boost gain and Q.
    MaterialRecipe m = pinkMaterial (0.1);
    m.tones = { { freq, amplitude } };
    return m;
}

MaterialRecipe pinkWithBoost (double freq, double gainDb, double q)
{
    MaterialRecipe m = pinkMaterial (0.1);
    m.boostFreq = freq;
    m.boostDb = gainDb;
    m.boostQ = q;
    return m;
}

} // namespace

TEST (AutoEqPeak, FindsProminentResonancesAboveTheFloorAndProposesACut)
{
    const PeakCase cases[] = {
        { "sine well above the noise at 1 kHz", pinkWithTone (1000.0, 0.1), 1000.0, -1, 20.0, true, true },
        { "sine at 3 kHz", pinkWithTone (3000.0, 0.07), 3000.0, -1, 20.0, true, true },
        { "narrow +12 dB boost at 2.2 kHz", pinkWithBoost (2200.0, 12.0, 6.0), 2200.0, -1, 20.0, true, true },
        { "sine just above the noise", pinkWithTone (1000.0, 0.02), 1000.0, -1, 20.0, false, false },
        { "broad +3 dB bump", pinkWithBoost (1000.0, 3.0, 2.0), 1000.0, -1, 20.0, false, false },
        { "174 Hz over a 20 Hz cut (floor 150 Hz)", pinkWithTone (174.0, 0.1), 174.0, 0, 20.0, true, true },
        { "135 Hz is under 150 Hz", pinkWithTone (135.0, 0.1), 135.0, 0, 20.0, true, false },
        { "174 Hz is under twice a 110 Hz cut", pinkWithTone (174.0, 0.1), 174.0, 12, 110.0, true, false },
        { "287 Hz over a 110 Hz cut", pinkWithTone (287.0, 0.1), 287.0, 12, 110.0, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // The material itself, measured in third-octave bands by FFT.
        const double prominence = morva::test::WelchPower (Material (c.material, 48000.0).render (10.0), 48000.0).prominenceDb (c.resonanceHz);
        if (c.strong)
            ASSERT_GT (prominence, 7.0);
        else
            ASSERT_LT (prominence, 3.0);

        Harness h (c.material, 48000.0, armedAt (c.armCut));
        bool resonanceEverChosen = false;
        bool gainOutOfRange = false;
        bool underFloor = false;

        h.runUntilDone (30.0, c.materialClass, [&] (const AutoEqState& eq) {
            const int band = eq.getCurrentPeakBand();
            if (band < 0)
                return;

            const double centre = gridCentre (band);
            resonanceEverChosen |= octavesBetween (centre, c.resonanceHz) < 1.0 / 6.0;
            // The floor is max (2 * low cut, 150 Hz). A 110 Hz cut gives 220 Hz, which excludes
            // 174 Hz. A 20 Hz cut gives 150 Hz, which excludes 135 Hz.
            underFloor |= centre < std::max (2.0 * eq.getOutputs().lowCut, 150.0);
            // Whenever a band is chosen, its gain target must stay between -6 and -1 dB.
            gainOutOfRange |= eq.getPeakGainTarget() < -6.0 || eq.getPeakGainTarget() > -1.0;
        });

        ASSERT_EQ (h.completions, 1);
        EXPECT_FALSE (underFloor);
        EXPECT_FALSE (gainOutOfRange);

        const auto out = h.eq.getOutputs();
        // mode 2 follows completion, in contrast with the mode 1 seen after arming.
        EXPECT_EQ (out.mode, 2);
        EXPECT_TRUE (out.progress & AutoEqState::peakDecidedBit);

        if (c.expectFound)
        {
            EXPECT_LT (octavesBetween (out.peakFreq, c.resonanceHz), 1.0 / 6.0) << out.peakFreq;
            // Each bound is widened by 0.2 dB beyond the -6 to -1 dB target range, leaving room
            // for the gain still gliding toward its target.
            EXPECT_LE (out.peakGain, -0.8);
            EXPECT_GE (out.peakGain, -6.2);
            EXPECT_NEAR (out.peakGain, h.eq.getPeakGainTarget(), 0.2);
            EXPECT_GE (out.peakQ, 1.4 - 0.05);
            EXPECT_LE (out.peakQ, 5.0 + 0.05);
        }
        else
        {
            EXPECT_FALSE (resonanceEverChosen);
            const int band = h.eq.getCurrentPeakBand();
            EXPECT_TRUE (band < 0 || octavesBetween (gridCentre (band), c.resonanceHz) > 1.0 / 6.0);
        }

        if (! c.strong)
        {
            // A weak resonance on even noise: no Vuvir Ede at all.
            EXPECT_EQ (h.eq.getCurrentPeakBand(), -1);
            EXPECT_NEAR (out.peakGain, 0.0, 0.2);
        }
    }
}

//==============================================================================
// Completion and holding

namespace
{

MaterialRecipe busyMaterial()
{
    MaterialRecipe m = pinkWithTone (1000.0, 0.1);
    // A faint 10 kHz tone added to the 1 kHz resonance over pink noise gives the air band some
    // energy to judge.
    m.tones.push_back ({ 10000.0, 0.002 });
    return m;
}

} // namespace

TEST (AutoEqCompletion, SignalsOnceAfterTheDecisionsHaveSettled)
{
    Harness h (busyMaterial(), 48000.0, armedAt (20.0));
    bool captured = false;
    AutoEqState::Outputs atCompletion;
    double lowCutTarget = 0.0, airFreqTarget = 0.0, airGainTarget = 0.0, peakGainTarget = 0.0;
    bool frozen = false, airDecided = false;

    h.run (25.0, true, false, 12, [&] (const AutoEqState& eq) {
        // The snapshot is taken on the first block that sees completions at 1, which is the
        // completing block itself.
        if (h.completions == 1 && ! captured)
        {
            captured = true;
            atCompletion = eq.getOutputs();
            lowCutTarget = eq.getLowCutTarget();
            peakGainTarget = eq.getPeakGainTarget();
            airFreqTarget = eq.getAirFreqTarget();
            airGainTarget = eq.getAirGainTarget();
            frozen = eq.isPeakGainFrozen();
            airDecided = eq.isAirDecided();
        }
    });

    ASSERT_EQ (h.completions, 1);
    // 36 windows of a quarter second are needed before anything is decided.
    EXPECT_GE (h.completedAtSignalTime, 9.0);
    EXPECT_LE (h.completedAtSignalTime, 16.0);

    // At completion, progress holds exactly the three bits and nothing else.
    EXPECT_EQ (atCompletion.progress, AutoEqState::lowCutDecidedBit | AutoEqState::peakDecidedBit | AutoEqState::doneBit);
    EXPECT_TRUE (frozen);
    EXPECT_TRUE (airDecided);
    EXPECT_NEAR (std::log (atCompletion.lowCut / lowCutTarget), 0.0, 0.01);
    EXPECT_NEAR (atCompletion.peakGain, peakGainTarget, 0.2);
    // The air band lands exactly on its proposal.
    EXPECT_EQ (atCompletion.airFreq, airFreqTarget);
    EXPECT_EQ (atCompletion.airGain, airGainTarget);
    EXPECT_EQ (atCompletion.airFallbackFreq, airFreqTarget);
    EXPECT_EQ (atCompletion.airFallbackGain, airGainTarget);

    // Arming again starts a new pass, which completes once more.
    h.eq.arm (armedAt (20.0));
    EXPECT_EQ (h.eq.getOutputs().progress, 0);
    EXPECT_EQ (h.eq.getOutputs().mode, 1);
    // The harness does not reset its own counters on arm, so completions is cleared by hand.
    h.completions = 0;
    h.run (25.0, true, false, 12);
    EXPECT_EQ (h.completions, 1);
}

TEST (AutoEqCompletion, StoppedTransportAndSilenceHoldTheAnalysis)
{
    Harness reference (busyMaterial(), 48000.0, armedAt (20.0));
    reference.run (25.0, true, false, 12);
    ASSERT_EQ (reference.completions, 1);

    struct HoldCase
    {
        const char* name;
        bool silent;
    };

    for (const HoldCase c : { HoldCase { "stopped transport, audio still flowing", false }, HoldCase { "silence", true } })
    {
        SCOPED_TRACE (c.name);
        Harness h (busyMaterial(), 48000.0, armedAt (20.0));
        // 6 s of signal is under the 9 s needed for any decision, so progress is still 0 when the
        // pause begins.
        h.run (6.0, true, false, 12);

        const auto before = h.eq.getOutputs();
        ASSERT_EQ (before.progress, 0);
        bool moved = false;

        // With signal off, every output must stay bit-exact, whether audio keeps flowing or is
        // replaced by zeros.
        h.run (20.0, false, c.silent, 12, [&] (const AutoEqState& eq) {
            const auto now = eq.getOutputs();
            using morva::dsp::exactlyEqual;
            moved |= ! exactlyEqual (now.lowCut, before.lowCut) || ! exactlyEqual (now.peakFreq, before.peakFreq)
                     || ! exactlyEqual (now.peakGain, before.peakGain) || ! exactlyEqual (now.peakQ, before.peakQ)
                     || ! exactlyEqual (now.airFreq, before.airFreq) || ! exactlyEqual (now.airGain, before.airGain)
                     || now.progress != before.progress || now.mode != before.mode;
        });

        EXPECT_FALSE (moved);
        EXPECT_EQ (h.completions, 0);

        // Resuming continues the same counts: the decisions come after 9 s of signal in all,
        // not 9 s after the pause.
        double decidedAt = -1.0;
        // signalTime skips the paused 20 s, so a decision before 11 s of signal shows that the
        // earlier 6 s still counted.
        h.run (25.0, true, false, 12, [&] (const AutoEqState& eq) {
            if (decidedAt < 0.0 && (eq.getOutputs().progress & AutoEqState::lowCutDecidedBit))
                decidedAt = h.signalTime;
        });

        ASSERT_EQ (h.completions, 1);
        EXPECT_LT (decidedAt, 11.0);

        // Fresh audio after a pause only needs the levels to catch up again.
        if (c.silent)
            EXPECT_NEAR (h.completedAtSignalTime, reference.completedAtSignalTime, 2.0);
        else
            EXPECT_NEAR (h.completedAtSignalTime, reference.completedAtSignalTime, 0.26);
    }
}

TEST (AutoEqCompletion, QuietMaterialNeverCounts)
{
    // Everything under -65 dB in every band: the listener waits.
    MaterialRecipe m = pinkMaterial (0.0004);
    Harness h (m, 48000.0, armedAt (20.0));
    h.run (20.0, true, false, 12);
    EXPECT_EQ (h.completions, 0);
    EXPECT_EQ (h.eq.getOutputs().progress, 0);
    EXPECT_EQ (h.eq.getOutputs().mode, 1);
    // The low cut stays at the 20 Hz it was armed with.
    EXPECT_DOUBLE_EQ (h.eq.getOutputs().lowCut, 20.0);
}
