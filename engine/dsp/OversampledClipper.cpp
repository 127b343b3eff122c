#include "OversampledClipper.h"

#include "BesselI0.h"
#include "Biquad.h"
#include "DspMath.h"
#include "WideChoice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace morva::dsp
{

OversampledClipper::OversampledClipper() noexcept : OversampledClipper (Unchosen {})
{
    eightLanes = eightLanesChosen();
}

void OversampledClipper::useEightLanes (bool on) noexcept
{
    eightLanes = on && WideChoice::eightLanesAvailable();
}

bool OversampledClipper::eightLanesChosen() noexcept
{
    static const bool chosen = []
    {
        // The interpolation of a stretch of noise, the part that has the two versions.
        OversampledClipper scratch { Unchosen {} };
        std::array<double, stretch> left {}, right {};
        WideChoice::fillNoise (left.data(), right.data(), left.size());
        const double* first = scratch.history.append (left.data(), right.data(), stretch);
        return WideChoice::eightLanesFaster ([&] ([[maybe_unused]] bool eight)
        {
            for (int pass = 0; pass < 64; ++pass)
            {
#if MORVA_HAS_AVX512_VERSION
                if (eight)
                    scratch.interpolateEight (first, stretch);
                else
#endif
                    scratch.interpolate (first, stretch);
            }
        });
    }();
    return chosen;
}

OversampledClipper::OversampledClipper (Unchosen) noexcept
{
    // Kaiser-windowed sinc with its cut-off at the base rate's Nyquist frequency.
    constexpr double beta = 8.0;
    const double windowNorm = besselI0 (beta);
    double sum = 0.0;
    for (int n = 0; n < taps; ++n)
    {
        const int m = n - centre;
        // Every fourth tap falls on a zero of the sinc; keep those exactly zero.
        const double sinc = m == 0 ? 0.25 : (m % factor == 0 ? 0.0 : std::sin (pi * m / 4.0) / (pi * m));
        const double r = (double) m / (double) centre;
        const double w = besselI0 (beta * std::sqrt (1.0 - r * r)) / windowNorm;
        h[(size_t) n] = sinc * w;
        sum += h[(size_t) n];
    }
    for (auto& v : h)
        v /= sum;

    for (int j = 1; j < factor; ++j)
    {
        std::array<double, phaseTaps> phase {};
        for (int i = 0; i < phaseTaps; ++i)
            phase[(size_t) i] = h[(size_t) (j + factor * i)];
        phases[(size_t) (j - 1)] = spreadTaps (phase);
        for (int i = 0; i < phaseTaps; ++i)
            pairPhases[(size_t) (j - 1)][(size_t) i] = { phase[(size_t) i], phase[(size_t) i],
                                                         i + 1 < phaseTaps ? phase[(size_t) (i + 1)] : 0.0,
                                                         i + 1 < phaseTaps ? phase[(size_t) (i + 1)] : 0.0 };
    }

    // No interpolated point can exceed the history's peak by more than the largest phase's
    // sum of magnitudes.
    interpolationBound = (double) factor * h[centre];
    for (const auto& phase : phases)
    {
        double magnitudes = 0.0;
        for (const auto& c : phase)
            magnitudes += std::fabs (c[0]);
        interpolationBound = std::fmax (interpolationBound, (double) factor * magnitudes);
    }
    interpolationBound *= 1.0 + 1.0e-9; // rounded up, to stay a bound

    reset();
}

void OversampledClipper::reset() noexcept
{
    history.reset();
    for (auto& c : corrections)
        c.reset();
    runOut = 0;
    sinceCorrection = phaseTaps + 1;
    correctedCount = {};
    position = 0;
}

void OversampledClipper::process (double& left, double& right, double ceiling, double knee, bool clipping) noexcept
{
    processBlock (&left, &right, 1, ceiling, &knee, clipping);
}

void OversampledClipper::processBlock (double* left, double* right, int n, double ceiling, const double* knee, bool clipping) noexcept
{
    for (int start = 0; start < n; start += stretch)
    {
        const int m = n - start < stretch ? n - start : stretch;
        processStretch (left + start, right + start, m, ceiling, knee + start, clipping);
    }
}

template <typename E>
LANES_INLINE void OversampledClipper::runStretch (double* left, double* right, int n, double ceiling, const double* knee, bool clipping) noexcept
{
    const double* first = history.append (left, right, n);

    // Below the knee the interpolated points cannot be, so then there is nothing to correct.
    const bool interpolating = clipping && screenStretch<E> (first, n, ceiling, knee);
    if (! interpolating && sinceCorrection > phaseTaps)
    {
        passUncorrected (first, left, right, n, clipping);
        return;
    }
    if (interpolating)
    {
#if MORVA_HAS_AVX512_VERSION
        if (eightLanes)
            interpolateEight (first, n);
        else
#endif
            interpolate (first, n);
    }
    // The corrections' band-limited sum only matters while a non-zero one is within reach of
    // the decimating filter; elsewhere the delayed input passes as it is.
    if (correct<E> (first, n, ceiling, knee, clipping, interpolating))
        decimate (n);

    position += n;
    using Fir = PairFir<E>;
    for (int i = 0; i < n; i += Fir::samplesPerVector)
    {
        E on;
        for (int s = 0; s < Fir::samplesPerVector; ++s)
            on[2 * s] = on[2 * s + 1] = sounding[(size_t) (i + s)] ? 1.0 : 0.0;
        const auto at = (size_t) (2 * i);
        const E sum = Fir::load (sums[0].data() + at) + Fir::load (sums[1].data() + at) + Fir::load (sums[2].data() + at) + Fir::load (sums[3].data() + at);
        const E out = Fir::load (first + 2 * (i - delaySamples)) + select (on != E {}, sum, E {});
        for (int s = 0; s < Fir::samplesPerVector && i + s < n; ++s)
        {
            left[i + s] = out[2 * s];
            right[i + s] = out[2 * s + 1];
        }
    }
}

LANES_INLINE void OversampledClipper::passUncorrected (const double* first, double* left, double* right, int n, bool clipping) noexcept
{
    // No correction within the decimation's reach and none to make: the stretch only adds
    // silence to the corrections' histories (the listed ones are all out of reach and go at
    // the next stretch that filters), and the delayed input passes as it is (plus the +0 of
    // an empty sum, as ever).
    for (auto& c : corrections)
        c.appendSilence (n);
    runOut = clipping ? taps : std::max (0, runOut - n);
    position += n;
    for (int i = 0; i < n; ++i)
    {
        const double* delayed = first + 2 * (i - delaySamples);
        left[i] = delayed[0] + 0.0;
        right[i] = delayed[1] + 0.0;
    }
}

template <typename E>
LANES_INLINE bool OversampledClipper::screenStretch (const double* first, int n, double ceiling, const double* knee) const noexcept
{
    if (! screening)
        return true;

    // The largest magnitude of every sample the stretch's interpolation reads, against the
    // lowest knee: a bound, so a stretch it passes may still have nothing to correct.
    constexpr int width = LaneTraits<E>::count;
    const double* const from = first - 2 * (phaseTaps - 1);
    const int values = 2 * (n + phaseTaps - 1);
    E peak {};
    int v = 0;
    for (; v + width <= values; v += width)
        peak = laneMax (peak, laneAbs (PairFir<E>::load (from + v)));
    double largest = 0.0;
    for (int l = 0; l < width; ++l)
        largest = std::max (largest, peak[l]);
    for (; v < values; ++v)
        largest = std::max (largest, std::fabs (from[v]));

    double lowestKnee = knee[0];
    for (int i = 1; i < n; ++i)
        lowestKnee = std::min (lowestKnee, knee[i]);
    return largest * interpolationBound > lowestKnee * ceiling;
}

template <typename E>
LANES_INLINE bool OversampledClipper::correct (const double* first, int n, double ceiling, const double* knee, bool clipping, bool interpolating) noexcept
{
    forgetCorrections();
    std::array<bool, stretch> any {};
    for (int j = 0; j < factor; ++j)
    {
        double* const out = pointCorrections[(size_t) j].data();
        std::fill (out, out + 2 * n, 0.0);
    }
    if (interpolating)
        shapePoints<E> (first, n, ceiling, knee, any.data());

    bool anySounding = false;
    for (int i = 0; i < n; ++i)
    {
        // The run-out plays the corrections already made after clipping is switched off; the
        // decimating filter reads those of the 32 samples before this one.
        if (clipping)
            runOut = taps;
        else if (runOut > 0)
            --runOut;
        sounding[(size_t) i] = (clipping || runOut > 0) && sinceCorrection <= phaseTaps;
        anySounding = anySounding || sounding[(size_t) i];
        sinceCorrection = any[(size_t) i] ? 1 : (sinceCorrection <= phaseTaps ? sinceCorrection + 1 : sinceCorrection);
    }
    for (int j = 0; j < factor; ++j)
        corrections[(size_t) j].appendPairs (pointCorrections[(size_t) j].data(), n);
    return anySounding;
}

template <typename E>
LANES_INLINE void OversampledClipper::shapePoints (const double* first, int n, double ceiling, const double* knee, bool* any) noexcept
{
    // Point 0 is the input 16 samples back (the centre tap alone), the others interpolated.
    // Every point of a vector of samples, both channels, is screened at once; few reach the
    // knee, and only the samples where one does are shaped point by point.
    using Fir = PairFir<E>;
    constexpr int perVector = Fir::samplesPerVector;
    const double inverseCeiling = 1.0 / ceiling;
    const double centreScale = (double) factor * h[centre];
    const double* const centrePoints = first - 2 * (phaseTaps / 2);
    int i = 0;
    for (; i + perVector <= n; i += perVector)
    {
        E k;
        for (int s = 0; s < perVector; ++s)
            k[2 * s] = k[2 * s + 1] = knee[i + s];
        E largest = laneAbs (Fir::load (centrePoints + 2 * i) * centreScale * inverseCeiling);
        for (int j = 1; j < factor; ++j)
            largest = laneMax (largest, laneAbs (Fir::load (points[(size_t) j].data() + 2 * i) * (double) factor * inverseCeiling));
        if (anyLane (largest > k))
            for (int s = 0; s < perVector; ++s)
                shapeSample (i + s, centrePoints, ceiling, knee[i + s], any);
    }
    for (; i < n; ++i)
        shapeSample (i, centrePoints, ceiling, knee[i], any);
}

LANES_INLINE void OversampledClipper::shapeSample (int i, const double* centrePoints, double ceiling, double k, bool* any) noexcept
{
    const double inverseCeiling = 1.0 / ceiling;
    for (int j = 0; j < factor; ++j)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            const double u = j == 0 ? centrePoints[2 * i + ch] * ((double) factor * h[centre])
                                    : points[(size_t) j][(size_t) (2 * i + ch)] * (double) factor;
            const double y = u * inverseCeiling;
            const double a = std::fabs (y);
            if (! (a > k))
                continue;
            const double softWidth = 1.0 - k;
            const double shaped = k + softWidth * std::tanh ((a - k) / softWidth);
            const double correction = std::copysign (shaped, y) * ceiling - u;
            pointCorrections[(size_t) j][(size_t) (2 * i + ch)] = correction;
            any[i] = true;
            if (j > 0 && notExactlyEqual (correction, 0.0))
            {
                const auto list = (size_t) (2 * (factor - j - 1) + ch);
                corrected[list][(size_t) correctedCount[list]++] = { position + i, correction };
            }
        }
    }
}

template <typename E>
LANES_INLINE void OversampledClipper::interpolateWith (const double* first, int n) noexcept
{
    // Phase j of the newest input stands for the point j / 4 of a sample after the input 16
    // samples back.
    // (The points come out a quarter of their size: the shaping scales them.)
    PairFir<E>::template run<phaseTaps> (first, n, phases.data(), { points[1].data(), points[2].data(), points[3].data() });
}

template <typename E>
LANES_INLINE void OversampledClipper::decimateWith (int n) noexcept
{
    // The decimating filter is centred on phase 0 of the input 16 samples back, the point that
    // lines up with the delayed input: at the four-times rate it reads the corrections from
    // phase 0 of the sample 32 back to phase 3 of the last one.
    const double* c0 = corrections[0].newest (n - 1);
    const double centreTap = h[centre];
    for (int i = 0; i < 2 * n; ++i)
        sums[0][(size_t) i] = centreTap * c0[i - 2 * (phaseTaps / 2)];

    // Few points are corrected even in hard limiting: then only the corrected ones are
    // filtered. Both ways add the same products in the same order (the others are zero), so
    // the output does not depend on which is taken.
    int listed = 0;
    for (int count : correctedCount)
        listed += count;
    if (listed <= n)
    {
        for (int j = 1; j < factor; ++j)
            filterCorrections<E> (j, n);
        return;
    }
    for (int j = 1; j < factor; ++j)
    {
        // Point 4 - j of the samples before, through taps j, j + 4, ...
        const double* before = corrections[(size_t) (factor - j)].newest (n);
        PairFir<E>::template run<phaseTaps> (before, n, &phases[(size_t) (j - 1)], { sums[(size_t) j].data() });
    }
}

LANES_INLINE void OversampledClipper::forgetCorrections() noexcept
{
    // Kept from sample -32 of the stretch on: the oldest the decimation reaches.
    for (std::size_t list = 0; list < corrected.size(); ++list)
    {
        auto& entries = corrected[list];
        int kept = 0;
        for (int k = 0; k < correctedCount[list]; ++k)
            if (entries[(size_t) k].sample >= position - phaseTaps)
                entries[(size_t) kept++] = entries[(size_t) k];
        correctedCount[list] = kept;
    }
}

template <typename E>
LANES_INLINE void OversampledClipper::filterCorrections (int j, int n) noexcept
{
    // A vector spans the pairs of neighbouring samples: a correction of one channel adds its
    // products to its lanes and zeros to the other channel's, which leave those sums as they
    // are (none is -0: each starts at +0).
    using Fir = PairFir<E>;
    constexpr int step = Fir::samplesPerVector;
    const auto& pairTaps = pairPhases[(size_t) (j - 1)];
    double* const out = sums[(size_t) j].data();
    std::fill (out, out + 2 * n, 0.0);
    for (int ch = 0; ch < 2; ++ch)
    {
        const auto list = (size_t) (2 * (j - 1) + ch);
        // Newest first: each output then adds its products in the order of the taps, as the
        // filter does.
        for (int k = correctedCount[list] - 1; k >= 0; --k)
        {
            const auto [at, value] = corrected[list][(size_t) k];
            E values {};
            for (int l = ch; l < LaneTraits<E>::count; l += 2)
                values[l] = value;
            const int sample = (int) (at - position);
            const int first = std::max (0, -sample - 1), last = std::min (phaseTaps - 1, n - 2 - sample);
            for (int t = first; t <= last; t += step)
            {
                double* const o = out + 2 * (sample + 1 + t);
                Fir::store (o, Fir::load (o) + Fir::load (pairTaps[(size_t) t].data()) * values);
            }
        }
    }
}

// A stretch's steps compiled for each machine.
BASELINE_VERSION void OversampledClipper::processStretch (double* left, double* right, int n, double ceiling, const double* knee, bool clipping) noexcept
{
    runStretch<StereoLanes> (left, right, n, ceiling, knee, clipping);
}
BASELINE_VERSION void OversampledClipper::interpolate (const double* first, int n) noexcept { interpolateWith<StereoLanes> (first, n); }
BASELINE_VERSION void OversampledClipper::decimate (int n) noexcept { decimateWith<StereoLanes> (n); }
#if MORVA_HAS_AVX2_VERSION
AVX2_VERSION void OversampledClipper::processStretch (double* left, double* right, int n, double ceiling, const double* knee, bool clipping) noexcept
{
    runStretch<FourLanes> (left, right, n, ceiling, knee, clipping);
}
AVX2_VERSION void OversampledClipper::interpolate (const double* first, int n) noexcept { interpolateWith<FourLanes> (first, n); }
AVX2_VERSION void OversampledClipper::decimate (int n) noexcept { decimateWith<FourLanes> (n); }
#endif
#if MORVA_HAS_AVX512_VERSION
AVX512_VERSION void OversampledClipper::interpolateEight (const double* first, int n) noexcept { interpolateWith<EightLanes> (first, n); }
#endif

} // namespace morva::dsp
