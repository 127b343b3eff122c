#include "Crossover.h"
#include "MultibandCompressor.h"

#include "support/Measures.h"
#include "support/Fft.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

using namespace morva::dsp;
using namespace morva::test;

namespace
{
    // Worst deviation from 0 dB of the three-band sum (depth 0, unity band gains) between
    // 20 Hz and 20 kHz, read from the FFT of its impulse response.
    double worstSumDeviationDb (double fs, double lowSplit, double highSplit)
    {
        MultibandCompressor<double> c;
        c.prepare (fs);
        c.setSplitFrequencies (lowSplit, highSplit);

        const std::size_t n = fs > 50000.0 ? (1u << 18) : (1u << 17);
        auto x = makeImpulse (n);
        for (auto& v : x)
            v = c.process (v, 0.0, 1.0, 1.0, 1.0);

        const auto mag = magnitudeSpectrum (x);
        double worst = 0.0;
        for (std::size_t k = 1; k < mag.size(); ++k)
        {
            const double f = (double) k * fs / (double) n;
            if (f >= 20.0 && f <= 20000.0)
                worst = std::fmax (worst, std::abs (toDb (mag[k])));
        }
        return worst;
    }
}

TEST (Crossover, ThreeBandSumIsFlatWithinOneHundredthDbAcrossTheAudioBand)
{
    struct Case { double fs, lowSplit, highSplit; };
    const Case cases[] = {
        { 44100.0, 88.3, 2500.0 },
        { 48000.0, 88.3, 2500.0 },
        { 96000.0, 88.3, 2500.0 },
        { 44100.0, 30.0, 650.0 },
        { 48000.0, 450.0, 16000.0 },
        { 96000.0, 30.0, 16000.0 },
        { 44100.0, 450.0, 16000.0 }, // high split capped at 0.45 fs
    };

    for (const auto& c : cases)
        EXPECT_LT (worstSumDeviationDb (c.fs, c.lowSplit, c.highSplit), 0.01)
            << "fs " << c.fs << " splits " << c.lowSplit << " / " << c.highSplit;
}

TEST (Crossover, EachPartIsSixDbDownAtTheSplitAndThePartsSumToUnity)
{
    // Fourth-order Linkwitz-Riley: both parts at -6.02 dB (half amplitude) at the split, in
    // phase, so they add to the input's level there.
    const double fs = 48000.0;
    for (double split : { 90.0, 1000.0, 2500.0, 12000.0 })
    {
        Crossover<double> x;
        x.setFrequency (split, fs);
        const std::size_t n = 96000;
        const auto in = makeSine (split, fs, n);
        std::vector<double> lo (n), hi (n), sum (n);
        for (std::size_t i = 0; i < n; ++i)
        {
            const auto o = x.process (in[i]);
            lo[i] = o.low;
            hi[i] = o.high;
            sum[i] = o.low + o.high;
        }
        // The last second: a whole number of cycles of each split.
        const std::size_t start = 48000, count = 48000;
        EXPECT_NEAR (toDb (goertzelAmplitude (lo, split, fs, start, start + count)), -6.0206, 0.01) << split;
        EXPECT_NEAR (toDb (goertzelAmplitude (hi, split, fs, start, start + count)), -6.0206, 0.01) << split;
        EXPECT_NEAR (toDb (goertzelAmplitude (sum, split, fs, start, start + count)), 0.0, 0.01) << split;
    }
}
