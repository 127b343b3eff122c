#include "InterSamplePeakDetector.h"
#include "MeterPeakDetector.h"
#include "TruePeakDetector.h"
#include "TruePeakReadings.h"

#include "support/BrickWall.h"
#include "support/Libebur128TruePeak.h"
#include "support/LimiterMaterial.h"
#include "support/Measures.h"
#include "support/ReconstructionPeak.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace morva::dsp;
using namespace morva::test;

namespace
{
struct Readings
{
    std::vector<double> left, right;
};

template <typename Detector>
Readings readAll (Detector& detector, const std::vector<double>& left, const std::vector<double>& right)
{
    Readings r { std::vector<double> (left.size()), std::vector<double> (left.size()) };
    detector.processBlock (left.data(), right.data(), (int) left.size(), r.left.data(), r.right.data());
    return r;
}

double largest (const std::vector<double>& x, size_t from = 0, size_t to = (size_t) -1)
{
    return peakMagnitude (x, from, to);
}
} // namespace

TEST (InterSamplePeakDetector, ReadsTheCrestOfSinesAcrossTheBand)
{
    // The grid of four points alone would miss crests near 0.45 fs by 0.55 dB; the detector
    // must find them within a few hundredths of a dB, and never read above them.
    constexpr double fs = 48000.0, amplitude = 0.5;
    for (double fraction : { 0.01, 0.1, 0.25, 0.33, 0.4, 0.45 })
        for (double phase : { 0.0, 0.3, twoPi / 8.0, 1.1 })
        {
            SCOPED_TRACE (testing::Message() << fraction << " fs, phase " << phase);
            auto x = makeSine (fraction * fs, fs, 9600, amplitude, phase);
            fadeEnds (x, 480);
            InterSamplePeakDetector detector;
            const auto r = readAll (detector, x, std::vector<double> (x.size(), 0.0));
            const double readDb = toDb (largest (r.left, 2000, 7000) / amplitude);
            EXPECT_LE (readDb, 0.03);
            EXPECT_GE (readDb, -0.06);
            EXPECT_EQ (largest (r.right), 0.0);
        }
}

TEST (InterSamplePeakDetector, FollowsTheReconstructionIntervalByInterval)
{
    // Band-limited noise, read against the sixteen-point reconstruction interval by interval,
    // lag samples later: a crest may land in the interval after (the grid puts it on the next
    // sample), but none is missed and none is made up. The interpolation's errors scale with
    // the whole signal, so the loud intervals, the ones a limiter acts on, are compared.
    const auto x = brickWallLowPass (makePinkNoise (12000, 1.0, 61));
    InterSamplePeakDetector detector;
    const auto r = readAll (detector, x, x);
    const auto truth = reconstructionPeakMeter().intervalPeaks (x);

    const int lag = InterSamplePeakDetector::lag;
    const double loud = 0.25 * *std::max_element (truth.begin(), truth.end());
    double worstMiss = 0.0, worstExcess = -100.0;
    for (size_t i = 600; i + 600 < x.size(); ++i)
    {
        if (truth[i] < loud)
            continue;
        const double seen = std::max (r.left[i + lag], r.left[i + lag + 1]);
        worstMiss = std::min (worstMiss, toDb (seen / truth[i]));
        worstExcess = std::max (worstExcess, toDb (r.left[i + lag] / std::max (truth[i - 1], truth[i])));
        ASSERT_EQ (r.left[i + lag], r.right[i + lag]);
    }
    EXPECT_GE (worstMiss, -0.06);
    EXPECT_LE (worstExcess, 0.03);
}

TEST (MeterPeakDetector, ReadsWhatTheCommonMeterReads)
{
    // libebur128 oversamples four times below 96 kHz, twice below 192 kHz, and reads samples
    // above; the detector's largest reading must be the meter's, at every rate, on material
    // that reaches up to the top of the band.
    for (double fs : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (auto material : { LimiterMaterial::highBursts, LimiterMaterial::drumHits })
        {
            SCOPED_TRACE (testing::Message() << fs << " Hz, " << materialName (material));
            auto s = makeLimiterMaterial (material, (int) (0.25 * fs), fs);
            s.right = makeDrumHits ((int) s.left.size(), fs, 0.8, 62); // full band, to Nyquist
            s.left.resize (s.left.size() + 64, 0.0);
            s.right.resize (s.right.size() + 64, 0.0);

            MeterPeakDetector detector;
            detector.prepare (fs);
            const auto r = readAll (detector, s.left, s.right);
            // The meter works in single precision.
            EXPECT_NEAR (largest (r.left) / libebur128TruePeak (s.left, s.left, fs), 1.0, 1.0e-6);
            EXPECT_NEAR (largest (r.right) / libebur128TruePeak (s.right, s.right, fs), 1.0, 1.0e-6);
        }
}

namespace
{
/** Readings of a detector that skips every other stretch of 40 samples (those readings stay -1)
    and reads the rest, in blocks of odd lengths. */
template <typename Detector>
Readings readSkipping (Detector& detector, const std::vector<double>& left, const std::vector<double>& right)
{
    Readings r { std::vector<double> (left.size(), -1.0), std::vector<double> (left.size(), -1.0) };
    const size_t lengths[] = { 1, 7, 64, 3, 130 };
    for (size_t start = 0, k = 0; start < left.size(); ++k)
    {
        const size_t stretch = start / 40;
        const size_t m = std::min ({ lengths[k % std::size (lengths)], left.size() - start, (stretch + 1) * 40 - start });
        if (stretch % 2 == 1)
            detector.skipBlock (left.data() + start, right.data() + start, (int) m);
        else
            detector.processBlock (left.data() + start, right.data() + start, (int) m, r.left.data() + start, r.right.data() + start);
        start += m;
    }
    return r;
}

template <typename Detector>
void expectSkippingKeepsTheState (Detector a, Detector b, const char* name)
{
    SCOPED_TRACE (name);
    const auto left = makePinkNoise (8000, 0.9, 63), right = makeDrumHits (8000, 48000.0, 0.7, 64);
    const auto all = readAll (a, left, right);
    const auto skipping = readSkipping (b, left, right);
    for (size_t i = 0; i < left.size(); ++i)
        if (skipping.left[i] >= 0.0)
        {
            ASSERT_EQ (skipping.left[i], all.left[i]) << "sample " << i;
            ASSERT_EQ (skipping.right[i], all.right[i]) << "sample " << i;
        }
}

/** TruePeakReadings as a detector that reads the same largest value for both channels. */
struct LargestOfThree
{
    TruePeakReadings readings;

    void processBlock (const double* left, const double* right, int n, double* peakLeft, double* peakRight) noexcept
    {
        readings.processBlock (left, right, n, peakLeft);
        std::copy (peakLeft, peakLeft + n, peakRight);
    }

    void skipBlock (const double* left, const double* right, int n) noexcept { readings.skipBlock (left, right, n); }
};

template <typename Detector>
void expectBoundHolds (Detector detector, double bound, const char* name)
{
    // Unit-magnitude inputs of every sign pattern the taps can meet, at random.
    SCOPED_TRACE (name);
    std::mt19937 rng (65);
    std::vector<double> x (20000);
    for (auto& v : x)
        v = (rng() & 1) ? 1.0 : -1.0;
    const auto r = readAll (detector, x, x);
    EXPECT_LE (largest (r.left), bound);
    EXPECT_GT (largest (r.left), 1.0);
}
} // namespace

TEST (PeakDetectors, SkippingAStretchLeavesTheStateReadingItWould)
{
    MeterPeakDetector meter;
    meter.prepare (48000.0);
    expectSkippingKeepsTheState (TruePeakDetector(), TruePeakDetector(), "standard's interpolator");
    expectSkippingKeepsTheState (meter, meter, "meters' interpolator");
    expectSkippingKeepsTheState (InterSamplePeakDetector(), InterSamplePeakDetector(), "reconstruction");
}

TEST (PeakDetectors, NoReadingExceedsTheBoundOfTheInputPeak)
{
    MeterPeakDetector meter;
    for (double fs : { 48000.0, 96000.0 })
    {
        meter.prepare (fs);
        expectBoundHolds (meter, meter.readingBound(), "meters' interpolator");
    }
    expectBoundHolds (TruePeakDetector(), TruePeakDetector::readingBound(), "standard's interpolator");
    InterSamplePeakDetector reconstruction;
    expectBoundHolds (reconstruction, reconstruction.readingBound(), "reconstruction");
}

TEST (PeakDetectors, OnePassReadsTheLargestOfTheThreeReadings)
{
    // Loud material whose channels differ, read in blocks of odd lengths with stretches skipped,
    // against each detector reading everything: the same bits. At 96 and 192 kHz the meters
    // oversample less.
    const auto left = makePinkNoise (8000, 1.3, 66), right = makeDrumHits (8000, 48000.0, 1.1, 67);
    for (double fs : { 44100.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (fs);
        TruePeakDetector standard;
        InterSamplePeakDetector reconstruction;
        MeterPeakDetector meter;
        meter.prepare (fs);
        const Readings readings[] = { readAll (standard, left, right), readAll (reconstruction, left, right), readAll (meter, left, right) };

        // Both vector widths where the machine has AVX-512 (whichever the timing chose).
        for (bool eight : { false, true })
        {
            SCOPED_TRACE (eight ? "eight lanes" : "the machine's narrower lanes");
            LargestOfThree together;
            together.readings.prepare (fs);
            together.readings.useEightLanes (eight);
            EXPECT_EQ (together.readings.readingBound(), std::max ({ TruePeakDetector::readingBound(), reconstruction.readingBound(), meter.readingBound() }));
            const auto skipping = readSkipping (together, left, right);
            int compared = 0;
            for (size_t i = 0; i < left.size(); ++i)
            {
                if (skipping.left[i] < 0.0)
                    continue;
                double expected = 0.0;
                for (const auto& r : readings)
                    expected = std::max ({ expected, r.left[i], r.right[i] });
                ASSERT_EQ (skipping.left[i], expected) << "sample " << i;
                ++compared;
            }
            EXPECT_GT (compared, 3000);
        }
    }
}
