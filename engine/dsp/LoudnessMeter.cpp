/*
 * Applies the two-section K-weighting to each channel pair, sums the weighted power over 100 ms
 * blocks and, on each block close, pushes the block mean into a 30-slot ring from which momentary
 * (last 4) and short-term (all 30) means are read. Integrated loudness comes from a 0.1 LU
 * histogram of momentary values above the absolute gate instead of a stored list of blocks, so
 * memory stays fixed. Processing copies filter state, sums and fill counts into locals, runs up to
 * three meters in stretches ending at the nearest block end, then writes the state back. Readings
 * are published as atomics on each block close.
 */
#include "LoudnessMeter.h"

#include "Biquad.h"

#include <algorithm>
#include <cmath>

namespace morva::dsp
{

namespace
{
    constexpr double absoluteGateLufs = -70.0;
    constexpr double relativeGateLu = -10.0;
    constexpr double binWidthLu = 0.1;

    // Mean square to loudness with the standard's -0.691 offset: a power of 1 reads -0.691 LUFS.
    double powerToLufs (double p) noexcept { return -0.691 + 10.0 * std::log10 (p); }
}

LoudnessMeter::LoudnessMeter()
{
    for (int i = 0; i < histogramBins; ++i)
    {
        // Bin 0 centres on -69.95 LUFS and the 800 bins reach +10; binPower inverts powerToLufs at
        // each centre.
        const double centre = absoluteGateLufs + binWidthLu * i + 0.5 * binWidthLu;
        binPower[(size_t) i] = std::pow (10.0, (centre + 0.691) / 10.0);
    }

    prepare (48000.0);
}

void LoudnessMeter::prepare (double fs) noexcept
{
    // 4800 samples per block at 48 kHz, 4410 at 44.1 kHz.
    sampleRate = fs > 1000.0 ? fs : 48000.0;
    blockLength = (int32_t) std::lround (0.1 * sampleRate);

    // K-weighting from its analogue prototypes, so every rate gets the same curve.
    Biquad shelf;
    {
        // Each section is a bilinear design prewarped through tan, so the curve stays put as the
        // rate changes.
        const double K = std::tan (5284.078578647628 / sampleRate);
        const double Q = 0.7071752369554196;
        const double Vh = std::pow (10.0, 0.19999219269866736);
        const double Vb = std::pow (Vh, 0.499666774155);
        const double D = 1.0 + K / Q + K * K;
        shelf.b0 = (Vh + Vb * K / Q + K * K) / D;
        shelf.b1 = 2.0 * (K * K - Vh) / D;
        shelf.b2 = (Vh - Vb * K / Q + K * K) / D;
        shelf.a1 = 2.0 * (K * K - 1.0) / D;
        shelf.a2 = (1.0 - K / Q + K * K) / D;
    }

    Biquad highPass;
    {
        const double K = std::tan (119.8061151453059 / sampleRate);
        const double Q = 0.5003270373238773;
        const double D = 1.0 + K / Q + K * K;
        highPass.b0 = 1.0;
        highPass.b1 = -2.0;
        highPass.b2 = 1.0;
        highPass.a1 = 2.0 * (K * K - 1.0) / D;
        highPass.a2 = (1.0 - K / Q + K * K) / D;
    }

    // Both lanes get the same coefficients, so left and right are filtered identically.
    for (auto [lanes, design] : { std::pair { &kWeighting[0], &shelf }, std::pair { &kWeighting[1], &highPass } })
    {
        lanes->b0 = splat<StereoLanes> (design->b0);
        lanes->b1 = splat<StereoLanes> (design->b1);
        lanes->b2 = splat<StereoLanes> (design->b2);
        lanes->a1 = splat<StereoLanes> (design->a1);
        lanes->a2 = splat<StereoLanes> (design->a2);
    }
    reset();
}

void LoudnessMeter::reset() noexcept
{
    // Only filter state is cleared; coefficients stay, so reset needs no redesign.
    for (auto& s : kWeighting)
        s.s1 = s.s2 = StereoLanes {};

    blockFill = 0;
    blockSum = 0.0;
    ring.fill (0.0);
    ringPos = ringCount = 0;
    histogram.fill (0);
    histogramTotal = 0;

    gatedBlocks.store (0, std::memory_order_relaxed);
    momentary.store (silentLufs, std::memory_order_relaxed);
    shortTerm.store (silentLufs, std::memory_order_relaxed);
    integrated.store (silentLufs, std::memory_order_relaxed);
}

void LoudnessMeter::processBlock (const double* a, const double* b, int n) noexcept
{
    const Feed feed { this, a, b };
    run (&feed, 1, n);
}

void LoudnessMeter::processBlocks (const Feed* feeds, int count, int n) noexcept
{
    // Meters go in batches of at most three: seven feeds run as 3, 3 and 1.
    for (int first = 0; first < count; first += maxFeeds)
        run (feeds + first, std::min (maxFeeds, count - first), n);
}

template <int Count, int First>
LANES_INLINE void LoudnessMeter::filter (const Feed* feeds, Filters<Count>& k, Sums<Count>& sum, int i, int end) noexcept
{
    for (; i < end; ++i)
        for (int j = First; j < Count; ++j)
        {
            const auto m = (std::size_t) j;
            // Shelf then high-pass; both channels' squared outputs add with equal weight into the
            // block sum.
            const StereoLanes w = k[m][1].process (k[m][0].process (StereoLanes { feeds[j].a[i], feeds[j].b[i] }));
            sum[m] += w[0] * w[0] + w[1] * w[1];
        }
}

template <int Count>
LANES_INLINE void LoudnessMeter::filterFirstPairWide (const Feed* feeds, Filters<Count>& k, Sums<Count>& sum, int i, int end) noexcept
{
    // The first two meters' sections side by side in four lanes: each lane computes what its
    // meter's own section would, with half the instructions.
    std::array<LaneTdfSection<FourLanes>, 2> pair { joinPairs (k[0][0], k[1][0]), joinPairs (k[0][1], k[1][1]) };

    const Feed &f0 = feeds[0], &f1 = feeds[1];
    for (int t = i; t < end; ++t)
    {
        const FourLanes w = pair[1].process (pair[0].process (FourLanes { f0.a[t], f0.b[t], f1.a[t], f1.b[t] }));
        sum[0] += w[0] * w[0] + w[1] * w[1];
        sum[1] += w[2] * w[2] + w[3] * w[3];
    }
    // Meters from the third on take the plain path over the same range.
    if constexpr (Count > 2)
        filter<Count, 2> (feeds, k, sum, i, end);

    // Lane state is split back into each meter's sections, so later calls on either path continue
    // from it.
    for (std::size_t s = 0; s < 2; ++s)
    {
        k[0][s].s1 = firstPair (pair[s].s1), k[0][s].s2 = firstPair (pair[s].s2);
        k[1][s].s1 = secondPair (pair[s].s1), k[1][s].s2 = secondPair (pair[s].s2);
    }
}

template <int Count, bool Wide>
LANES_INLINE void LoudnessMeter::runTogether (const Feed* feeds, int n) noexcept
{
    // Each meter's filters and block sum in locals, handed back whenever a block closes.
    Filters<Count> k;
    Sums<Count> sum;
    std::array<int32_t, (std::size_t) Count> fill;
    for (int j = 0; j < Count; ++j)
    {
        // Work happens on copies; closeBlock reads and resets the meter's own blockSum and
        // blockFill, so they are handed back before each close and everything is written back at
        // the end.
        k[(std::size_t) j] = feeds[j].meter->kWeighting;
        sum[(std::size_t) j] = feeds[j].meter->blockSum;
        fill[(std::size_t) j] = feeds[j].meter->blockFill;
    }

    // Runs of samples up to the next block end of any meter, with no test inside.
    for (int i = 0; i < n;)
    {
        // Stretch up to the earliest block end: lengths 4800 and 4410 with fills 4700 and 0 and
        // 512 samples give 100. The max with 1 keeps the loop advancing even when a fill has
        // already reached its length.
        int run = n - i;
        for (int j = 0; j < Count; ++j)
            run = std::min (run, feeds[j].meter->blockLength - fill[(std::size_t) j]);
        const int end = i + std::max (run, 1);

        if constexpr (Wide && Count >= 2)
            filterFirstPairWide<Count> (feeds, k, sum, i, end);
        else
            filter<Count, 0> (feeds, k, sum, i, end);
        i = end;

        for (int j = 0; j < Count; ++j)
        {
            const auto m = (std::size_t) j;
            LoudnessMeter& meter = *feeds[j].meter;
            // Every meter advances by the same step; one reaching its length closes now and
            // resumes from the fill and sum that closeBlock left.
            fill[m] += std::max (run, 1);
            if (fill[m] >= meter.blockLength)
            {
                meter.blockSum = sum[m];
                meter.closeBlock();
                sum[m] = meter.blockSum;
                fill[m] = meter.blockFill;
            }
        }
    }

    for (int j = 0; j < Count; ++j)
    {
        feeds[j].meter->kWeighting = k[(std::size_t) j];
        feeds[j].meter->blockSum = sum[(std::size_t) j];
        feeds[j].meter->blockFill = fill[(std::size_t) j];
    }
}

template <bool Wide>
LANES_INLINE void LoudnessMeter::runAny (const Feed* feeds, int count, int n) noexcept
{
    // Any other count does nothing; processBlocks never passes more than three.
    if (count == 3)
        runTogether<3, Wide> (feeds, n);
    else if (count == 2)
        runTogether<2, Wide> (feeds, n);
    else if (count == 1)
        runTogether<1, Wide> (feeds, n);
}

// Only the AVX2 build pairs the first two meters' sections in four lanes.
BASELINE_VERSION void LoudnessMeter::run (const Feed* feeds, int count, int n) noexcept { runAny<false> (feeds, count, n); }
#if MORVA_HAS_AVX2_VERSION
AVX2_VERSION void LoudnessMeter::run (const Feed* feeds, int count, int n) noexcept { runAny<true> (feeds, count, n); }
#endif

double LoudnessMeter::meanOfLastBlocks (int n) const noexcept
{
    // Averages only blocks that exist: after two closed blocks a request for four averages two;
    // ringPos is the next slot, so the newest block is at ringPos - 1, and adding ringSize keeps
    // the modulo non-negative.
    const int count = std::min (n, (int) ringCount);
    if (count <= 0)
        return 0.0;

    double sum = 0.0;
    for (int i = 1; i <= count; ++i)
        sum += ring[(size_t) ((ringPos - i + ringSize) % ringSize)];

    return sum / count;
}

void LoudnessMeter::closeBlock() noexcept
{
    // Stored as mean square per sample.
    ring[(size_t) ringPos] = blockSum / blockLength;
    ringPos = (ringPos + 1) % ringSize;
    ringCount = std::min (ringCount + 1, (int32_t) ringSize);
    blockFill = 0;
    blockSum = 0.0;

    // Four blocks make 400 ms and thirty make 3 s; power not above 1e-12 reads as silentLufs.
    const double p400 = meanOfLastBlocks (4);
    const double p3s = meanOfLastBlocks (ringSize);
    const double m = p400 > 1.0e-12 ? powerToLufs (p400) : (double) silentLufs;
    const double s = p3s > 1.0e-12 ? powerToLufs (p3s) : (double) silentLufs;
    momentary.store ((float) m, std::memory_order_relaxed);
    shortTerm.store ((float) s, std::memory_order_relaxed);

    // Only whole 400 ms measurements above the absolute gate count towards the integrated value.
    if (ringCount > 3 && m > absoluteGateLufs)
    {
        // -23.04 LUFS gives floor(469.6) = bin 469; values at or above +10 LUFS land in the last
        // bin.
        const int bin = std::clamp ((int) std::floor ((m - absoluteGateLufs) * 10.0), 0, histogramBins - 1);
        ++histogram[(size_t) bin];
        ++histogramTotal;
        gatedBlocks.fetch_add (1, std::memory_order_relaxed);
        // Recomputed on every gated block, two passes over the 800 bins each time.
        integrated.store (integrate(), std::memory_order_relaxed);
    }
}

float LoudnessMeter::integrate() const noexcept
{
    if (histogramTotal == 0)
        return silentLufs;

    // First pass: mean power of all gated blocks from their bin centres; the relative gate lies 10
    // LU below that, so blocks all at -20 put it at -30.
    double sum = 0.0;
    for (int i = 0; i < histogramBins; ++i)
        sum += histogram[(size_t) i] * binPower[(size_t) i];

    const double gate = powerToLufs (sum / histogramTotal) + relativeGateLu;

    double gatedSum = 0.0;
    double gatedCount = 0.0;
    for (int i = 0; i < histogramBins; ++i)
    {
        const double centre = absoluteGateLufs + binWidthLu * i + 0.5 * binWidthLu;
        // Gating is decided by bin centre, so a block within 0.1 LU of the gate is kept or dropped
        // by which side its bin centre falls on.
        if (histogram[(size_t) i] != 0 && centre > gate)
        {
            gatedSum += histogram[(size_t) i] * binPower[(size_t) i];
            gatedCount += histogram[(size_t) i];
        }
    }

    if (gatedCount <= 0.0)
        return silentLufs;

    const double mean = gatedSum / gatedCount;
    return mean > 1.0e-12 ? (float) powerToLufs (mean) : silentLufs;
}

} // namespace morva::dsp
