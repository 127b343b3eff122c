#pragma once

#include <array>
#include <cstddef>

namespace morva::dsp
{

/** Reads the true peak of a stereo signal the way common loudness meters do: they oversample
    four times below 96 kHz and twice below 192 kHz (at 192 kHz and above they read the samples)
    through a 49-tap Hann-windowed sinc. Such a short filter reads some material up to 0.25 dB
    above the peak of the ideal reconstruction; a ceiling that must hold on those meters has to
    follow what they read, not only what a converter makes.

    For each input pair it returns, per channel, the largest magnitude among the points the meter
    interpolates around the input six (or twelve, at twice the rate) samples back. Both channels
    run side by side in vector lanes. It never allocates. */
class MeterPeakDetector
{
public:
    static constexpr int taps = 49;

    MeterPeakDetector() noexcept;

    /** Chooses the oversampling of a meter at sampleRate and clears the history. */
    void prepare (double sampleRate) noexcept;

    void reset() noexcept;

    void processBlock (const double* left, const double* right, int n, double* peakLeft, double* peakRight) noexcept;

    /** Takes n pairs into the history without reading them, for stretches whose peaks are known
        to stay low (see readingBound). */
    void skipBlock (const double* left, const double* right, int n) noexcept;

    /** No reading can exceed the largest magnitude of the last window inputs by more than this. */
    double readingBound() const noexcept { return bound; }
    static constexpr int window = taps / 2 + 1;

    int getFactor() const noexcept { return factor; }

private:
    using Pair = double __attribute__ ((vector_size (16))); // left, right

    static constexpr int maxFactor = 4;
    static constexpr int maxPhaseTaps = taps / 2; // phase 1 at twice the rate
    static constexpr int historyLength = 256;
    static constexpr int older = maxPhaseTaps - 1;

    void design() noexcept;
    const Pair* store (Pair x) noexcept;

    int factor = maxFactor;
    int phaseTaps = taps / maxFactor;
    double bound = 1.0;
    // Phases 1 to factor - 1; phase 0 only passes the centre sample.
    std::array<std::array<Pair, maxPhaseTaps>, maxFactor - 1> phases {};
    alignas (16) std::array<Pair, historyLength> history {};
    int fill = older;
};

} // namespace morva::dsp
