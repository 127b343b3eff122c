/*
 * Designs an even-order high shelf as order/2 cascaded sections, either direct-form biquads or
 * trapezoidal state-variable coefficients. Both designs share one set of terms: the per-section
 * gain g spreads the total gain over the order, l is the tan-prewarped corner, and o = 1/g² is
 * each section's gain at Nyquist. Each section then takes the damping of one Butterworth pole
 * pair.
 */
#include "ShelfCascade.h"
#include "DspMath.h"

#include <cmath>

namespace morva::dsp
{

namespace
{
    struct ShelfTerms
    {
        double g, l, o;
    };

    ShelfTerms shelfTerms (int order, double frequency, double gainDb, double sampleRate) noexcept
    {
        const double e = dbToGain (gainDb);
        // With order 4 and +12 dB, e ≈ 3.98, g ≈ 0.707 and o ≈ 2.0, so two sections of about +6 dB
        // each make up the 12 dB.
        const double g = std::pow (e, -1.0 / order);
        const double l = std::tan (pi * std::fmin (frequency, 0.49 * sampleRate) / sampleRate);
        return { g, l, 1.0 / (g * g) };
    }

    // Damping of the i-th (1-based) Butterworth pole pair of an order-N prototype.
    double poleDamping (int i, int order) noexcept
    {
        // For order 4, i = 1 gives about 0.765 and i = 2 gives about 1.848.
        return 2.0 * std::sin ((2 * i - 1) * pi / (2.0 * order));
    }
}

void designShelfCascade (Biquad* sections, int order, double frequency, double gainDb, double sampleRate) noexcept
{
    const auto [g, l, o] = shelfTerms (order, frequency, gainDb, sampleRate);
    const double r = l * l;

    for (int i = 1; i <= order / 2; ++i)
    {
        const double v = poleDamping (i, order) * l;
        // The first three values and the last three each sum to 4r, giving unity at DC. With
        // alternating signs they give 4o against 4, so each section reaches o at Nyquist.
        sections[i - 1].setCoefficients (o + v / g + r, 2.0 * r - 2.0 * o, o - v / g + r,
                                         1.0 + v + r, 2.0 * r - 2.0, 1.0 - v + r);
    }
}

void designShelfCascadeTpt (TptCoefficients* sections, int order, double frequency, double gainDb, double sampleRate) noexcept
{
    const auto [g, l, o] = shelfTerms (order, frequency, gainDb, sampleRate);

    for (int i = 1; i <= order / 2; ++i)
    {
        const double k = poleDamping (i, order);
        // (k + l)·l + 1 equals the direct form's 1 + v + r, so both designs place the same poles.
        const double h = 1.0 / ((k + l) * l + 1.0);
        auto& s = sections[i - 1];
        s.a1 = h;
        s.a2 = h * l;
        s.a3 = h * l * l;
        s.m0 = o;
        s.m1 = k / g - k * o;
        s.m2 = 1.0 - o;
    }
}

} // namespace morva::dsp
