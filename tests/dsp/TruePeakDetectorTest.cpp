#include "TruePeakDetector.h"

#include "support/Bs1770TruePeak.h"
#include "support/Libebur128TruePeak.h"
#include "support/Measures.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using morva::dsp::TruePeakDetector;
using namespace morva::test;

namespace
{
/** Sine with half-second raised-cosine ends, so no edge adds a peak of its own. */
std::vector<double> fadedSine (int n, double frequency, double fs, double amplitude, double phase)
{
    auto x = makeSine (frequency, fs, (std::size_t) n, amplitude, phase);
    const int fade = (int) (0.05 * fs);
    for (int i = 0; i < fade; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (3.14159265358979323846 * i / fade);
        x[(size_t) i] *= w;
        x[x.size() - 1 - (size_t) i] *= w;
    }
    return x;
}
} // namespace

TEST (TruePeakMeters, Bs1770MeterAgreesWithLibebur128)
{
    // The two four-times meters of the tests on sines across the band and on pink noise: each
    // within 0.35 dB of the other, and on the sines of the true amplitude.
    constexpr double fs = 48000.0, amplitude = 0.5;
    for (double frequency : { 997.0, 3000.0, 5000.0, 8000.0, 12000.0, 15000.0, 18000.0 })
        for (double phase : { 0.0, 0.3, twoPi / 8.0, 1.1 })
        {
            SCOPED_TRACE (testing::Message() << frequency << " Hz, phase " << phase);
            const auto x = fadedSine ((int) (0.5 * fs), frequency, fs, amplitude, phase);
            const double ours = bs1770TruePeak (x);
            const double theirs = libebur128TruePeak (x, x, fs);
            EXPECT_NEAR (toDb (ours / theirs), 0.0, 0.35);
            EXPECT_NEAR (toDb (ours / amplitude), 0.0, 0.35);
            EXPECT_NEAR (toDb (theirs / amplitude), 0.0, 0.35);
        }

    const auto pink = makePinkNoise ((int) (3 * fs), 0.5, 7);
    EXPECT_NEAR (toDb (bs1770TruePeak (pink) / libebur128TruePeak (pink, pink, fs)), 0.0, 0.35);
}

TEST (TruePeakDetector, ReadsInterSamplePeaksOfSines)
{
    // Each channel on its own: a sine on the left, silence on the right. The largest reading
    // over the steady part is compared with the sine's true amplitude.
    constexpr double fs = 48000.0, amplitude = 0.5;
    struct Case
    {
        double frequency, phase;
    };
    const Case cases[] = { { 12000.0, twoPi / 8.0 }, { 12000.0, 0.0 }, { 997.0, 0.3 }, { 6000.0, 0.4 }, { 16000.0, 0.2 } };

    // fs/4 at 45 degrees: every sample misses the crests by 3 dB.
    ASSERT_NEAR (toDb (peakMagnitude (makeSine (12000.0, fs, (std::size_t) 4800, amplitude, twoPi / 8.0)) / amplitude), -3.01, 0.01);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.frequency << " Hz, phase " << c.phase);
        const auto x = makeSine (c.frequency, fs, (std::size_t) 4800, amplitude, c.phase);

        TruePeakDetector detector;
        double left = 0.0, right = 0.0;
        for (size_t i = 0; i < x.size(); ++i)
        {
            const auto p = detector.process (x[i], 0.0);
            if (i >= 100)
            {
                left = std::max (left, p.left);
                right = std::max (right, p.right);
                EXPECT_GE (p.left, std::fabs (x[i]));
            }
        }
        // The BS.1770 interpolator stays within a few tenths of a dB of the truth.
        EXPECT_NEAR (toDb (left / amplitude), 0.0, 0.6);
        EXPECT_EQ (right, 0.0);
    }
}

TEST (TruePeakDetector, BlocksReadTheSamePeaksAsSingleSamples)
{
    // Runs of every length, across the internal stretch length and its edges, must continue
    // the history exactly as one sample at a time does.
    const int n = 3000;
    const auto left = makePinkNoise (n, 0.9, 51);
    const auto right = makeDrumHits (n, 48000.0, 0.7, 52);

    TruePeakDetector single;
    std::vector<double> expectedL ((size_t) n), expectedR ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        const auto p = single.process (left[(size_t) i], right[(size_t) i]);
        expectedL[(size_t) i] = p.left;
        expectedR[(size_t) i] = p.right;
    }

    TruePeakDetector blocks;
    std::vector<double> gotL ((size_t) n), gotR ((size_t) n);
    const int lengths[] = { 1, 2, 11, 12, 13, 63, 64, 65, 130, 5, 200 };
    int start = 0;
    for (int k = 0; start < n; ++k)
    {
        const int m = std::min (lengths[(std::size_t) k % std::size (lengths)], n - start);
        blocks.processBlock (left.data() + start, right.data() + start, m, gotL.data() + start, gotR.data() + start);
        start += m;
    }

    EXPECT_EQ (gotL, expectedL);
    EXPECT_EQ (gotR, expectedR);
}
