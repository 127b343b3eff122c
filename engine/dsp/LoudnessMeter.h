#pragma once

#include "LaneBiquad.h"
#include "Lanes.h"
#include "WideLoop.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace morva::dsp
{

/** Loudness after ITU-R BS.1770-4 / EBU R128 for a pair of channels: momentary (400 ms),
    short-term (3 s) and gated integrated loudness, all in LUFS and -100 while there is nothing
    to show. The audio thread feeds it sample by sample or in blocks, the two channels side by
    side in vector lanes; the three readings and the gated block count are atomics that any
    thread may read. */
class LoudnessMeter
{
public:
    static constexpr float silentLufs = -100.0f;

    LoudnessMeter();

    /** Designs the K-weighting for fs (taken as 48 kHz when not above 1 kHz) and resets. */
    void prepare (double fs) noexcept;

    /** Clears filters, the open block, the block ring and the histogram; readings to -100. */
    void reset() noexcept;

    /** One sample of both channels (the right one 0 for a single channel). */
    void process (double a, double b) noexcept { processBlock (&a, &b, 1); }

    /** process() on each of n samples of the two channels. */
    void processBlock (const double* a, const double* b, int n) noexcept;

    /** One meter and the block of its two channels. */
    struct Feed
    {
        LoudnessMeter* meter;
        const double* a;
        const double* b;
    };

    /** processBlock() for up to three meters at once, n samples each: every meter computes what
        it would alone, but their filters' chains run side by side instead of one after the other. */
    static void processBlocks (const Feed* feeds, int count, int n) noexcept;

    /** Mean power of the last min (n, ring count) closed 100 ms blocks, 0 when none. */
    double meanOfLastBlocks (int n) const noexcept;

    float getMomentary() const noexcept { return momentary.load (std::memory_order_relaxed); }
    float getShortTerm() const noexcept { return shortTerm.load (std::memory_order_relaxed); }
    float getIntegrated() const noexcept { return integrated.load (std::memory_order_relaxed); }
    int32_t getGatedBlocks() const noexcept { return gatedBlocks.load (std::memory_order_relaxed); }

    double getSampleRate() const noexcept { return sampleRate; }
    int32_t getBlockLength() const noexcept { return blockLength; }

private:
    /** One K-weighting section of both channels. */
    using Section = LaneTdfSection<StereoLanes>;

    static constexpr int ringSize = 30;
    static constexpr int histogramBins = 800;

    void closeBlock() noexcept;
    float integrate() const noexcept;

    std::atomic<float> momentary { silentLufs }, shortTerm { silentLufs }, integrated { silentLufs };
    std::atomic<int32_t> gatedBlocks { 0 };

    static constexpr int maxFeeds = 3;
    BASELINE_VERSION static void run (const Feed* feeds, int count, int n) noexcept;
#if MORVA_HAS_AVX2_VERSION
    AVX2_VERSION static void run (const Feed* feeds, int count, int n) noexcept;
#endif
    template <int Count>
    using Filters = std::array<std::array<Section, 2>, (std::size_t) Count>;
    template <int Count>
    using Sums = std::array<double, (std::size_t) Count>;
    template <int Count, int First>
    LANES_INLINE static void filter (const Feed* feeds, Filters<Count>& k, Sums<Count>& sum, int i, int end) noexcept;
    template <int Count>
    LANES_INLINE static void filterFirstPairWide (const Feed* feeds, Filters<Count>& k, Sums<Count>& sum, int i, int end) noexcept;
    template <int Count, bool Wide>
    LANES_INLINE static void runTogether (const Feed* feeds, int n) noexcept;
    template <bool Wide>
    LANES_INLINE static void runAny (const Feed* feeds, int count, int n) noexcept;

    // Shelf, then high-pass, both channels in lanes.
    std::array<Section, 2> kWeighting {};
    double sampleRate = 48000.0;
    int32_t blockLength = 4800;
    int32_t blockFill = 0;
    double blockSum = 0.0;

    std::array<double, ringSize> ring {};
    int32_t ringPos = 0, ringCount = 0;

    std::array<uint32_t, histogramBins> histogram {};
    uint32_t histogramTotal = 0;

    // Power of each histogram bin's centre loudness, so the gating needs no per-bin power.
    std::array<double, histogramBins> binPower {};
};

} // namespace morva::dsp
