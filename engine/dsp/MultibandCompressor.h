#pragma once

#include "BandGainComputer.h"
#include "CompressorLanes.h"
#include "CompressorReadouts.h"
#include "Crossover.h"

#include <array>
#include <cstddef>

namespace morva::dsp
{

/** The three-band compressor: two Linkwitz-Riley splits into low, mid and high (with a matching
    all-pass on the low band so the three bands sum flat), a gain computer per band, make-up
    gains, and a blend between the compressed and the uncompressed band sum.

    MultibandCompressor<double> is one channel. MultibandCompressor<StereoLanes> is two channels
    side by side in SIMD lanes, still unlinked: each lane splits, detects and compresses its own
    signal; only coefficients and settings are shared. */
template <typename V>
class MultibandCompressor
{
public:
    enum Band
    {
        low = 0,
        mid = 1,
        high = 2,
        numBands = 3
    };

    static constexpr double defaultLowSplit = 88.3;
    static constexpr double defaultHighSplit = 2500.0;

    /** Threshold (dB) and upward threshold (dB) each band starts with; their difference is the
        band's fixed upward offset. */
    static constexpr std::array<double, numBands> defaultThresholdDb { -28.0, -25.0, -30.0 };
    static constexpr std::array<double, numBands> defaultUpwardThresholdDb { -35.0, -36.0, -35.0 };

    /** Stores the rate, designs the default splits, sets the band constants and resets. */
    void prepare (double sampleRate) noexcept;

    /** Clears every crossover and puts each gain computer back to rest with a fresh warm-up. */
    void reset() noexcept;

    /** Sets each band's floor from its threshold and its ceiling from threshold plus offset. */
    void setThresholds (double lowDb, double midDb, double highDb) noexcept;

    /** Splits capped at 0.45 fs; the crossovers are redesigned only when a value changed. */
    void setSplitFrequencies (double lowHz, double highHz) noexcept;

    /** One sample: dry + depth (wet - dry), dry the band sum under the band gains and wet the
        compressed, made-up band sum under the same gains. */
    inline V process (V x, double depth, double gainLow, double gainMid, double gainHigh) noexcept
    {
        const auto a = crossoverA.process (x);
        const auto b = crossoverB.process (a.high);
        const auto c = crossoverC.process (a.low);
        const V lowBand = c.low + c.high;
        const V midBand = b.low;
        const V highBand = b.high;

        magnitude[low] = laneAbs (lowBand);
        magnitude[mid] = laneAbs (midBand);
        magnitude[high] = laneAbs (highBand);

        const V l = lowBand * gainLow;
        const V m = midBand * gainMid;
        const V h = highBand * gainHigh;
        const V dry = l + m + h;
        const V wet = computers[low].process (lowBand) * l * makeUp[low]
                    + computers[mid].process (midBand) * m * makeUp[mid]
                    + computers[high].process (highBand) * h * makeUp[high];
        return dry + depth * (wet - dry);
    }

    /** process() on each of n samples of x (with one lane, only the left channel is read and
        written), with depth and band gains per sample; what the band meters take from them is
        added to meters. Every state sees the same values in the same order as with process();
        two channels run their crossovers' sections and their three gain computers side by side
        in wide lanes. */
    void processBlock (PlanarStereo x, int n, const double* depth, const double* gainLow, const double* gainMid,
                       const double* gainHigh, CompressorMeterSums& meters) noexcept;

    /** Test switch: with it off, stretches at depth 0 compute their gains as any other. */
    void setDepthZeroShortcut (bool on) noexcept { lanes.setDepthZeroShortcut (on); }

    /** Last linear gain of a band's gain computer, per lane (meters). */
    V getBandGain (int band) const noexcept { return computers[(std::size_t) band].gain; }
    /** Magnitude of the band's last sample, per lane (meters). */
    V getBandMagnitude (int band) const noexcept { return magnitude[(std::size_t) band]; }

    double getLowSplit() const noexcept { return lowSplit; }
    double getHighSplit() const noexcept { return highSplit; }
    double getSampleRate() const noexcept { return sampleRate; }
    const BandGainComputer<V>& getComputer (int band) const noexcept { return computers[(std::size_t) band]; }

    /** Zeroes filter state and gate weights that decayed to nothing (called once per block). */
    void clearTinyStates() noexcept;

private:
    static constexpr int chunk = 64;

    /** processBlock() one unit after the other: the crossovers over a stretch, then each gain
        computer over its band, then the mix. For one channel, and for the gain computers'
        warm-up. */
    void processInOrder (PlanarStereo x, int n, const double* depth, const double* gainLow, const double* gainMid,
                         const double* gainHigh, CompressorMeterSums& meters) noexcept;

    Crossover<V> crossoverA; // low split
    Crossover<V> crossoverB; // high split
    Crossover<V> crossoverC; // high split again: the low band's matching all-pass
    double sampleRate = 48000.0;
    double lowSplit = defaultLowSplit, highSplit = defaultHighSplit;
    std::array<BandGainComputer<V>, numBands> computers;
    std::array<double, numBands> makeUp { 1.0, 1.0, 1.0 };
    std::array<V, numBands> magnitude {};
    std::array<double, numBands> upwardOffsetDb {};
    CompressorLanes lanes; // the two-channel loop in wide lanes

    void designSplits() noexcept;
};

extern template class MultibandCompressor<double>;
extern template class MultibandCompressor<StereoLanes>;

} // namespace morva::dsp
