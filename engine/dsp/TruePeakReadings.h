#pragma once

#include "InterSamplePeakDetector.h"
#include "MeterPeakDetector.h"
#include "PairFir.h"
#include "TruePeakDetector.h"
#include "WideLoop.h"

#include <array>

namespace morva::dsp
{

/** Three true-peak readings of one stereo signal, of which it gives the largest per sample: the
    standard's interpolator (TruePeakDetector), the ideal reconstruction (InterSamplePeakDetector)
    and the common meters' interpolator (MeterPeakDetector). Each reads some material higher
    than the others.

    The three filter the same history, so one pass over it feeds all ten of their phases: each
    sample of the history is loaded once for all of them. Every phase adds its products in the
    order its own detector does, so the largest reading is, bit for bit, the largest of the three
    detectors' readings. It never allocates. */
class TruePeakReadings
{
public:
    TruePeakReadings() noexcept;

    /** Chooses the meters' oversampling for sampleRate and clears the history. The first call in
        the process also times the AVX2 and the AVX-512 version of the readings (WideChoice);
        every instance then reads with the faster. */
    void prepare (double sampleRate) noexcept;

    /** Whether the readings take the AVX-512 version; on() forces it where the machine has it
        (the readings are the same bit for bit either way). */
    bool usesEightLanes() const noexcept { return eightLanes; }
    void useEightLanes (bool on) noexcept;

    void reset() noexcept;

    /** For each of the n input pairs, the largest of the three readings over both channels. */
    void processBlock (const double* left, const double* right, int n, double* largest) noexcept;

    /** Takes n pairs into the history without reading them, for stretches whose peaks are known
        to stay low (see readingBound). The state afterwards is what processBlock leaves. */
    void skipBlock (const double* left, const double* right, int n) noexcept;

    /** No reading can exceed the largest magnitude of the last window inputs by more than this. */
    double readingBound() const noexcept;
    static constexpr int window = InterSamplePeakDetector::tapsPerPhase + 1;

private:
    static constexpr int stretch = 64;
    static constexpr int standardTaps = TruePeakDetector::taps;
    static constexpr int crestTaps = InterSamplePeakDetector::tapsPerPhase;
    static constexpr int crestPoints = InterSamplePeakDetector::factor - 1;

    using Pair = double __attribute__ ((vector_size (16))); // left, right

    // The detectors whose readings these are: their coefficients, bounds and oversampling.
    InterSamplePeakDetector crests;
    MeterPeakDetector meter;

    // Every phase newest sample first, spread across vector lanes.
    std::array<SpreadTaps<standardTaps>, TruePeakDetector::phases> standardPhases {};
    std::array<SpreadTaps<crestTaps>, crestPoints> crestPhases {};
    std::array<SpreadTaps<MeterPeakDetector::taps / 2>, 3> meterPhases {};

    PairHistory<crestTaps - 1> history;
    // A stretch's sums of every phase: the reconstruction's three points, the standard's four
    // and the meters' up to three (with room for the filters' last vector).
    alignas (64) std::array<std::array<double, 2 * stretch + 6>, 10> phaseSums {};
    Pair lastPoint {}; // the reconstruction's last point of the previous interval

    bool eightLanes = false;

    void configure (double sampleRate) noexcept;
    static bool eightLanesChosen() noexcept;
    void readBlock (const double* first, int n, double* largest) noexcept;

    BASELINE_VERSION void read (const double* first, int n, double* largest) noexcept;
#if MORVA_HAS_AVX2_VERSION
    AVX2_VERSION void read (const double* first, int n, double* largest) noexcept;
#endif
#if MORVA_HAS_AVX512_VERSION
    AVX512_VERSION void readEight (const double* first, int n, double* largest) noexcept;
#endif
    template <typename E>
    void readWith (const double* first, int n, double* largest) noexcept;
    template <typename E, int MeterPhases, int MeterTaps>
    void readAll (const double* first, int n, double* largest) noexcept;
};

} // namespace morva::dsp
