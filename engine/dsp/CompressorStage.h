#pragma once

#include "LinearSmoother.h"
#include "MultibandCompressor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <functional>
#include <cstdint>

namespace morva::dsp
{

/** What the compressor reads once per block: the parameter values as they stand, and the
    AUTO DUZUR targets, which replace depth, band gains and splits while AUTO DUZUR is on.
    Band arrays are ordered low, mid, high. */
struct CompressorSettings
{
    bool on = true;                                  // comp_on
    double depthPercent = 0.0;                       // depth, 0..100
    std::array<double, 3> thresholdDb { -28.0, -25.0, -30.0 }; // thresh_l, thresh_m, thresh_h
    std::array<double, 3> gainDb { 0.0, 0.0, 0.0 };  // gain_l, gain_m, gain_h
    std::array<bool, 3> mute { false, false, false };  // mute_l, mute_m, mute_h
    double splitLowHz = 88.3;                        // xover_lo
    double splitHighHz = 2500.0;                     // xover_hi

    bool autoDuzur = false;                          // ul_auto
    double duzurDepth = 0.3;                         // duzurDepthTarget, 0..1
    std::array<double, 3> duzurGainDb { 0.0, 0.0, 0.0 }; // duzurGainTargetL, M, H
    double duzurSplitLowHz = 88.3;                   // duzurXoverTargetLo
    double duzurSplitHighHz = 2500.0;                // duzurXoverTargetHi
};

/** The three-band compressor of both channels with the control state they share: the depth and
    band-gain ramps (30 ms), the gliding split frequencies and the on/off blend. The channels run
    side by side in SIMD lanes but are not linked: each detects and compresses its own bands.

    Call prepare() outside the audio thread, updateBlock() once before each block, process() once
    per sample frame, reset() when the rack restarts after a pause, startAt() in the first block
    of audio that starts afresh. */
class CompressorStage
{
public:
    using Compressor = MultibandCompressor<StereoLanes>;

    static constexpr int maxChannels = 2;
    static constexpr double rampSeconds = 0.03;
    static constexpr double depthCurve = 3.8969;
    static constexpr double blendSeconds = 0.01;
    static constexpr double activeBlend = 0.0001;

    /** Prepares both channels and snaps every ramp, glide and the blend to the settings. */
    void prepare (double sampleRate, const CompressorSettings& settings) noexcept;

    /** Both channels' crossovers cleared and gain computers back to rest (with a new warm-up).
        The ramps, splits and blend keep their values. */
    void reset() noexcept;

    /** Per-block control: thresholds, depth target, split glide, band-gain targets, blend target. */
    void updateBlock (const CompressorSettings& settings) noexcept;

    /** Every ramp, glide and the blend on the settings at once, with no glide from where they
        stood: audio that starts afresh starts at the levels set for it. */
    void startAt (const CompressorSettings& settings) noexcept;

    /** One sample frame. Advances the ramps and the blend once, then compresses the first
        numChannels of (left, right) in place. Returns false when the unit is faded out (blend at
        or below 0.0001): the samples then pass unchanged and no channel state moves. */
    inline bool process (double& left, double& right, int numChannels) noexcept
    {
        const double depth = depthSmoother.next();
        const double gl = gainSmoothers[Compressor::low].next();
        const double gm = gainSmoothers[Compressor::mid].next();
        const double gh = gainSmoothers[Compressor::high].next();

        blend += (blendTarget - blend) * blendCoefficient;
        if (! (blend > activeBlend))
            return false;

        // One channel: the right lane just shadows the left and is discarded.
        const StereoLanes x { left, numChannels > 1 ? right : left };
        const StereoLanes y = x + blend * (compressor.process (x, depth, gl, gm, gh) - x);
        left = y[0];
        if (numChannels > 1)
            right = y[1];
        return true;
    }

    /** process() on each sample frame of a block; what the band meters take from the frames
        that process() would have reported as processed is added to meters, in order. */
    void processBlock (double* left, double* right, int n, int numChannels, CompressorMeterSums& meters) noexcept
    {
        for (int start = 0; start < n; start += chunk)
        {
            const int m = n - start < chunk ? n - start : chunk;

            fillRamps (m);

            // Runs of frames with the blend above its floor go through the compressor together.
            int i = 0;
            while (i < m)
            {
                if (! (blendRun[(std::size_t) i] > activeBlend))
                {
                    ++i;
                    continue;
                }
                int end = restLength >= m ? m : i + 1; // at rest every frame is alike
                while (end < m && blendRun[(std::size_t) end] > activeBlend)
                    ++end;

                double* const l = left + start;
                double* const r = numChannels > 1 ? right + start : l;
                compressor.processBlock ({ l + i, r + i, wetLeft.data() + i, wetRight.data() + i }, end - i, depthRun.data() + i,
                                         lowRun.data() + i, midRun.data() + i, highRun.data() + i, meters);
                blendInto (l, wetLeft.data(), i, end);
                if (numChannels > 1)
                    blendInto (r, wetRight.data(), i, end);
                i = end;
            }
        }
    }

    /** Meter readouts of the last processed sample, per channel (0 left, 1 right) and band
        (0 low, 1 mid, 2 high): the gain computer's linear gain and the band sample's magnitude. */
    double getBandGain (int channel, int band) const noexcept { return lane (compressor.getBandGain (band), channel); }
    double getBandMagnitude (int channel, int band) const noexcept { return lane (compressor.getBandMagnitude (band), channel); }

    /** Split frequencies the crossovers are designed at (after the 0.45 fs cap). */
    double getLowSplit() const noexcept { return compressor.getLowSplit(); }
    double getHighSplit() const noexcept { return compressor.getHighSplit(); }

    const Compressor& getCompressor() const noexcept { return compressor; }

    /** Test switch: with it off, stretches at depth 0 compute their gains as any other. */
    void setDepthZeroShortcut (bool on) noexcept { compressor.setDepthZeroShortcut (on); }

    /** Current smoothed depth (after the curve), as the meters scale by it. */
    double getDepth() const noexcept { return depthSmoother.getCurrent(); }
    double getBandGainFactor (int band) const noexcept { return gainSmoothers[(std::size_t) band].getCurrent(); }
    double getBlend() const noexcept { return blend; }
    bool isActive() const noexcept { return blend > activeBlend; }
    double getSmoothedLowSplit() const noexcept { return smoothedLowSplit; }
    double getSmoothedHighSplit() const noexcept { return smoothedHighSplit; }

private:
    Compressor compressor; // both channels, one per lane
    LinearSmoother depthSmoother;
    std::array<LinearSmoother, 3> gainSmoothers;
    double smoothedLowSplit = Compressor::defaultLowSplit;
    double smoothedHighSplit = Compressor::defaultHighSplit;
    double blend = 1.0, blendTarget = 1.0, blendCoefficient = 1.0;
    double sampleRate = 48000.0;

    // processBlock()'s working values for one stretch of frames.
    static constexpr int chunk = 256; // long runs: the lanes take and hand back their states once a run
    alignas (16) std::array<double, chunk> depthRun {}, lowRun {}, midRun {}, highRun {}, blendRun {};
    alignas (16) std::array<double, chunk> wetLeft {}, wetRight {};
    int restLength = 0; // leading frames of the five runs above that hold one value each

    struct Targets
    {
        float depth;
        std::array<float, 3> gain;
        double splitLow, splitHigh;
    };

    static Targets targetsFor (const CompressorSettings& settings) noexcept;

    /** The ramps' and the blend's values for the next m frames: they move on every frame,
        processed or not. */
    void fillRamps (int m) noexcept
    {
        // At rest every frame takes the same values: a ramp past its end returns its target, and
        // a blend on its target adds exactly nothing. Usually the runs hold them already.
        if (! depthSmoother.isSmoothing() && ! gainSmoothers[Compressor::low].isSmoothing()
            && ! gainSmoothers[Compressor::mid].isSmoothing() && ! gainSmoothers[Compressor::high].isSmoothing()
            && std::equal_to<double>() (blend, blendTarget))
        {
            const double depth = depthSmoother.getTarget(), low = gainSmoothers[Compressor::low].getTarget(),
                         mid = gainSmoothers[Compressor::mid].getTarget(), high = gainSmoothers[Compressor::high].getTarget();
            const auto same = [] (double a, double b) { return std::bit_cast<std::uint64_t> (a) == std::bit_cast<std::uint64_t> (b); };
            if (restLength >= m && same (depthRun[0], depth) && same (lowRun[0], low) && same (midRun[0], mid)
                && same (highRun[0], high) && same (blendRun[0], blend))
                return;

            const auto count = (std::size_t) m;
            std::fill_n (depthRun.begin(), count, depth);
            std::fill_n (lowRun.begin(), count, low);
            std::fill_n (midRun.begin(), count, mid);
            std::fill_n (highRun.begin(), count, high);
            std::fill_n (blendRun.begin(), count, blend);
            restLength = m;
            return;
        }

        restLength = 0;
        for (int i = 0; i < m; ++i)
        {
            const auto j = (std::size_t) i;
            depthRun[j] = depthSmoother.next();
            lowRun[j] = gainSmoothers[Compressor::low].next();
            midRun[j] = gainSmoothers[Compressor::mid].next();
            highRun[j] = gainSmoothers[Compressor::high].next();
            blend += (blendTarget - blend) * blendCoefficient;
            blendRun[j] = blend;
        }
    }
    void applySplits() noexcept;

    /** x + blend (wet - x) over frames [from, to) of a stretch. */
    void blendInto (double* x, const double* wet, int from, int to) const noexcept
    {
        for (int k = from; k < to; ++k)
            x[k] = x[k] + blendRun[(std::size_t) k] * (wet[k] - x[k]);
    }
};

} // namespace morva::dsp
