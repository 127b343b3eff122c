/*
 * Measures a stereo signal in hops of about 5 ms. process() and processBlock() sum mid and side
 * power, their cross product and the peak of left² + right². closeHop() smooths the sums into
 * running powers, and spreadHop() turns them into a pattern of energies over the positions. That
 * pattern is max-held into slow and into the block maxima, which endBlock() folds into the
 * decaying fast view. slow never decays: only clearStereoField() and restart() empty it.
 */
#include "StereoField.h"

#include "DspMath.h"
#include "LaneMath.h"

#include <algorithm>
#include <cmath>

namespace morva::dsp
{

namespace
{
    constexpr double halfPi = 1.5707963267948966;
    constexpr double hopSmoothing = 0.0308;
    constexpr double peakHoldDecay = 0.9772;
    constexpr double fastSeconds = 0.018;
}

void StereoField::prepare (double fs) noexcept
{
    sampleRate = std::max (fs, 1.0);
    // 240 samples at 48 kHz; below 3200 Hz the floor of 16 holds.
    hopLength = std::max (16, (int32_t) (0.005 * sampleRate));
    clearStereoField();
}

void StereoField::clearStereoField() noexcept
{
    slow.fill (0.0);
    fast.fill (0.0);
    blockMax.fill (0.0);
    sumMid = sumSide = sumProduct = hopPeak = 0.0;
    hopCounter = 0;
}

void StereoField::restart() noexcept
{
    clearStereoField();
    midPower = sidePower = product = heldPeak = 0.0;
}

void StereoField::beginBlock() noexcept
{
    blockMax.fill (0.0);
}

void StereoField::process (double left, double right) noexcept
{
    const double m = 0.5 * (left + right);
    const double s = 0.5 * (right - left);
    sumMid += m * m;
    sumSide += s * s;
    sumProduct += m * s;
    // The hop's largest left² + right² scales the whole pattern the hop spreads.
    hopPeak = std::max (hopPeak, left * left + right * right);

    if (++hopCounter >= hopLength)
        closeHop();
}

void StereoField::processBlock (const double* left, const double* right, int n) noexcept
{
    // The sums run in locals up to the end of each hop.
    for (int i = 0; i < n;)
    {
        // Each pass stops where the hop ends, so closeHop() runs at the same samples as with
        // process(). With hopLength 240, hopCounter 200 and n 512, the passes take 40, 240 and 232
        // samples. The max keeps every pass at least one sample long.
        const int end = i + std::max (1, std::min (n - i, hopLength - hopCounter));
        double mid = sumMid, side = sumSide, prod = sumProduct, peak = hopPeak;
        for (int k = i; k < end; ++k)
        {
            const double m = 0.5 * (left[k] + right[k]);
            const double s = 0.5 * (right[k] - left[k]);
            mid += m * m;
            side += s * s;
            prod += m * s;
            peak = std::max (peak, left[k] * left[k] + right[k] * right[k]);
        }
        sumMid = mid, sumSide = side, sumProduct = prod, hopPeak = peak;
        hopCounter += end - i;
        i = end;
        if (hopCounter >= hopLength)
            closeHop();
    }
}

void StereoField::closeHop() noexcept
{
    // A one-pole smoothing per hop: 0.0308 gives about 32 hops, some 160 ms at 5 ms hops. The sums
    // are not divided by the hop length.
    midPower += (sumMid - midPower) * hopSmoothing;
    sidePower += (sumSide - sidePower) * hopSmoothing;
    product += (sumProduct - product) * hopSmoothing;

    const double peak = hopPeak;
    sumMid = sumSide = sumProduct = hopPeak = 0.0;
    hopCounter = 0;
    // 0.9772 per hop is about -0.1 dB, or 20 dB a second at 5 ms hops.
    heldPeak = std::max (peakHoldDecay * heldPeak, peak);

    spreadHop (peak);
}

void StereoField::spreadHop (double peak) noexcept
{
    // Hops below 1e-6 or 30 dB under the held peak add nothing.
    if (peak < 1.0e-6 || peak < 0.001 * heldPeak)
        return;

    const double rm = std::sqrt (midPower);
    const double rs = std::sqrt (sidePower);
    const double k = std::min (1.0, std::abs (product) / (rs * rm + 1.0e-30)); // correlation strength

    // Angle of the correlated part (mono = 0, one channel only = +-0.5, out of phase = +-1) and
    // the angular spread of what is left of the side.
    const double y = product / (rm + 1.0e-30);
    // For left only, mid and side have equal power and the product is -midPower, so y = -rm and a
    // = -0.5. That gives P = floor(22.5 + 0.5) = 23 and b = 0. Mono has a zero product, so a = 0
    // and P = 45.
    const double a = std::atan2 (y, rm) / halfPi;
    const double q = std::max (0.0, sidePower - y * y);
    const double b = std::atan2 (std::sqrt (q), rm) / halfPi;

    const auto toPosition = [] (double v) { return (int) std::floor (0.5 + (0.5 + 0.5 * clampValue (v, -1.0, 1.0)) * 90.0); };
    const int P = (int) std::floor ((clampValue (a, -1.0, 1.0) * 0.5 + 0.5) * 90.0 + 0.5);
    const int E1 = toPosition (a - b);
    const int E2 = toPosition (a + b);
    // E1 and E2 are the edges of the spread around P, and H is the larger distance from P to an
    // edge.
    const int H = std::max (P - E1, E2 - P);

    const double total = midPower + sidePower + 1.0e-30;
    const double v = midPower / total;
    const double u = sidePower / total;
    // The level one position beyond each edge grows with the side's share u and the correlation k.
    const double outside = (u + k * (1.0 - u)) * 0.35;

    for (int j = std::max (0, E1 - 1); j <= std::min (numPositions - 1, E2 + 1); ++j)
    {
        double value;
        if (j < E1 || j > E2)
        {
            value = outside;
        }
        else if (H > 0)
        {
            const double t = std::abs (P - j) / (double) H;
            const double o = v + (u - v) * t;
            // t runs from 0 at P to 1 at the farther edge, and o from the mid's share to the
            // side's. Full correlation turns this into 0.85 t² + 0.15: 0.15 at P and 1 at that
            // edge.
            value = o + k * (0.85 * t * t + 0.15 - o);
        }
        else
        {
            // A span of one position takes the hop's whole peak.
            value = 1.0;
        }

        const double energy = value * peak;
        if (energy > 0.0)
        {
            slow[(size_t) j] = std::max (slow[(size_t) j], energy);
            blockMax[(size_t) j] = std::max (blockMax[(size_t) j], energy);
        }
    }
}

void StereoField::endBlock (int numSamples) noexcept
{
    // For 512 samples at 48 kHz, v is exp(-0.593), about 0.55. A count of zero or less decays as
    // one sample.
    const double v = std::exp (-(double) std::max (numSamples, 1) / (sampleRate * fastSeconds));
    for (size_t j = 0; j < fast.size(); ++j)
        fast[j] = std::max (v * fast[j], blockMax[j]);
}

namespace
{

// The scope publishes all 182 readings every block: the branch-free logarithm costs a fifth of
// the library's log10 and agrees with it far below the float the readings are stored in. The
// floor keeps its exact value, which readers compare against to tell an empty position.
const double floorEnergy = 1.0e-12;
const double floorDb = 10.0 * std::log10 (floorEnergy);

double energyDb (double energy) noexcept
{
    const double y = floorEnergy + energy;
    // An energy too small to change the floor returns exactly floorDb, -120 dB, the value readers
    // test for.
    if (exactlyEqual (y, floorEnergy))
        return floorDb;
    // The fast logarithm takes finite positive arguments only.
    if (! (y <= 1.0e300))
        return 10.0 * std::log10 (y);
    constexpr double decibelsPerNeper = 4.3429448190325182765; // 10 / ln 10
    return decibelsPerNeper * LaneMath<double>::log (y);
}

} // namespace

double StereoField::getSlowDb (int position) const noexcept
{
    // The position is not checked: it must lie in 0..90.
    return energyDb (slow[(size_t) position]);
}

double StereoField::getFastDb (int position) const noexcept
{
    return energyDb (fast[(size_t) position]);
}

} // namespace morva::dsp
