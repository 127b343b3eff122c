#pragma once

#include "PairFir.h"
#include "WideLoop.h"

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
    run side by side in vector lanes, and with AVX2 two samples at a time. It never allocates. */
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

    /** Tap t of phase p (1 .. getFactor() - 1), applied to the sample t steps before the newest;
        phase 0 passes the sample centre() steps back. */
    double newestFirst (int phase, int t) const noexcept { return phases[(std::size_t) (phase - 1)][(std::size_t) t][0]; }
    int centre() const noexcept { return factor > 1 ? (taps - 1) / 2 / factor : 0; }

private:
    static constexpr int maxFactor = 4;
    static constexpr int maxPhaseTaps = taps / 2; // phase 1 at twice the rate
    static constexpr int stretch = 64;

    void design() noexcept;

    int factor = maxFactor;
    int phaseTaps = taps / maxFactor;
    double bound = 1.0;
    // Phases 1 to factor - 1, newest sample first; phase 0 only passes the centre sample.
    std::array<SpreadTaps<maxPhaseTaps>, maxFactor - 1> phases {};
    PairHistory<maxPhaseTaps - 1> history;

    BASELINE_VERSION void read (const double* first, int n, double* peakLeft, double* peakRight) noexcept;
#if MORVA_HAS_AVX2_VERSION
    AVX2_VERSION void read (const double* first, int n, double* peakLeft, double* peakRight) noexcept;
#endif
    template <typename E>
    void readPeaks (const double* first, int n, double* peakLeft, double* peakRight) noexcept;
};

} // namespace morva::dsp
