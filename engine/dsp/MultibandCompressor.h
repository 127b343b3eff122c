#pragma once

#include "BandGainComputer.h"
#include "Crossover.h"

#include <array>
#include <cstddef>
#include <cmath>

namespace morva::dsp
{

/** One channel of the three-band compressor: two Linkwitz-Riley splits into low, mid and high
    (with a matching all-pass on the low band so the three bands sum flat), a gain computer per
    band, make-up gains, and a blend between the compressed and the uncompressed band sum. */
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

    /** One sample: y = dry + depth (wet - dry), with dry the band sum under the band gains and
        wet the compressed, made-up band sum under the same gains. */
    inline double process (double x, double depth, double gainLow, double gainMid, double gainHigh) noexcept
    {
        const auto a = crossoverA.process (x);
        const auto b = crossoverB.process (a.high);
        const auto c = crossoverC.process (a.low);
        const double lowBand = c.low + c.high;
        const double midBand = b.low;
        const double highBand = b.high;

        magnitude[low] = std::abs (lowBand);
        magnitude[mid] = std::abs (midBand);
        magnitude[high] = std::abs (highBand);

        const double l = lowBand * gainLow;
        const double m = midBand * gainMid;
        const double h = highBand * gainHigh;
        const double dry = l + m + h;
        const double wet = computers[low].process (lowBand) * l * makeUp[low]
                         + computers[mid].process (midBand) * m * makeUp[mid]
                         + computers[high].process (highBand) * h * makeUp[high];
        return dry + depth * (wet - dry);
    }

    /** Last linear gain of a band's gain computer (meters). */
    double getBandGain (int band) const noexcept { return computers[(std::size_t) band].gain; }
    /** Magnitude of the band's last sample (meters). */
    double getBandMagnitude (int band) const noexcept { return magnitude[(std::size_t) band]; }

    double getLowSplit() const noexcept { return lowSplit; }
    double getHighSplit() const noexcept { return highSplit; }
    double getSampleRate() const noexcept { return sampleRate; }
    const BandGainComputer& getComputer (int band) const noexcept { return computers[(std::size_t) band]; }

    /** Zeroes filter state and gate weights that decayed to nothing (called once per block). */
    void clearTinyStates() noexcept;

private:
    Crossover crossoverA; // low split
    Crossover crossoverB; // high split
    Crossover crossoverC; // high split again: the low band's matching all-pass
    double sampleRate = 48000.0;
    double lowSplit = defaultLowSplit, highSplit = defaultHighSplit;
    std::array<BandGainComputer, numBands> computers;
    std::array<double, numBands> makeUp { 1.0, 1.0, 1.0 };
    std::array<double, numBands> magnitude {};
    std::array<double, numBands> upwardOffsetDb {};

    void designSplits() noexcept;
};

} // namespace morva::dsp
