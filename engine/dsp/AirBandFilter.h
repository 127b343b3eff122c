#pragma once

#include "Biquad.h"

#include <array>

namespace morva::dsp
{

/** The air band in direct form: a second-order high shelf for boosts that, for cuts, blends
    into a fourth-order and then an eighth-order Butterworth shelf as the slope rises, ending in
    a steep hi cut down to -96 dB. The shelf and the two cascades run in parallel on the input.
    The spectrum display evaluates its sections to draw the curve. */
class AirBandFilter
{
public:
    static constexpr double shelfQ = 0.7;
    static constexpr double hiCutDepthDb = -96.0;

    void setSampleRate (double newSampleRate) noexcept { sampleRate = newSampleRate; }

    /** Redesigns every section for frequency (Hz), gain (dB) and slope (0..1). */
    void updateCoefficients (double newFrequency, double newGainDb, double newSlope) noexcept;

    /** Redesigns with the values already stored (after a sample-rate change). */
    void updateCoefficients() noexcept { updateCoefficients (frequency, gainDb, slope); }

    inline double process (double x) noexcept
    {
        const double y0 = shelf.process (x);
        const double y4 = cascade4[1].process (cascade4[0].process (x));
        const double y8 = cascade8[3].process (cascade8[2].process (cascade8[1].process (cascade8[0].process (x))));
        return blendCut ? weights[0] * y0 + weights[1] * y4 + weights[2] * y8 : y0;
    }

    void reset() noexcept;
    void clearTinyStates() noexcept;

    double getFrequency() const noexcept { return frequency; }
    double getGainDb() const noexcept { return gainDb; }
    double getSlope() const noexcept { return slope; }
    double getSampleRate() const noexcept { return sampleRate; }

    const Biquad& getShelf() const noexcept { return shelf; }
    const std::array<Biquad, 2>& getCascade4() const noexcept { return cascade4; }
    const std::array<Biquad, 4>& getCascade8() const noexcept { return cascade8; }
    /** Blend weights of shelf, fourth-order and eighth-order outputs. */
    const std::array<double, 3>& getWeights() const noexcept { return weights; }
    /** True when the output is the weighted blend (a cut with some slope), false when it is the shelf. */
    bool usesCutBlend() const noexcept { return blendCut; }
    /** Section i (0 the shelf, 1 and 2 the fourth-order cascade, 3 to 6 the eighth-order one),
        for loops that run both channels' sections side by side. */
    Biquad& section (int i) noexcept { return i == 0 ? shelf : (i < 3 ? cascade4[(std::size_t) (i - 1)] : cascade8[(std::size_t) (i - 3)]); }

private:
    Biquad shelf;
    std::array<Biquad, 2> cascade4;
    std::array<Biquad, 4> cascade8;
    double frequency = 12000.0;
    double gainDb = 0.0;
    double sampleRate = 48000.0;
    double slope = 0.0;
    std::array<double, 3> weights { 1.0, 0.0, 0.0 };
    bool blendCut = false;
};

/** Blend weights of the three air-band parts for e = 3 slope: shelf to fourth order over the
    first third, fourth to eighth order over the second, eighth order alone above. */
std::array<double, 3> airBandWeights (double e) noexcept;

/** Cut (dB) of the air band's eighth-order part: c until e = 2, then deepening towards -96 dB
    (fully for cuts of 3 dB or more) as e reaches 3. */
double airBandHiCutDepth (double cutDb, double e) noexcept;

} // namespace morva::dsp
