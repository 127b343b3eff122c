#pragma once

#include "BandGainLanes.h"
#include "BandSplitLanes.h"
#include "CompressorReadouts.h"
#include "WideLoop.h"

#include <array>

namespace morva::dsp
{

/** A block of two channels side by side in memory: each channel's input and where its output
    goes. With one channel, the right input is the left one. */
struct PlanarStereo
{
    const double* inLeft;
    const double* inRight;
    double* outLeft;
    double* outRight;

    LANES_INLINE PlanarStereo from (int offset) const noexcept
    {
        return { inLeft + offset, inRight + offset, outLeft + offset, outRight + offset };
    }
};

/** The two-channel compressor's sample loop with its crossovers' sections and its three gain
    computers in wide lanes (BandSplitLanes, BandGainLanes): the same arithmetic per channel,
    more of it per instruction. The units stay where they live; each call takes their states and
    hands them back. */
class CompressorLanes
{
public:
    struct Units
    {
        Crossover<StereoLanes>& a;
        Crossover<StereoLanes>& b;
        Crossover<StereoLanes>& c;
        std::array<BandGainComputer<StereoLanes>, 3>& computers;
        const std::array<double, 3>& makeUp;
        std::array<StereoLanes, 3>& magnitude; // of the last sample's bands
    };

    /** Depth and band gains, one value per sample. */
    struct Ramps
    {
        const double* depth;
        const double* gainLow;
        const double* gainMid;
        const double* gainHigh;
    };

    /** n samples of a block, what the band meters take from them added to meters; every gain
        computer past its warm-up. */
    void process (Units units, PlanarStereo x, int n, Ramps ramps, CompressorMeterSums& meters) noexcept;

    /** Stretches mixed at depth 0 throughout run the gain computers' states on without their
        gains, with the same output and states (on by default; tests turn it off to compare). */
    void setDepthZeroShortcut (bool on) noexcept { depthZeroShortcut = on; }

private:
    bool depthZeroShortcut = true;
    template <typename E>
    struct Work
    {
        BandSplitLanes<E> split;
        BandGainLanes<E> gains;
        alignas (64) std::array<typename BandGainLanes<E>::Sample, BandGainLanes<E>::maxLength> bands {}, gains8 {};
    };

    Work<StereoLanes> narrow;
    Work<FourLanes> wide;
    BASELINE_VERSION void run (Units units, PlanarStereo x, int n, Ramps ramps, CompressorMeterSums& meters) noexcept;
#if MORVA_HAS_AVX2_VERSION
    AVX2_VERSION void run (Units units, PlanarStereo x, int n, Ramps ramps, CompressorMeterSums& meters) noexcept;
#endif
};

} // namespace morva::dsp
