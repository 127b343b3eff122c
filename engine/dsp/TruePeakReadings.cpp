/*
 * Computes, for every stereo sample pair, the largest of three true-peak readings by running all
 * their polyphase filters over one shared history. The constructor spreads the fixed coefficients
 * across vector lanes once, and configure redoes the meter's phases for each sample rate and then
 * resets. processBlock cuts its input into stretches of at most 64 pairs and appends each stretch
 * to the history. It then reads the stretch through the baseline or AVX2 read, or through
 * readEight. readAll fills phaseSums for a whole stretch before combining them per vector, and
 * carries lastPoint from one stretch to the next.
 */
#include "TruePeakReadings.h"

#include "WideChoice.h"

#include <algorithm>
#include <cstdint>

namespace morva::dsp
{

TruePeakReadings::TruePeakReadings() noexcept
{
    for (int k = 0; k < TruePeakDetector::phases; ++k)
    {
        std::array<double, standardTaps> phase {};
        for (int t = 0; t < standardTaps; ++t)
            phase[(size_t) t] = TruePeakDetector::coefficient (k, t);
        standardPhases[(size_t) k] = spreadTaps (phase);
    }
    // Points 1 to crestPoints are stored from slot 0, so point 1 goes into crestPhases[0].
    for (int j = 1; j <= crestPoints; ++j)
    {
        std::array<double, crestTaps> phase {};
        for (int t = 0; t < crestTaps; ++t)
            phase[(size_t) t] = crests.newestFirst (j, t);
        crestPhases[(size_t) (j - 1)] = spreadTaps (phase);
    }
    // A default rate lets an instance read before prepare is ever called.
    configure (48000.0);
}

void TruePeakReadings::prepare (double sampleRate) noexcept
{
    configure (sampleRate);
    // The choice is made once per process, so each prepare restores it and undoes any earlier
    // useEightLanes call.
    eightLanes = eightLanesChosen();
}

void TruePeakReadings::useEightLanes (bool on) noexcept
{
    // Asking for eight lanes has no effect on a machine without them.
    eightLanes = on && WideChoice::eightLanesAvailable();
}

bool TruePeakReadings::eightLanesChosen() noexcept
{
    // A function-local static is initialised once, even when several threads call this at the same
    // time.
    static const bool chosen = []
    {
        // Loud noise, so that every reading works as it does on limited material.
        TruePeakReadings scratch;
        // This is 128 pairs, so each pass runs two full stretches through processBlock.
        std::array<double, 2 * stretch> left {}, right {}, largest {};
        WideChoice::fillNoise (left.data(), right.data(), left.size());
        return WideChoice::eightLanesFaster ([&] (bool eight)
        {
            scratch.eightLanes = eight;
            for (int pass = 0; pass < 32; ++pass)
                scratch.processBlock (left.data(), right.data(), (int) left.size(), largest.data());
        });
    }();
    return chosen;
}

void TruePeakReadings::configure (double sampleRate) noexcept
{
    meter.prepare (sampleRate);
    // Cleared first so that phases unused at a lower factor stay zero. For example, factor 2 fills
    // only meterPhases[0] with taps/2 entries.
    meterPhases = {};
    const int factor = meter.getFactor();
    for (int p = 1; p < factor; ++p)
        for (int t = 0; t < MeterPeakDetector::taps / factor; ++t)
        {
            const double c = meter.newestFirst (p, t);
            meterPhases[(size_t) (p - 1)][(size_t) t] = { c, c, c, c };
        }
    // Clears history taken at the old rate so it is not read at the new one.
    reset();
}

void TruePeakReadings::reset() noexcept
{
    history.reset();
    lastPoint = Pair {};
}

double TruePeakReadings::readingBound() const noexcept
{
    return std::max ({ TruePeakDetector::readingBound(), crests.readingBound(), meter.readingBound() });
}

void TruePeakReadings::processBlock (const double* left, const double* right, int n, double* largest) noexcept
{
    // For example, n = 150 is read as stretches of 64, 64 and 22 pairs, because phaseSums only
    // holds one stretch.
    for (int start = 0; start < n; start += stretch)
    {
        const int m = std::min (stretch, n - start);
        // The readers also load pairs before first, so the history must keep the earlier taps in
        // front of it.
        const double* first = history.append (left + start, right + start, m);
        readBlock (first, m, largest + start);
    }
}

void TruePeakReadings::readBlock (const double* first, int n, double* largest) noexcept
{
#if MORVA_HAS_AVX512_VERSION
    if (eightLanes)
    {
        readEight (first, n, largest);
        return;
    }
#endif
    read (first, n, largest);
}

void TruePeakReadings::skipBlock (const double* left, const double* right, int n) noexcept
{
    for (int start = 0; start < n; start += stretch)
        history.append (left + start, right + start, std::min (stretch, n - start));
    // With n = 0 the history is unchanged, so lastPoint must stay as it is.
    if (n > 0)
    {
        // The point the next interval starts from, as a reading of the newest sample leaves it.
        double unused = 0.0;
        // Only the side effect on lastPoint is wanted; the reading itself and the phaseSums it
        // overwrites are discarded.
        read (history.newest(), 1, &unused);
    }
}

namespace
{
    /** The pairs of the samples one before those of cur; last holds the samples before cur. */
    template <typename E>
    LANES_INLINE E samplesBefore (E last, E cur) noexcept
    {
        // Two lanes hold one pair, so the previous pair is all of last. Four lanes take last's
        // upper pair and cur's lower pair, and eight lanes take last's top pair and cur's first
        // three pairs.
        if constexpr (LaneTraits<E>::count == 2)
            return last;
        else if constexpr (LaneTraits<E>::count == 4)
            return __builtin_shuffle (last, cur, FourBits { 2, 3, 4, 5 });
        else
            return __builtin_shuffle (last, cur, EightBits { 6, 7, 8, 9, 10, 11, 12, 13 });
    }
}

template <typename E, int MeterPhases, int MeterTaps>
LANES_INLINE void TruePeakReadings::readAll (const double* first, int n, double* largest) noexcept
{
    using Fir = PairFir<E>;
    constexpr int perVector = Fir::samplesPerVector;
    constexpr int lag = InterSamplePeakDetector::lag;
    static_assert (TruePeakDetector::phases == 4 && crestPoints == 3);
    const int meterCentre = meter.centre();

    // The reconstruction's last point of the samples before the vector, in its upper pair.
    E lastPoints {};
    // It goes into the upper pair because samplesBefore shifts that pair in.
    lastPoints[LaneTraits<E>::count - 2] = lastPoint[0];
    lastPoints[LaneTraits<E>::count - 1] = lastPoint[1];

    // Each filter for the whole stretch first, several vectors of samples at a time: a phase's
    // sum is a chain of multiply-adds, and the chains of neighbouring vectors then overlap. The
    // products are added in the same order as ever.
    Fir::template run<crestTaps> (first, n, crestPhases.data(), { phaseSums[0].data(), phaseSums[1].data(), phaseSums[2].data() });
    Fir::template run<standardTaps> (first, n, standardPhases.data(), { phaseSums[3].data(), phaseSums[4].data() });
    Fir::template run<standardTaps> (first, n, standardPhases.data() + 2, { phaseSums[5].data(), phaseSums[6].data() });
    if constexpr (MeterPhases == 3)
        Fir::template run<MeterTaps> (first, n, meterPhases.data(), { phaseSums[7].data(), phaseSums[8].data(), phaseSums[9].data() });
    else if constexpr (MeterPhases == 1)
        Fir::template run<MeterTaps> (first, n, meterPhases.data(), { phaseSums[7].data() });

    // i counts pairs, and each pair takes two doubles, which is why offsets are 2 * i.
    for (int i = 0; i < n; i += perVector)
    {
        const double* const newest = first + 2 * i;
        const auto sumOf = [i] (const auto& row) { return Fir::load (row.data() + 2 * i); };
        std::array<E, crestPoints> points;
        for (std::size_t k = 0; k < points.size(); ++k)
            points[k] = sumOf (phaseSums[k]);

        E standardPeak = laneAbs (Fir::load (newest));
        for (std::size_t k = 0; k < (std::size_t) TruePeakDetector::phases; ++k)
            standardPeak = laneMax (standardPeak, laneAbs (sumOf (phaseSums[3 + k])));

        // These are the values around the interval from the sample lag pairs back to the next one:
        // the point before, the start sample, the three points in between, and the end sample.
        const E g[crestPoints + 3] = { samplesBefore (lastPoints, points[crestPoints - 1]), Fir::load (newest - 2 * lag),
                                       points[0], points[1], points[2], Fir::load (newest - 2 * (lag - 1)) };
        const E crestPeak = InterSamplePeakDetector::crestOf (g);
        // The last point of this vector becomes the point before the next vector.
        lastPoints = points[crestPoints - 1];

        E meterPeak = laneAbs (Fir::load (newest - 2 * meterCentre));
        for (int k = 0; k < MeterPhases; ++k)
            meterPeak = laneMax (meterPeak, laneAbs (sumOf (phaseSums[(size_t) (7 + k)])));

        const E peak = laneMax (laneMax (standardPeak, crestPeak), meterPeak);
        // The last vector may extend past n. With n = 22 and four pairs per vector, i = 20 writes
        // only s = 0 and s = 1.
        for (int s = 0; s < perVector && i + s < n; ++s)
            largest[i + s] = std::max (peak[2 * s], peak[2 * s + 1]);
        if (i + perVector >= n)
        {
            // This is the lane pair of the stretch's last real sample. With n = 22 and i = 20, s =
            // 1.
            const int s = n - 1 - i;
            lastPoint = Pair { lastPoints[2 * s], lastPoints[2 * s + 1] };
        }
    }
}

template <typename E>
LANES_INLINE void TruePeakReadings::readWith (const double* first, int n, double* largest) noexcept
{
    // Factor 4 uses three phases of taps/4, and factor 2 uses one phase of taps/2. Any other
    // factor leaves the meter peak as just the centre sample.
    switch (meter.getFactor())
    {
        case 4: readAll<E, 3, MeterPeakDetector::taps / 4> (first, n, largest); break;
        case 2: readAll<E, 1, MeterPeakDetector::taps / 2> (first, n, largest); break;
        default: readAll<E, 0, 0> (first, n, largest); break;
    }
}

BASELINE_VERSION void TruePeakReadings::read (const double* first, int n, double* largest) noexcept
{
    readWith<StereoLanes> (first, n, largest);
}

#if MORVA_HAS_AVX2_VERSION
AVX2_VERSION void TruePeakReadings::read (const double* first, int n, double* largest) noexcept
{
    readWith<FourLanes> (first, n, largest);
}
#endif

#if MORVA_HAS_AVX512_VERSION
AVX512_VERSION void TruePeakReadings::readEight (const double* first, int n, double* largest) noexcept
{
    readWith<EightLanes> (first, n, largest);
}
#endif

} // namespace morva::dsp
