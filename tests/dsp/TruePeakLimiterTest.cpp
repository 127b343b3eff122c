#include "DspMath.h"
#include "TruePeakLimiter.h"

#include "support/AllocationCounter.h"
#include "support/Bs1770TruePeak.h"
#include "support/Libebur128TruePeak.h"
#include "support/Measures.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using morva::dsp::TruePeakLimiter;
using namespace morva::test;

namespace
{

struct Stereo
{
    std::vector<double> left, right;
};

Stereo mono (std::vector<double> x) { return { x, x }; }

/** Output sample for sample, as long as the input. */
Stereo runRaw (TruePeakLimiter& limiter, const Stereo& in, double ceiling, bool apply)
{
    Stereo out = in;
    for (size_t i = 0; i < in.left.size(); ++i)
        limiter.process (out.left[i], out.right[i], ceiling, apply);
    return out;
}

/** Feeds the input and the latency's worth of silence after it, and returns the output with
    the latency taken off, so out[i] lines up with in[i]. */
Stereo runAligned (TruePeakLimiter& limiter, const Stereo& in, double ceiling, bool apply = true)
{
    const size_t latency = (size_t) limiter.getLatencySamples();
    Stereo padded = in;
    padded.left.resize (in.left.size() + latency, 0.0);
    padded.right.resize (in.right.size() + latency, 0.0);
    Stereo out = runRaw (limiter, padded, ceiling, apply);
    out.left.erase (out.left.begin(), out.left.begin() + (long) latency);
    out.right.erase (out.right.begin(), out.right.begin() + (long) latency);
    return out;
}

TruePeakLimiter makeLimiter (double sampleRate, bool plain = false)
{
    TruePeakLimiter limiter;
    limiter.prepare (sampleRate);
    if (plain)
        limiter.resetForMeasurement();
    else
        limiter.applyModeDefaults();
    return limiter;
}

double stereoPeak (const Stereo& s) { return std::max (peakMagnitude (s.left), peakMagnitude (s.right)); }

/** Two limiters that must have done exactly the same: their outputs, program gains and readouts. */
void expectSameWork (const TruePeakLimiter& x, const Stereo& outX, const TruePeakLimiter& y, const Stereo& outY)
{
    EXPECT_EQ (outX.left, outY.left);
    EXPECT_EQ (outX.right, outY.right);
    EXPECT_EQ (x.getProgramGain(), y.getProgramGain());
    const auto& rx = x.getReadouts();
    const auto& ry = y.getReadouts();
    EXPECT_EQ (rx.lowestGain, ry.lowestGain);
    EXPECT_EQ (rx.gainMovementDb, ry.gainMovementDb);
    EXPECT_EQ (rx.meterGain, ry.meterGain);
    EXPECT_EQ (rx.clipExcess, ry.clipExcess);
}

} // namespace

//==============================================================================
// Lengths and latency

struct LengthCase
{
    double sampleRate;
    int lookA, avgA, avgB, mainDelay, lookB, avgC, block20, latency;
};

TEST (TruePeakLimiterLengths, FollowTheSampleRate)
{
    // Worked by hand from the rules: nearest (0.0003 fs) etc. with their floors, latency =
    // 32 (oversampled clipper) + lookB + mainDelay. At 48 kHz the plug-in reports 87 samples.
    const LengthCase cases[] = {
        { 44100.0, 14, 7, 7, 21, 31, 15, 882, 84 },
        { 48000.0, 14, 7, 7, 21, 34, 17, 960, 87 },
        { 88200.0, 26, 13, 13, 39, 62, 31, 1764, 133 },
        { 96000.0, 29, 14, 14, 43, 67, 33, 1920, 142 },
        { 192000.0, 58, 29, 29, 87, 134, 67, 3840, 253 },
        // At a low rate the floors take over, and the final look-ahead grows to cover the lag of
        // its reconstruction of the crests (16 samples).
        { 8000.0, 14, 7, 7, 21, 19, 4, 160, 72 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        for (bool plain : { false, true })
        {
            const auto limiter = makeLimiter (c.sampleRate, plain);
            const auto& l = limiter.getLengths();
            EXPECT_EQ (l.lookA, c.lookA);
            EXPECT_EQ (l.avgA, c.avgA);
            EXPECT_EQ (l.avgB, c.avgB);
            EXPECT_EQ (l.mainDelay, c.mainDelay);
            EXPECT_EQ (l.lookB, c.lookB);
            EXPECT_EQ (l.avgC, c.avgC);
            EXPECT_EQ (l.block20, c.block20);
            EXPECT_EQ (limiter.getLatencySamples(), c.latency) << (plain ? "plain settings" : "mode defaults");
        }
    }
}

TEST (TruePeakLimiterLengths, UnpreparedLimiterReportsNoLatencyAndPassesSamplesThrough)
{
    TruePeakLimiter limiter;
    EXPECT_FALSE (limiter.isPrepared());
    EXPECT_EQ (limiter.getLatencySamples(), 0);
    double l = 0.7, r = -0.3;
    limiter.process (l, r, 0.5, true);
    EXPECT_EQ (l, 0.7);
    EXPECT_EQ (r, -0.3);
}

//==============================================================================
// Pure delay while not engaged

TEST (TruePeakLimiterDelay, NotEngagedItIsAPureDelayOfItsReportedLatency)
{
    struct Case
    {
        const char* name;
        double sampleRate;
        double levelOverCeilingDb; // peak of the pink noise against the ceiling
        bool apply;
    };
    // Without apply even hot material only goes through the delay; with apply, material well
    // under the ceiling meets unity gains all the way and must come out bit for bit.
    const Case cases[] = {
        { "hot, not applied, 44.1 kHz", 44100.0, 12.0, false },
        { "hot, not applied, 48 kHz", 48000.0, 12.0, false },
        { "hot, not applied, 88.2 kHz", 88200.0, 12.0, false },
        { "hot, not applied, 96 kHz", 96000.0, 12.0, false },
        { "hot, not applied, 192 kHz", 192000.0, 12.0, false },
        { "quiet, applied, 48 kHz", 48000.0, -20.0, true },
        { "quiet, applied, 96 kHz", 96000.0, -20.0, true },
    };

    const double ceiling = fromDb (-1.0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto limiter = makeLimiter (c.sampleRate);
        const int n = (int) (0.5 * c.sampleRate);
        const Stereo in { makePinkNoise (n, ceiling * fromDb (c.levelOverCeilingDb), 11),
                          makePinkNoise (n, ceiling * fromDb (c.levelOverCeilingDb), 12) };
        const Stereo out = runRaw (limiter, in, ceiling, c.apply);

        const int latency = limiter.getLatencySamples();
        int mismatches = 0;
        for (int i = 0; i < n; ++i)
        {
            const double expectedL = i >= latency ? in.left[(size_t) (i - latency)] : 0.0;
            const double expectedR = i >= latency ? in.right[(size_t) (i - latency)] : 0.0;
            mismatches += (! morva::dsp::exactlyEqual (out.left[(size_t) i], expectedL)) + (! morva::dsp::exactlyEqual (out.right[(size_t) i], expectedR));
        }
        EXPECT_EQ (mismatches, 0);

        // The delay found from the signal itself: where the output first moves.
        int firstNonZero = 0;
        while (firstNonZero < n && morva::dsp::exactlyEqual (out.left[(size_t) firstNonZero], 0.0))
            ++firstNonZero;
        EXPECT_EQ (firstNonZero, latency);
    }
}

//==============================================================================
// Ceiling on real material

TEST (TruePeakLimiterCeiling, RealMaterialStaysWithinTheCeilingSampleAndTruePeak)
{
    struct Case
    {
        std::string name;
        double sampleRate;
        double ceiling;
        bool plain; // the safety limiter's settings
        std::function<Stereo (int n, double fs, double ceiling)> make;
        double minimumInputOverDb; // true peak of the input over the ceiling, to be sure it was driven
    };

    const auto pink = [] (double overDb)
    {
        return [overDb] (int n, double, double c) { return Stereo { makePinkNoise (n, c * fromDb (overDb), 1), makePinkNoise (n, c * fromDb (overDb), 2) }; };
    };
    const auto drums = [] (double overDb)
    {
        return [overDb] (int n, double fs, double c) { return Stereo { makeDrumHits (n, fs, c * fromDb (overDb), 3), makeDrumHits (n, fs, c * fromDb (overDb), 4) }; };
    };
    // Samples 1 dB under the ceiling, true peak 2 dB over it.
    const auto quarterRateSine = [] (int n, double fs, double c) { return mono (makeSine (fs / 4.0, fs, (std::size_t) n, c * fromDb (-1.0) * std::sqrt (2.0), twoPi / 8.0)); };
    const auto sweep = [] (int n, double fs, double c)
    {
        std::vector<double> x ((size_t) n);
        double phase = 0.0;
        for (int i = 0; i < n; ++i)
        {
            phase += twoPi * 20.0 * std::pow (1000.0, (double) i / n) / fs;
            x[(size_t) i] = c * fromDb (10.0) * std::sin (phase);
        }
        return mono (x);
    };

    const double minusOne = fromDb (-1.0);
    const double driven = std::pow (10.0, -1.1275 * 6.0 / 20.0); // the ceiling argument for 6 dB of drive
    const Case cases[] = {
        { "pink noise +12 dB, 44.1 kHz", 44100.0, minusOne, false, pink (12.0), 11.0 },
        { "pink noise +12 dB, 48 kHz", 48000.0, minusOne, false, pink (12.0), 11.0 },
        { "pink noise +12 dB, 96 kHz", 96000.0, minusOne, false, pink (12.0), 11.0 },
        { "drum hits +15 dB, 48 kHz", 48000.0, minusOne, false, drums (15.0), 14.0 },
        { "drum hits +15 dB, 96 kHz", 96000.0, minusOne, false, drums (15.0), 14.0 },
        { "fs/4 sine at 45 degrees, 48 kHz", 48000.0, minusOne, false, quarterRateSine, 1.9 },
        { "sweep 20 Hz to 20 kHz +10 dB, 44.1 kHz", 44100.0, minusOne, false, sweep, 9.0 },
        { "pink noise at 6 dB of drive, 48 kHz", 48000.0, driven, false, pink (12.0), 11.0 },
        { "plain settings: pink noise +12 dB, 48 kHz", 48000.0, 1.0, true, pink (12.0), 11.0 },
        { "plain settings: drum hits +15 dB, 44.1 kHz", 44100.0, 1.0, true, drums (15.0), 14.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const int n = (int) (3.0 * c.sampleRate);
        const Stereo in = c.make (n, c.sampleRate, c.ceiling);
        ASSERT_GT (toDb (bs1770TruePeak (in.left, in.right) / c.ceiling), c.minimumInputOverDb);

        auto limiter = makeLimiter (c.sampleRate, c.plain);
        const Stereo out = runAligned (limiter, in, c.ceiling);

        EXPECT_LE (stereoPeak (out), c.ceiling);

        // Both four-times meters, the standard's filter and libebur128's, read at or under the
        // ceiling, though each reads some material above its ideal reconstruction.
        const double truePeakDb = toDb (bs1770TruePeak (out.left, out.right) / c.ceiling);
        EXPECT_LE (truePeakDb, 0.0);
        // Limited, not crushed: the loudest moments still come up to the ceiling.
        EXPECT_GT (truePeakDb, -1.0);

        const double eburDb = toDb (libebur128TruePeak (out.left, out.right, c.sampleRate) / c.ceiling);
        EXPECT_LE (eburDb, 0.0);
        RecordProperty ("libebur128_true_peak_over_ceiling_dB", std::to_string (eburDb));
    }
}

TEST (TruePeakLimiterCeiling, InterSamplePeaksAloneEngageIt)
{
    // Two sines with samples reaching 0.8 of the ceiling: at fs/4 sampled at 45 degrees the
    // true peak is 3 dB above the samples (1.13 of the ceiling), at 997 Hz it is not.
    constexpr double fs = 48000.0;
    const double ceiling = fromDb (-1.0);
    const int n = (int) fs;
    const size_t settled = (size_t) (0.5 * fs), window = 12000; // whole cycles of both

    struct Case
    {
        const char* name;
        double frequency, phase, amplitude, expectedTruePeak;
    };
    const Case cases[] = {
        { "fs/4 at 45 degrees", fs / 4.0, twoPi / 8.0, 0.8 * ceiling * std::sqrt (2.0), 0.8 * std::sqrt (2.0) * ceiling },
        { "997 Hz", 997.0, 0.0, 0.8 * ceiling, 0.8 * ceiling },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto in = mono (makeSine (c.frequency, fs, (std::size_t) n, c.amplitude, c.phase));
        EXPECT_LE (peakMagnitude (in.left), 0.8 * ceiling * (1.0 + 1.0e-9));

        auto limiter = makeLimiter (fs);
        const auto out = runAligned (limiter, in, ceiling);
        const double gainDb = toDb (goertzelAmplitude (out.left, c.frequency, fs, settled, settled + window)
                                    / goertzelAmplitude (in.left, c.frequency, fs, settled, settled + window));

        if (c.expectedTruePeak > ceiling)
        {
            // At least enough reduction to bring the true peak under the ceiling...
            EXPECT_LE (gainDb, toDb (ceiling / c.expectedTruePeak));
            // ...and the true peak then sits just under it.
            const std::vector<double> tail (out.left.begin() + (long) settled, out.left.end());
            EXPECT_NEAR (toDb (bs1770TruePeak (tail) / ceiling), -0.1, 0.05);
        }
        else
        {
            EXPECT_NEAR (gainDb, 0.0, 1.0e-6);
        }
    }
}

//==============================================================================
// Spikes and release

TEST (TruePeakLimiterSpike, SingleSampleTwelveDbOverIsCaughtAheadAndReleased)
{
    constexpr double fs = 48000.0;
    const double ceiling = fromDb (-1.0);
    const int n = (int) (3.0 * fs);
    auto x = makeSine (440.0, fs, (std::size_t) n, 0.1 * ceiling);
    const size_t spike = 24001; // near a crest of the sine
    x[spike] = 4.0 * ceiling;   // +12 dB

    auto limiter = makeLimiter (fs);
    const auto out = runAligned (limiter, mono (x), ceiling);

    EXPECT_LE (stereoPeak (out), ceiling);
    EXPECT_LE (toDb (bs1770TruePeak (out.left) / ceiling), 0.1);
    EXPECT_GT (std::fabs (out.left[spike]), fromDb (-1.0) * ceiling); // the spike still comes through, at the ceiling

    // The gain is already down on the samples before the spike: the look-ahead saw it coming.
    for (size_t k = spike - 4; k < spike; ++k)
        EXPECT_LT (out.left[k] / x[k], fromDb (-6.0)) << "sample " << (long) k - (long) spike;

    // The fast stage lets go within milliseconds; the program gain then returns to unity.
    const auto gainDbAt = [&] (double seconds)
    {
        const size_t from = spike + (size_t) (seconds * fs);
        return toDb (goertzelAmplitude (out.left, 440.0, fs, from, from + 4800) / goertzelAmplitude (x, 440.0, fs, from, from + 4800));
    };
    EXPECT_GT (toDb (out.left[spike + 240] / x[spike + 240]), -6.0); // 5 ms after
    EXPECT_NEAR (gainDbAt (2.0), 0.0, 0.1);
}

TEST (TruePeakLimiterRelease, AfterADeepLongReductionTheGainRisesAtMostPointOneDbPerMs)
{
    // A 200 Hz carrier at 0.25 of the ceiling carries the measurement; a dense 2 kHz burst over
    // it makes the reduction. Gains are read as output over input on the carrier after the burst.
    constexpr double fs = 48000.0;
    const double ceiling = fromDb (-1.0);
    const int n = (int) (0.8 * fs);
    const size_t start = 24000;
    const double ms = fs / 1000.0;

    struct Case
    {
        const char* name;
        double burstMs, burstAmplitude;
        bool held;
    };
    const Case cases[] = {
        { "6 dB for 5 ms: held", 5.0, 2.0, true },
        { "6 dB for 0.5 ms: too short to hold", 0.5, 2.0, false },
        { "2 dB for 5 ms: too shallow to hold", 5.0, 1.0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto x = makeSine (200.0, fs, (std::size_t) n, 0.25 * ceiling);
        const size_t end = start + (size_t) (c.burstMs * ms);
        for (size_t i = start; i < end; ++i)
            x[i] += c.burstAmplitude * ceiling * std::sin (twoPi * 2000.0 * (double) (i - start) / fs);

        auto limiter = makeLimiter (fs);
        const auto out = runAligned (limiter, mono (x), ceiling);

        // Gain in dB at carrier samples well away from its zero crossings.
        const auto gainDbNear = [&] (size_t k)
        {
            while (std::fabs (x[k]) < 0.15 * ceiling)
                ++k;
            return toDb (out.left[k] / x[k]);
        };

        if (c.held)
        {
            EXPECT_LT (gainDbNear (end + (size_t) ms), -3.0);

            // Rise between carrier samples at least 1 ms apart, over the 24 ms after the burst.
            size_t anchor = end + (size_t) ms;
            double anchorDb = gainDbNear (anchor);
            double fastest = 0.0;
            for (size_t k = anchor + 1; k < end + (size_t) (25 * ms); ++k)
            {
                if (std::fabs (x[k]) < 0.15 * ceiling || (double) (k - anchor) < ms)
                    continue;
                const double db = toDb (out.left[k] / x[k]);
                fastest = std::max (fastest, (db - anchorDb) / ((double) (k - anchor) / ms));
                anchor = k;
                anchorDb = db;
            }
            EXPECT_LE (fastest, 0.1 * 1.01); // dB per ms
            EXPECT_GT (fastest, 0.09);       // and it does rise, at that rate
            // After the 30 ms hold the release goes at its own pace again.
            EXPECT_GT (gainDbNear (end + (size_t) (45 * ms)), -2.0);
        }
        else
        {
            EXPECT_GT (gainDbNear (end + (size_t) (2 * ms)), -0.5);
        }
    }
}

//==============================================================================
// Readouts

TEST (TruePeakLimiterReadouts, SilenceKeepsUnityGainAndQuietReadouts)
{
    auto limiter = makeLimiter (48000.0);
    const Stereo silence { std::vector<double> (96000, 0.0), std::vector<double> (96000, 0.0) };
    const auto out = runRaw (limiter, silence, fromDb (-1.0), true);

    EXPECT_EQ (stereoPeak (out), 0.0);
    EXPECT_EQ (limiter.getProgramGain(), 1.0);
    const auto& r = limiter.getReadouts();
    EXPECT_EQ (r.lowestGain, 1.0);
    EXPECT_EQ (r.lastGain, 1.0);
    EXPECT_EQ (r.meterGain, 1.0);
    EXPECT_EQ (r.lowestMeterGain, 1.0);
    EXPECT_EQ (r.lowestMeterGainWindow, 1.0);
    EXPECT_EQ (r.gainMovementDb, 0.0);
    EXPECT_EQ (r.clipExcess, 0.0);
}

TEST (TruePeakLimiterReadouts, MeterGainMatchesTheMeasuredReduction)
{
    // A steady 1 kHz sine 6 dB over the ceiling: once settled, the meter's gain reduction is the
    // level drop measured on the output.
    constexpr double fs = 48000.0;
    const double ceiling = fromDb (-1.0);
    const int n = (int) (1.5 * fs);
    const auto in = mono (makeSine (1000.0, fs, (std::size_t) n, 2.0 * ceiling));

    auto limiter = makeLimiter (fs);
    const size_t settled = (size_t) fs;
    const Stereo first { { in.left.begin(), in.left.begin() + (long) settled }, { in.right.begin(), in.right.begin() + (long) settled } };
    const Stereo second { { in.left.begin() + (long) settled, in.left.end() }, { in.right.begin() + (long) settled, in.right.end() } };
    runRaw (limiter, first, ceiling, true);

    limiter.rearmBlockReadouts();
    EXPECT_EQ (limiter.getReadouts().lowestGain, 1.0);
    EXPECT_EQ (limiter.getReadouts().lowestMeterGain, 1.0);

    const auto out = runRaw (limiter, second, ceiling, true);
    const double measuredDb = toDb (goertzelAmplitude (out.left, 1000.0, fs, 12000, 12000 + 12000)
                                    / goertzelAmplitude (second.left, 1000.0, fs, 12000, 12000 + 12000));
    const auto& r = limiter.getReadouts();
    EXPECT_LT (measuredDb, -6.0);
    EXPECT_NEAR (toDb (r.meterGain), measuredDb, 0.3);
    EXPECT_NEAR (toDb (r.lastGain), measuredDb, 0.3);
    EXPECT_LE (r.lowestGain, r.lastGain);
    EXPECT_LE (r.lowestMeterGain, r.meterGain);
    EXPECT_GT (r.gainMovementDb, 0.0);

    limiter.rearmGainMovement();
    EXPECT_EQ (limiter.getReadouts().gainMovementDb, 0.0);
}

TEST (TruePeakLimiterReadouts, ClipExcessCountsOnlyWhatReachesTheClipperKnee)
{
    constexpr double fs = 48000.0;
    const double ceiling = fromDb (-1.0);
    const int n = (int) fs;

    struct Case
    {
        const char* name;
        Stereo in;
        bool excess;
    };
    // Bright material softens the knee, so a hard-driven 9 kHz tone reaches the clipper; a
    // quiet one never does.
    const Case cases[] = {
        { "9 kHz, 12 dB over", mono (makeSine (9000.0, fs, (std::size_t) n, 4.0 * ceiling)), true },
        { "9 kHz, 20 dB under", mono (makeSine (9000.0, fs, (std::size_t) n, 0.1 * ceiling)), false },
        { "pink noise, 20 dB under", { makePinkNoise (n, 0.1 * ceiling, 5), makePinkNoise (n, 0.1 * ceiling, 6) }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto limiter = makeLimiter (fs);
        runRaw (limiter, c.in, ceiling, true);
        if (c.excess)
            EXPECT_GT (limiter.getReadouts().clipExcess, 0.0);
        else
            EXPECT_EQ (limiter.getReadouts().clipExcess, 0.0);

        limiter.rearmWindowReadouts();
        EXPECT_EQ (limiter.getReadouts().clipExcess, 0.0);
        EXPECT_EQ (limiter.getReadouts().lowestMeterGainWindow, 1.0);
    }
}

//==============================================================================
// Lifecycle: what the audio thread may call

TEST (TruePeakLimiterLifecycle, RestartingOnTheAudioThreadAllocatesNothingAndEqualsAFreshPrepare)
{
    // The safety limiter is restarted while audio runs: reset and the plain settings, then it
    // processes. None of that may allocate, and it must behave exactly as if just prepared.
    constexpr double fs = 48000.0;
    const int n = (int) fs;
    const Stereo loud { makePinkNoise (n, 4.0, 21), makeDrumHits (n, fs, 4.0, 22) };

    auto used = makeLimiter (fs, true);
    runRaw (used, loud, 1.0, true);

    Stereo restartedOut = loud;
    size_t allocations = 0;
    {
        AllocationScope scope;
        used.reset();
        used.resetForMeasurement();
        for (int i = 0; i < n; ++i)
            used.process (restartedOut.left[(size_t) i], restartedOut.right[(size_t) i], 1.0, (i / 4800) % 3 != 2);
        used.applyModeDefaults();
        used.resetGainState();
        used.rearmBlockReadouts();
        used.rearmWindowReadouts();
        allocations = scope.count();
    }
    EXPECT_EQ (allocations, 0u);

    auto fresh = makeLimiter (fs, true);
    Stereo freshOut = loud;
    for (int i = 0; i < n; ++i)
        fresh.process (freshOut.left[(size_t) i], freshOut.right[(size_t) i], 1.0, (i / 4800) % 3 != 2);

    EXPECT_EQ (restartedOut.left, freshOut.left);
    EXPECT_EQ (restartedOut.right, freshOut.right);
}

TEST (TruePeakLimiterLifecycle, PreparingAgainForAnotherRateStartsClean)
{
    auto limiter = makeLimiter (44100.0);
    runRaw (limiter, { makePinkNoise (44100, 4.0, 31), makePinkNoise (44100, 4.0, 32) }, 1.0, true);
    EXPECT_LT (limiter.getProgramGain(), 1.0);

    limiter.prepare (96000.0);
    EXPECT_EQ (limiter.getLatencySamples(), 142);
    EXPECT_EQ (limiter.getProgramGain(), 1.0);
    EXPECT_EQ (limiter.getReadouts().lowestGain, 1.0);

    // And it delays exactly by the new latency.
    std::vector<double> impulse (400, 0.0);
    impulse[0] = 0.5;
    const auto out = runRaw (limiter, mono (impulse), 1.0, false);
    EXPECT_EQ (out.left[142], 0.5);
    EXPECT_EQ (peakMagnitude (out.left, 0, 142), 0.0);
}

TEST (TruePeakLimiterCeiling, SkippingTheFinalReadingsOverQuietStretchesChangesNoSample)
{
    // Loud drum hits that die away into long quiet tails, and quiet pink noise rising over the
    // ceiling now and then: the final stage reads some stretches and skips others.
    constexpr double fs = 48000.0;
    const int n = (int) fs;
    auto bed = makePinkNoise (n, 0.05, 81);
    for (int i = 0; i < n; ++i)
        bed[(size_t) i] *= (i / 4000) % 3 == 0 ? 30.0 : 1.0;
    const Stereo in { makeDrumHits (n, fs, 3.0, 82), bed };

    auto screened = makeLimiter (fs), plain = makeLimiter (fs);
    plain.setScreening (false);
    const auto a = runRaw (screened, in, 0.9, true);
    const auto b = runRaw (plain, in, 0.9, true);
    EXPECT_EQ (a.left, b.left);
    EXPECT_EQ (a.right, b.right);
    EXPECT_LT (screened.getReadouts().lowestGain, 0.5); // it worked hard in between
}

TEST (TruePeakLimiterCeiling, TheShortcutWhileNothingReachesTheCeilingChangesNoSampleOrReadout)
{
    // A second of material that stays under the ceiling but over the clipper's knee (so the
    // knee and the clip excess matter there), then loud hits: the limiter that only moved its
    // bookkeeping over the first second must take the first reduction from the same state as
    // one that computed every step.
    constexpr double fs = 48000.0;
    const int n = 2 * (int) fs, half = n / 2;
    auto left = makePinkNoise (n, 0.05, 91), right = makeDrumHits (n, fs, 3.0, 92);
    const double quietPeak = peakMagnitude (left, 0, half);
    for (int i = 0; i < half; ++i)
    {
        left[(size_t) i] *= 0.8 / quietPeak;
        right[(size_t) i] *= 0.02;
    }
    const Stereo in { left, right };

    auto shortcut = makeLimiter (fs), plain = makeLimiter (fs);
    plain.setRestShortcut (false);
    Stereo a = in, b = in;
    const auto run = [] (TruePeakLimiter& limiter, Stereo& s, int from, int to)
    {
        for (int start = from; start < to; start += 500)
            limiter.processBlock (s.left.data() + start, s.right.data() + start, std::min (500, to - start), 0.9, true);
    };
    run (shortcut, a, 0, half);
    run (plain, b, 0, half);
    EXPECT_EQ (shortcut.getReadouts().lowestGain, 1.0); // nothing reached the ceiling
    EXPECT_GT (shortcut.getReadouts().clipExcess, 0.0); // but the knee was passed
    run (shortcut, a, half, n);
    run (plain, b, half, n);

    expectSameWork (shortcut, a, plain, b);
    EXPECT_LT (shortcut.getReadouts().lowestGain, 0.5); // it worked hard at the end
}

TEST (TruePeakLimiterCeiling, AfterAReductionItComesBackToRestTransparentAndUnchangedByTheShortcut)
{
    // Loud material, then nine seconds of quiet noise far under the knee, then loud again. Once
    // the gains have come back, the limiter must be bit-transparent again and take its rest
    // paths; the limiter that did so (in blocks of many lengths) must then meet the second loud
    // part in exactly the state of one that computed every step (in blocks of 512).
    constexpr double fs = 48000.0;
    const int loud = (int) (0.5 * fs), quiet = 9 * (int) fs, n = loud + quiet + loud;
    Stereo in { makePinkNoise (n, 0.05, 101), makePinkNoise (n, 0.05, 102) };
    const auto hitsL = makePinkNoise (loud, 3.0, 103), hitsR = makeDrumHits (loud, fs, 2.5, 104);
    for (int i = 0; i < loud; ++i)
    {
        in.left[(size_t) i] = in.left[(size_t) (n - loud + i)] = hitsL[(size_t) i];
        in.right[(size_t) i] = in.right[(size_t) (n - loud + i)] = hitsR[(size_t) i];
    }

    auto shortcut = makeLimiter (fs), plain = makeLimiter (fs);
    plain.setRestShortcut (false);
    Stereo a = in, b = in;
    const auto run = [] (TruePeakLimiter& limiter, Stereo& s, int from, int to, std::initializer_list<int> lengths)
    {
        for (int start = from, k = 0; start < to; ++k)
        {
            const int m = std::min (lengths.begin()[(size_t) k % lengths.size()], to - start);
            limiter.processBlock (s.left.data() + start, s.right.data() + start, m, 0.9, true);
            start += m;
        }
    };
    run (shortcut, a, 0, loud + quiet, { 1, 500, 64, 65, 2048, 7, 300 });
    run (plain, b, 0, loud + quiet, { 512 });
    EXPECT_TRUE (shortcut.isResting());
    EXPECT_FALSE (plain.isResting());
    expectSameWork (shortcut, a, plain, b);

    // The last second of the quiet part comes out as it went in, only delayed.
    const int latency = shortcut.getLatencySamples();
    for (int i = loud + quiet - (int) fs; i < loud + quiet; ++i)
    {
        ASSERT_EQ (a.left[(size_t) i], in.left[(size_t) (i - latency)]) << i;
        ASSERT_EQ (a.right[(size_t) i], in.right[(size_t) (i - latency)]) << i;
    }

    run (shortcut, a, loud + quiet, n, { 1, 500, 64, 65, 2048, 7, 300 });
    run (plain, b, loud + quiet, n, { 512 });
    expectSameWork (shortcut, a, plain, b);
    EXPECT_LT (shortcut.getReadouts().lowestGain, 0.5); // it worked hard at both ends
}

TEST (TruePeakLimiterLifecycle, BlocksOfAnyLengthGiveTheSameOutputAndReadoutsAsSingleSamples)
{
    // Over the ceiling and under it, engaged and not: blocks of every length across the
    // internal stretch must leave output, readouts and state exactly as single samples do.
    constexpr double fs = 48000.0;
    const int n = (int) fs;
    const Stereo loud { makePinkNoise (n, 3.0, 71), makeDrumHits (n, fs, 2.5, 72) };
    const auto apply = [] (int i) { return (i / 6000) % 4 != 3; };

    auto single = makeLimiter (fs);
    Stereo a = loud;
    for (int i = 0; i < n; ++i)
        single.process (a.left[(size_t) i], a.right[(size_t) i], 0.9, apply (i));

    auto blocks = makeLimiter (fs);
    Stereo b = loud;
    const int lengths[] = { 1, 63, 64, 65, 512, 7, 128, 300 };
    int start = 0;
    for (int k = 0; start < n; ++k)
    {
        const int nextFlip = (start / 6000 + 1) * 6000;
        const int m = std::min ({ lengths[(std::size_t) k % std::size (lengths)], n - start, nextFlip - start });
        blocks.processBlock (b.left.data() + start, b.right.data() + start, m, 0.9, apply (start));
        start += m;
    }

    expectSameWork (single, a, blocks, b);
    EXPECT_LT (single.getReadouts().lowestGain, 0.5); // it worked hard
}
