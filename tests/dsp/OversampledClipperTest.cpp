#include "BesselI0.h"
#include "DspMath.h"
#include "OversampledClipper.h"

#include "support/Measures.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

using morva::dsp::besselI0;
using morva::dsp::OversampledClipper;
using namespace morva::test;

namespace
{
constexpr double fs = 48000.0;

/** Left through the clipper, right gets the negated input; returns both. */
std::pair<std::vector<double>, std::vector<double>> clip (OversampledClipper& clipper, const std::vector<double>& x,
                                                           double ceiling, double knee, bool clipping)
{
    std::vector<double> left (x.size()), right (x.size());
    for (size_t i = 0; i < x.size(); ++i)
    {
        double l = x[i], r = -x[i];
        clipper.process (l, r, ceiling, knee, clipping);
        left[i] = l;
        right[i] = r;
    }
    return { left, right };
}
} // namespace

TEST (BesselI0, MatchesTabulatedValues)
{
    // Values from the power series summed in exact rational arithmetic.
    EXPECT_EQ (besselI0 (0.0), 1.0);
    EXPECT_NEAR (besselI0 (1.0), 1.2660658777520084, 1.0e-14);
    EXPECT_NEAR (besselI0 (3.0), 4.8807925858650245, 1.0e-13);
    EXPECT_NEAR (besselI0 (8.0) / 427.5641157218048, 1.0, 1.0e-13);
}

TEST (OversampledClipper, WithoutClippingItDelaysBy32Samples)
{
    OversampledClipper clipper;
    const auto x = makePinkNoise (4800, 3.0, 41); // far over the ceiling: nothing may touch it
    const auto [left, right] = clip (clipper, x, 1.0, 0.85, false);
    for (size_t i = 0; i < x.size(); ++i)
    {
        const double expected = i >= 32 ? x[i - 32] : 0.0;
        ASSERT_EQ (left[i], expected) << i;
        ASSERT_EQ (right[i], -expected) << i;
    }
}

TEST (OversampledClipper, BelowTheKneeItIsTransparent)
{
    OversampledClipper clipper;
    const auto x = makeSine (5000.0, fs, (std::size_t) 4800, 0.6, 0.2); // true peak 0.6, knee at 0.85
    const auto [left, right] = clip (clipper, x, 1.0, 0.85, true);
    for (size_t i = 32; i < x.size(); ++i)
        ASSERT_EQ (left[i], x[i - 32]) << i;
}

TEST (OversampledClipper, ClipsTheSameWhateverTheFrequency)
{
    // A memoryless curve applied to a sine gives a fundamental that depends only on the sine's
    // level, not on its frequency; the oversampled clipper must keep that, which it only does
    // when its correction lines up with the delayed signal. Its samples stay near the ceiling.
    const double amplitude = 1.3, ceiling = 1.0, knee = 0.85;
    struct Case
    {
        double frequency, samplePeakLimit;
    };
    const Case cases[] = { { 1000.0, 1.005 }, { 3000.0, 1.02 }, { 5000.0, 1.02 }, { 9000.0, 1.15 }, { 15000.0, 1.15 } };

    double reference = 0.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.frequency);
        OversampledClipper clipper;
        const auto x = makeSine (c.frequency, fs, (std::size_t) ((int) fs), amplitude, 0.3);
        const auto [left, right] = clip (clipper, x, ceiling, knee, true);

        const double fundamental = goertzelAmplitude (left, c.frequency, fs, 4800, 4800 + 24000);
        EXPECT_LT (fundamental, amplitude * 0.9); // it did clip
        if (morva::dsp::exactlyEqual (reference, 0.0))
            reference = fundamental;
        EXPECT_NEAR (toDb (fundamental / reference), 0.0, 0.02);
        EXPECT_LE (peakMagnitude (left, 4800), c.samplePeakLimit * ceiling);
        EXPECT_NEAR (goertzelAmplitude (right, c.frequency, fs, 4800, 4800 + 24000), fundamental, 1.0e-9);
    }
}

TEST (OversampledClipper, CorrectionsRunOutAfterClippingStops)
{
    // The output lags the interpolation by 16 samples, so when clipping stops, the samples
    // already clipped are still to come out with their corrections; then the plain delay.
    OversampledClipper clipper;
    const auto x = makeSine (2000.0, fs, (std::size_t) 9600, 1.5, 0.0);
    std::vector<double> left (x.size());
    for (size_t i = 0; i < x.size(); ++i)
    {
        double l = x[i], r = x[i];
        clipper.process (l, r, 1.0, 0.85, i < 4800); // clipping switched off halfway
        left[i] = l;
    }
    ASSERT_GT (peakMagnitude (x, 4800 - 32, 4800 - 20), 1.45); // a crest is in there
    EXPECT_LT (peakMagnitude (left, 4800, 4812), 1.02);
    for (size_t i = 4800 + 48; i < x.size(); ++i)
        ASSERT_EQ (left[i], x[i - 32]) << i;
}

namespace
{
/** Material that lingers around and above a knee: pink noise and drum hits with a level that
    sweeps from well under to well over, and a knee that moves sample by sample. */
struct KneeMaterial
{
    std::vector<double> left, right, knee;

    explicit KneeMaterial (int n)
    {
        const auto noise = makePinkNoise (n, 1.0, 61);
        const auto hits = makeDrumHits (n, fs, 1.0, 62);
        for (int i = 0; i < n; ++i)
        {
            const double level = 0.3 + 1.2 * (0.5 - 0.5 * std::cos (twoPi * i / (0.5 * fs)));
            left.push_back (level * noise[(size_t) i]);
            right.push_back (level * (0.5 * noise[(size_t) i] + 0.7 * hits[(size_t) i]));
            knee.push_back (0.6 + 0.35 * (0.5 + 0.5 * std::sin (twoPi * i / 3000.0)));
        }
    }
};

constexpr int flipPeriod = 4500;

std::pair<std::vector<double>, std::vector<double>> clipInBlocks (OversampledClipper& clipper, const KneeMaterial& m,
                                                                   const std::vector<int>& lengths, bool (*clipping) (int))
{
    auto left = m.left, right = m.right;
    const int n = (int) left.size();
    int start = 0;
    for (size_t k = 0; start < n; ++k)
    {
        // Blocks end where the clipping switch flips, so every run sees it flip at one sample.
        const int nextFlip = (start / flipPeriod + 1) * flipPeriod;
        const int count = std::min ({ lengths[k % lengths.size()], n - start, nextFlip - start });
        clipper.processBlock (left.data() + start, right.data() + start, count, 0.95, m.knee.data() + start, clipping (start));
        start += count;
    }
    return { left, right };
}
} // namespace

TEST (OversampledClipper, TheScreenSkipsOnlyWorkThatChangesNothing)
{
    // The screen may only skip an interpolation whose points all stay under the knee: with it
    // and without it, the output is the same to the last bit, through clipping, its run-out and
    // a restart.
    const KneeMaterial m ((int) fs);
    const auto clipping = [] (int start) { return (start / flipPeriod) % 4 != 3; };

    OversampledClipper screened, plain;
    plain.setScreening (false);
    const auto a = clipInBlocks (screened, m, { 64 }, clipping);
    const auto b = clipInBlocks (plain, m, { 64 }, clipping);
    // It did clip, and passed much of the material untouched: the screen had work to skip.
    int corrected = 0;
    for (size_t i = 32; i < m.left.size(); ++i)
        corrected += ! morva::dsp::exactlyEqual (a.first[i], m.left[i - 32]) ? 1 : 0;
    EXPECT_GT (corrected, 1000);
    EXPECT_LT (corrected, (int) m.left.size() / 2);
    EXPECT_EQ (a.first, b.first);
    EXPECT_EQ (a.second, b.second);
}

TEST (OversampledClipper, BlocksClipTheSameAsSingleSamples)
{
    const KneeMaterial m ((int) fs / 2);
    const auto clipping = [] (int start) { return (start / flipPeriod) % 3 != 2; };

    OversampledClipper single, blocks;
    const auto a = clipInBlocks (single, m, { 1 }, clipping);
    const auto b = clipInBlocks (blocks, m, { 1, 31, 32, 33, 63, 64, 65, 200, 7 }, clipping);
    EXPECT_EQ (a.first, b.first);
    EXPECT_EQ (a.second, b.second);
}

TEST (OversampledClipper, EightLanesClipAsTheNarrowerLanes)
{
    // Where the machine has AVX-512, either version may be the one chosen: both must give the
    // same bits, in any blocks.
    const KneeMaterial m ((int) fs / 2);
    const auto clipping = [] (int start) { return (start / flipPeriod) % 3 != 2; };

    OversampledClipper narrow, wide;
    narrow.useEightLanes (false);
    wide.useEightLanes (true);
    const auto a = clipInBlocks (narrow, m, { 64 }, clipping);
    const auto b = clipInBlocks (wide, m, { 1, 31, 33, 64, 200, 7 }, clipping);
    EXPECT_EQ (a.first, b.first);
    EXPECT_EQ (a.second, b.second);
}
