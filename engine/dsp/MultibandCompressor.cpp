/*
 * Splits each sample into low, mid and high bands with three crossovers, runs each band through
 * its own gain computer, and mixes the made-up, gain-reduced bands back with the dry sum by depth.
 * prepare() fixes the per-band timing and make-up constants and then sets the default thresholds,
 * because setThresholds() reads the upward offsets it stores. For one channel, processBlock() runs
 * stretches of 64 in order, whereas for two lanes it runs the gain computers' warm-up in order and
 * hands the rest to the wide-lane loop.
 */
#include "MultibandCompressor.h"

#include "DspMath.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace morva::dsp
{

namespace
{
    // Per-band fixed settings: ratios, attack and release in milliseconds, and make-up as a
    // base-10 exponent.
    struct BandConstants
    {
        double downRatio, upRatio, attackMs, releaseMs, makeUpLog10;
    };

    // Low: about 10:1 above the floor; mid about 7:1; high held flat. All lift 5:1 upward.
    constexpr std::array<BandConstants, 3> bandConstants { {
        { 0.9, 0.8, 2.8, 40.0, 0.815 },
        { 0.857, 0.8, 1.4, 28.0, 0.585 },
        { 1.0, 0.8, 0.7, 15.0, 0.815 },
    } };

    // Passed to every band's gate in dB.
    constexpr double gateThresholdDb = -58.0;
    // Caps both splits at 0.45 of the sample rate, for example 21600 Hz at 48 kHz.
    constexpr double splitCapRatio = 0.45;
}

template <typename V>
void MultibandCompressor<V>::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    lowSplit = defaultLowSplit;
    highSplit = defaultHighSplit;
    designSplits();

    const auto samples = [this] (double ms) { return ms * sampleRate / 1000.0; };
    // One-pole style coefficient 1 / (samples + 1), with at least 5 samples: 0.7 ms at 48 kHz is
    // 33.6 samples, giving 1 / 34.6.
    const auto coef = [&] (double ms) { return 1.0 / (std::max (5.0, samples (ms)) + 1.0); };

    for (std::size_t b = 0; b < numBands; ++b)
    {
        const auto& k = bandConstants[b];
        auto& c = computers[b];
        c.style = (std::int32_t) b;
        c.downRatio = k.downRatio;
        c.upRatio = k.upRatio;
        c.attack = coef (k.attackMs);
        c.release = coef (k.releaseMs);
        c.gateRelease = coef (60.0);
        c.gateSmoothing = coef (30.0);
        // 12 ms is 576 samples at 48 kHz; at least 8 at any rate.
        c.warmupLength = (std::int32_t) std::max (samples (12.0), 8.0);
        c.setGateThreshold (gateThresholdDb);
        // A gain limit of 32 times, about 30.1 dB.
        c.maxGainDb = 20.0 * std::log10 (32.0);
        // 10^0.815 is about 6.53 for low and high, and 10^0.585 is about 3.85 for mid.
        makeUp[b] = std::pow (10.0, k.makeUpLog10);
        // The defaults give offsets of -7, -11 and -5 dB for low, mid and high.
        upwardOffsetDb[b] = defaultUpwardThresholdDb[b] - defaultThresholdDb[b];
    }

    setThresholds (defaultThresholdDb[low], defaultThresholdDb[mid], defaultThresholdDb[high]);
    reset();
}

template <typename V>
void MultibandCompressor<V>::reset() noexcept
{
    crossoverA.reset();
    crossoverB.reset();
    crossoverC.reset();
    for (auto& c : computers)
        c.reset();
    magnitude.fill (splat<V> (0.0));
}

template <typename V>
void MultibandCompressor<V>::setThresholds (double lowDb, double midDb, double highDb) noexcept
{
    const std::array<double, numBands> t { lowDb, midDb, highDb };
    for (std::size_t b = 0; b < numBands; ++b)
    {
        const double f = dbToGain (t[b]);
        const double c = dbToGain (t[b] + upwardOffsetDb[b]);
        // Both values go over as squared linear gains: -28 dB is a gain of about 0.0398, squared
        // about 0.00158.
        computers[b].setThresholds (f * f, c * c);
    }
}

template <typename V>
void MultibandCompressor<V>::setSplitFrequencies (double lowHz, double highHz) noexcept
{
    const double cap = splitCapRatio * sampleRate;
    lowHz = std::min (lowHz, cap);
    highHz = std::min (highHz, cap);
    // The exact comparison redesigns the crossovers only when a split actually moved.
    if (notExactlyEqual (lowHz, lowSplit) || notExactlyEqual (highHz, highSplit))
    {
        lowSplit = lowHz;
        highSplit = highHz;
        designSplits();
    }
}

template <typename V>
void MultibandCompressor<V>::designSplits() noexcept
{
    crossoverA.setFrequency (lowSplit, sampleRate);
    crossoverB.setFrequency (highSplit, sampleRate);
    // The low band goes through the high split as well, so it gets the same phase shift as the mid
    // and high bands.
    crossoverC.setFrequency (highSplit, sampleRate);
}

template <typename V>
void MultibandCompressor<V>::clearTinyStates() noexcept
{
    crossoverA.clearTinyStates();
    crossoverB.clearTinyStates();
    crossoverC.clearTinyStates();
    for (auto& c : computers)
        c.clearTinyStates();
}

template <typename V>
void MultibandCompressor<V>::processInOrder (PlanarStereo x, int n, const double* depth, const double* gainLow, const double* gainMid,
                                             const double* gainHigh, CompressorMeterSums& meters) noexcept
{
    // Holds one stretch of up to 64 band samples and gains per band, on the stack.
    std::array<std::array<V, chunk>, numBands> band, gain;

    for (int start = 0; start < n; start += chunk)
    {
        const int m = n - start < chunk ? n - start : chunk;

        for (int i = 0; i < m; ++i)
        {
            const int s = start + i;
            V input;
            if constexpr (std::is_same_v<V, StereoLanes>)
                input = StereoLanes { x.inLeft[s], x.inRight[s] };
            else
                input = x.inLeft[s];
            const auto a = crossoverA.process (input);
            const auto b = crossoverB.process (a.high);
            const auto c = crossoverC.process (a.low);
            // Summing both outputs of crossoverC gives the low band, all-passed through the high
            // split.
            band[low][(size_t) i] = c.low + c.high;
            band[mid][(size_t) i] = b.low;
            band[high][(size_t) i] = b.high;
        }

        // Each computer only ever sees its own band, so running one band's whole stretch before
        // the next still feeds it the same values in the same order as process().
        for (std::size_t k = 0; k < numBands; ++k)
        {
            auto& computer = computers[k];
            for (int i = 0; i < m; ++i)
                gain[k][(size_t) i] = computer.process (band[k][(size_t) i]);
        }

        for (int i = 0; i < m; ++i)
        {
            const auto j = (size_t) i;
            const int s = start + i;
            const std::array<V, numBands> bands { band[low][j], band[mid][j], band[high][j] };
            const std::array<V, numBands> gains { gain[low][j], gain[mid][j], gain[high][j] };
            const V y = mixBands<V> (bands, gains, depth[s], gainLow[s], gainMid[s], gainHigh[s], makeUp);
            if constexpr (std::is_same_v<V, StereoLanes>)
            {
                x.outLeft[s] = y[0];
                x.outRight[s] = y[1];
            }
            else
            {
                x.outLeft[s] = y;
            }
            meters.add (gains, bands, depth[s]);
        }
        // m is at least 1 here, because the loop runs only while start < n; this leaves the last
        // sample's magnitudes, as process() would.
        const auto j = (size_t) m - 1;
        magnitude = { laneAbs (band[low][j]), laneAbs (band[mid][j]), laneAbs (band[high][j]) };
    }
}

template <typename V>
void MultibandCompressor<V>::processBlock (PlanarStereo x, int n, const double* depth, const double* gainLow, const double* gainMid,
                                           const double* gainHigh, CompressorMeterSums& meters) noexcept
{
    if constexpr (! std::is_same_v<V, StereoLanes>)
    {
        processInOrder (x, n, depth, gainLow, gainMid, gainHigh, meters);
    }
    else
    {
        // The warm-up's jumps run sample by sample, as process() runs them.
        int warm = 0;
        // The longest remaining warm-up of the three computers decides how many leading samples
        // run in order.
        for (const auto& c : computers)
            warm = std::max (warm, (int) c.warmupLeft);
        // With 576 samples of warm-up left and n = 512, all 512 run in order and the function
        // returns before the lane loop.
        const int first = std::min (warm, n);
        if (first > 0)
            processInOrder (x, first, depth, gainLow, gainMid, gainHigh, meters);
        if (first == n)
            return;

        // The lane loop gets the shared crossovers, computers and make-up, with every per-sample
        // array offset past the samples already processed.
        lanes.process ({ crossoverA, crossoverB, crossoverC, computers, makeUp, magnitude }, x.from (first), n - first,
                       { depth + first, gainLow + first, gainMid + first, gainHigh + first }, meters);
    }
}

// Explicit instantiations for one channel and for two channels in lanes.
template class MultibandCompressor<double>;
template class MultibandCompressor<StereoLanes>;

} // namespace morva::dsp
