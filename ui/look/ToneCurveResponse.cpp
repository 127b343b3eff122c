/*
 * Gives the tone stage's magnitude in dB at any frequency by evaluating the engine's own biquad
 * designs on the unit circle rather than measuring audio. setSettings must run first: it stores
 * the settings, puts 48000 Hz in place of a non-positive sample rate, designs the low cut, air and
 * peak filters and sets each part's active flag. Until then every dB method returns 0. Each query
 * turns the frequency into z^-1 through omegaOf, multiplies the section responses and converts the
 * power to dB with a floor.
 */
#include "ToneCurveResponse.h"

#include "engine/dsp/DspMath.h"
#include "engine/dsp/ToneStage.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace morva::look
{

namespace
{
    using Complex = std::complex<double>;

    // Gains closer to 0 dB than these count as flat, so the part is skipped and reads 0 dB.
    constexpr double airActiveGainDb = 0.001;
    constexpr double peakActiveGainDb = 0.01;
    // Clamps power before the log, so a null reads -120 dB instead of minus infinity.
    constexpr double powerFloor = 1.0e-12;

    // H(z) with a0 taken as 1; z1 is z^-1 = e^(-jω), so z2 is z^-2.
    Complex sectionResponse (const dsp::Biquad& s, Complex z1) noexcept
    {
        const Complex z2 = z1 * z1;
        return (s.b0 + s.b1 * z1 + s.b2 * z2) / (1.0 + s.a1 * z1 + s.a2 * z2);
    }

    double powerToDb (double power) noexcept
    {
        return 10.0 * std::log10 (std::max (power, powerFloor));
    }
}

void ToneCurveResponse::setSettings (const Settings& s) noexcept
{
    settings = s;
    const double fs = settings.sampleRate > 0.0 ? settings.sampleRate : 48000.0;
    settings.sampleRate = fs;

    lowCutActive = settings.lowCutOn && settings.lowCutHz > dsp::ToneStage::lowCutActiveHz;
    if (lowCutActive)
    {
        lowCut.setSampleRate (fs);
        lowCut.setup (settings.lowCutHz, settings.lowCutAmount);
    }

    airActive = settings.airOn && std::abs (settings.airGainDb) > airActiveGainDb;
    if (airActive)
    {
        air.setSampleRate (fs);
        air.updateCoefficients (settings.airHz, settings.airGainDb, dsp::clampValue (settings.airSlope, 0.0, 1.0));
    }

    // The same clamps as the processing's peak band.
    dsp::designPeak (peak, dsp::clampValue (settings.peakHz, 20.0, 0.45 * fs), fs,
                     std::fmax (settings.peakQ, 0.05), settings.peakGainDb);
    // The peak is designed even while off, because peakShapeDb draws it whatever its switch.
    peakActive = settings.peakOn && std::abs (settings.peakGainDb) > peakActiveGainDb;

    designed = true;
}

double ToneCurveResponse::omegaOf (double frequency) const noexcept
{
    const double fs = settings.sampleRate;
    // Clamps the frequency to 1 Hz..fs/2 before scaling; at 48000 Hz, 12000 Hz gives 2π·0.25 =
    // π/2.
    return 2.0 * dsp::pi * std::min (std::max (1.0, frequency), 0.5 * fs) / fs;
}

double ToneCurveResponse::lowCutDb (double frequency) const noexcept
{
    if (! designed || ! lowCutActive)
        return 0.0;

    const Complex z1 = std::polar (1.0, -omegaOf (frequency));
    // Outputs after one to four sections; the fourth stands in for a fifth.
    Complex outputs[5];
    Complex h (1.0, 0.0);
    for (size_t k = 0; k < 4; ++k)
    {
        // Each entry is the running product, so outputs[k] is the response after k+1 sections.
        h *= sectionResponse (lowCut.getSections()[k], z1);
        outputs[k] = h;
    }
    outputs[4] = outputs[3];

    const int index = lowCut.getBlendIndex();
    // Blends the complex responses, not their dB. Index 1 with fraction 0.25 gives outputs[1] +
    // 0.25·(outputs[2] − outputs[1]). At index 3 both ends are the four-section output.
    const Complex single = outputs[index] + (outputs[index + 1] - outputs[index]) * lowCut.getBlendFraction();

    // Heard twice: before the compressor and again after it, with the same settings.
    const double power = std::norm (single);
    // Squaring the power doubles the dB, so a single pass at −3 dB draws as −6 dB.
    return powerToDb (power * power);
}

double ToneCurveResponse::airDb (double frequency) const noexcept
{
    if (! designed || ! airActive)
        return 0.0;

    const Complex z1 = std::polar (1.0, -omegaOf (frequency));
    Complex h = sectionResponse (air.getShelf(), z1);

    if (air.usesCutBlend())
    {
        Complex h4 (1.0, 0.0), h8 (1.0, 0.0);
        for (const auto& s : air.getCascade4())
            h4 *= sectionResponse (s, z1);
        for (const auto& s : air.getCascade8())
            h8 *= sectionResponse (s, z1);

        const auto& w = air.getWeights();
        // The weights mix complex responses, so phase differences between shelf and cascades shape
        // the sum.
        h = w[0] * h + w[1] * h4 + w[2] * h8;
    }

    return powerToDb (std::norm (h));
}

double ToneCurveResponse::peakShapeDb (double frequency) const noexcept
{
    if (! designed)
        return 0.0;

    const Complex z1 = std::polar (1.0, -omegaOf (frequency));
    return powerToDb (std::norm (sectionResponse (peak, z1)));
}

double ToneCurveResponse::peakDb (double frequency) const noexcept
{
    return peakActive ? peakShapeDb (frequency) : 0.0;
}

} // namespace morva::look
