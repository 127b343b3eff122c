#pragma once

#include "PairFir.h"
#include "WideLoop.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace morva::dsp
{

/** Stereo soft clipper that works on the four-times oversampled signal: it interpolates each
    input, shapes the interpolated points above the knee towards the ceiling with a tanh curve,
    and adds the band-limited difference back to the input delayed by 32 samples, so inter-sample
    peaks are clipped without the aliasing of a clipper at the base rate. The two channels are
    independent; they run side by side in vector lanes, and the filters take many samples at a
    time (two a vector in the AVX2 version). It never allocates. */
class OversampledClipper
{
public:
    static constexpr int taps = 129;
    static constexpr int factor = 4;
    static constexpr int delaySamples = 32;

    OversampledClipper() noexcept;

    /** Clears both channels' histories, corrections and delays. */
    void reset() noexcept;

    /** One stereo sample in place. With clipping off the input only goes through the delay,
        apart from corrections still sounding from when it was on. */
    void process (double& left, double& right, double ceiling, double knee, bool clipping) noexcept;

    /** process() on each of n stereo samples in place, knee[i] the knee of sample i. */
    void processBlock (double* left, double* right, int n, double ceiling, const double* knee, bool clipping) noexcept;

    /** Whether the interpolation is skipped over stretches where the input's peak proves that no
        point can reach the knee (on by default; off interpolates every stretch while clipping).
        The output is the same either way. */
    void setScreening (bool on) noexcept { screening = on; }

    /** Whether the interpolation takes the AVX-512 version: the first clipper of the process
        times it against the AVX2 version (WideChoice), and every one then takes the faster.
        on() forces it where the machine has it (the output is the same bit for bit). */
    bool usesEightLanes() const noexcept { return eightLanes; }
    void useEightLanes (bool on) noexcept;

    /** Tap t of the interpolation and decimation low-pass. */
    double coefficient (int t) const noexcept { return h[(size_t) t]; }

private:
    static constexpr int centre = (taps - 1) / 2;
    static constexpr int phaseTaps = 32; // non-zero taps of phases 1 to 3
    static constexpr int stretch = 64;

    /** One stretch of at most `stretch` samples. */
    BASELINE_VERSION void processStretch (double* left, double* right, int n, double ceiling, const double* knee, bool clipping) noexcept;
#if MORVA_HAS_AVX2_VERSION
    AVX2_VERSION void processStretch (double* left, double* right, int n, double ceiling, const double* knee, bool clipping) noexcept;
#endif
    template <typename E>
    void runStretch (double* left, double* right, int n, double ceiling, const double* knee, bool clipping) noexcept;
    /** Steps of a stretch: the peak screen, the corrections, and their band-limited sum. */
    template <typename E>
    bool screenStretch (const double* first, int n, double ceiling, const double* knee) const noexcept;
    void passUncorrected (const double* first, double* left, double* right, int n, bool clipping) noexcept;
    /** Whether any sample of the stretch hears a correction. */
    template <typename E>
    bool correct (const double* first, int n, double ceiling, const double* knee, bool clipping, bool interpolating) noexcept;
    /** The corrections of the points of each sample of the stretch (the others stay zero);
        marks the samples with one. */
    template <typename E>
    void shapePoints (const double* first, int n, double ceiling, const double* knee, bool* any) noexcept;
    void shapeSample (int i, const double* centrePoints, double ceiling, double knee, bool* any) noexcept;

    struct Unchosen {};
    explicit OversampledClipper (Unchosen) noexcept;
    static bool eightLanesChosen() noexcept;
    bool eightLanes = false;
#if MORVA_HAS_AVX512_VERSION
    AVX512_VERSION void interpolateEight (const double* first, int n) noexcept;
#endif

    BASELINE_VERSION void interpolate (const double* first, int n) noexcept;
    BASELINE_VERSION void decimate (int n) noexcept;
#if MORVA_HAS_AVX2_VERSION
    AVX2_VERSION void interpolate (const double* first, int n) noexcept;
    AVX2_VERSION void decimate (int n) noexcept;
#endif
    template <typename E>
    void interpolateWith (const double* first, int n) noexcept;
    template <typename E>
    void decimateWith (int n) noexcept;
    /** Drops the listed corrections that the stretch's decimation no longer reaches. */
    void forgetCorrections() noexcept;
    /** Phase j of the decimation from the listed corrections alone. */
    template <typename E>
    void filterCorrections (int j, int n) noexcept;

    std::array<double, taps> h {};
    // Phases 1 to 3 of h, newest sample first: phase j's tap i is h[j + 4 i]. Every fourth tap of
    // h (phase 0) is zero apart from the centre, so phase 0 is the centre tap alone.
    std::array<SpreadTaps<phaseTaps>, factor - 1> phases {};
    // The same, a tap and the next in each half: the lanes of two neighbouring samples' pairs.
    std::array<SpreadTaps<phaseTaps>, factor - 1> pairPhases {};
    double interpolationBound = 1.0;
    bool screening = true;

    PairHistory<delaySamples> history; // also the delay: the input 32 samples back
    // The corrections of each of the four points of a sample, one history per point: the
    // decimating filter reads the 32 samples before the current one (and the centre's point of
    // the 16th), which its histories keep before each stretch.
    std::array<PairHistory<phaseTaps>, factor> corrections;
    int runOut = 0;
    int sinceCorrection = phaseTaps + 1; // samples since the last one with a non-zero correction

    // A stretch's working values.
    // The interpolated points 1 to 3 of each sample, a quarter of their size (the shaping scales them).
    // Room past the stretch for the filters' last vector (three samples when it holds four).
    alignas (64) std::array<std::array<double, 2 * stretch + 6>, factor> points {};
    alignas (64) std::array<std::array<double, 2 * stretch + 6>, factor> pointCorrections {};
    alignas (64) std::array<std::array<double, 2 * stretch + 6>, factor> sums {};
    std::array<bool, stretch> sounding {};
    // The non-zero corrections of points 1 to 3 of each channel within the decimation's reach,
    // oldest first (list 2 (j - 1) + ch holds point 4 - j, which phase j filters).
    struct Corrected
    {
        std::int64_t sample;
        double value;
    };
    std::array<std::array<Corrected, stretch + phaseTaps>, 2 * (factor - 1)> corrected {};
    std::array<int, 2 * (factor - 1)> correctedCount {};
    std::int64_t position = 0; // the stretch's first sample, counted from the reset
};

} // namespace morva::dsp
