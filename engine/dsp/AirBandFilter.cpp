/*
 * Designs the air band's coefficients. A second-order high shelf and two Butterworth shelf
 * cascades are all redesigned together whenever frequency, gain or slope changes, along with the
 * weights that blend them. The weights and the eighth-order depth come from free functions that
 * map e = 3 × slope onto three stages.
 */
#include "AirBandFilter.h"

#include "DenormalGuard.h"
#include "ShelfCascade.h"

#include <algorithm>
#include <cmath>

namespace morva::dsp
{

namespace
{
    constexpr double activeGainDb = 0.001;
    constexpr double activeSlope = 0.0005;
}

std::array<double, 3> airBandWeights (double e) noexcept
{
    if (e < 1.0)
        return { 1.0 - e, e, 0.0 };
    if (e < 2.0)
        return { 0.0, 2.0 - e, e - 1.0 };
    return { 0.0, 0.0, 1.0 };
}

double airBandHiCutDepth (double c, double e) noexcept
{
    // For c = -3 dB at e = 3: 1 × 1 × (-96 + 3) - 3 = -96 dB; for c = -1.5 dB at e = 3 the factor
    // is 0.5, giving 0.5 × (-94.5) - 1.5 = -48.75 dB.
    return std::min (c / -3.0, 1.0) * std::max (e - 2.0, 0.0) * (AirBandFilter::hiCutDepthDb - c) + c;
}

void AirBandFilter::updateCoefficients (double newFrequency, double newGainDb, double newSlope) noexcept
{
    frequency = newFrequency;
    gainDb = newGainDb;
    slope = newSlope;

    designHighShelf (shelf, frequency, sampleRate, shelfQ, gainDb);

    // The cascades only ever cut; their corners are pulled down a little with the cut so the
    // steeper shapes meet the shelf's response around the same frequency.
    const double c = std::min (gainDb, -0.01);
    const double e = 3.0 * slope;
    // A -6 dB cut lowers the fourth-order corner by 10^(-6/160), about 8%, and the eighth-order
    // one by 10^(-6/320), about 4%.
    designShelfCascade (cascade4.data(), 4, frequency * std::pow (10.0, c / 160.0), c, sampleRate);
    designShelfCascade (cascade8.data(), 8, frequency * std::pow (10.0, c / 320.0), airBandHiCutDepth (c, e), sampleRate);

    weights = airBandWeights (e);
    // Below these thresholds the output is the shelf alone, whatever the weights hold.
    blendCut = gainDb < -activeGainDb && slope > activeSlope;
}

void AirBandFilter::reset() noexcept
{
    shelf.reset();
    for (auto& s : cascade4)
        s.reset();
    for (auto& s : cascade8)
        s.reset();
}

void AirBandFilter::clearTinyStates() noexcept
{
    clearTinyState (shelf);
    for (auto& s : cascade4)
        clearTinyState (s);
    for (auto& s : cascade8)
        clearTinyState (s);
}

} // namespace morva::dsp
