#pragma once

#include "TptSection.h"

#include <array>
#include <cstddef>

namespace morva::dsp
{

/** The air band in state-variable form, used below 1 kHz where the direct form behaves poorly:
    the same shelf and cut cascades as AirBandFilter, but a change of frequency, gain or slope
    glides there (about 10 ms, the frequency on a log scale), and the coefficients move in
    16-sample linear ramps between glide steps, so moving the band never clicks. */
class SmoothedAirBand
{
public:
    static constexpr int rampLength = 16;
    static constexpr double shelfQ = 0.7;

    /** Sets the rate and the glide coefficient (one step per ramp, 10 ms time constant). */
    void setSampleRate (double newSampleRate) noexcept;

    /** New targets (slope clamped to 0..1). The first use after a reset takes them at once;
        later ones glide. */
    void moveTo (double frequency, double gainDb, double slope) noexcept;

    /** Current values become the targets; coefficients computed and taken at once. */
    void retune() noexcept;

    /** States, ramp and glide cleared; coefficients computed at once from the targets; the next
        moveTo() is a first use again. */
    void reset() noexcept;

    /** Clears the integrator states only. */
    void clearState() noexcept;

    void clearTinyStates() noexcept;

    /** How the control of one sample moved the coefficients in use. */
    enum class Step
    {
        none,      // unchanged
        increment, // each moved by its increment (coefficientStep)
        replaced   // set anew: a glide step began a ramp, or a ramp ended on its targets
    };

    /** The control process() runs before filtering a sample: a glide step when one is due, then
        a ramp step. */
    inline Step stepControl() noexcept
    {
        Step step = Step::none;
        if (rampLeft == 0 && glidePending)
        {
            glideStep();
            step = Step::replaced;
        }
        if (rampLeft > 0)
        {
            rampStep();
            if (step == Step::none)
                step = rampLeft == 0 ? Step::replaced : Step::increment;
        }
        return step;
    }

    inline double process (double x) noexcept
    {
        stepControl();

        // The cascades run even while unused, so a cut that starts finds them warm.
        const double z0 = states[0].process (current.sections[0], x);
        const double z4 = states[2].process (current.sections[2], states[1].process (current.sections[1], x));
        double z8 = x;
        for (std::size_t i = 3; i < numSections; ++i)
            z8 = states[i].process (current.sections[i], z8);

        if (! (current.cutWeight > 0.0))
            return z0;

        const double blend = current.weights[0] * z0 + current.weights[1] * z4 + current.weights[2] * z8;
        return current.cutWeight >= 1.0 ? blend : z0 + (blend - z0) * current.cutWeight;
    }

    double getFrequency() const noexcept { return frequency; }
    double getGainDb() const noexcept { return gainDb; }
    double getSlope() const noexcept { return slope; }
    double getTargetFrequency() const noexcept { return targetFrequency; }
    bool isGliding() const noexcept { return glidePending || rampLeft > 0; }

    // Section 0 is the shelf, 1-2 the fourth-order cascade, 3-6 the eighth-order cascade.
    static constexpr std::size_t numSections = 7;

    /** What process() filters with, for loops that run both channels side by side. */
    const TptCoefficients& sectionInUse (std::size_t i) const noexcept { return current.sections[i]; }
    /** What each ramp step adds to the coefficients in use. */
    const TptCoefficients& sectionStep (std::size_t i) const noexcept { return increment.sections[i]; }
    const std::array<double, 3>& weightsStep() const noexcept { return increment.weights; }
    double cutWeightStep() const noexcept { return increment.cutWeight; }
    const std::array<double, 3>& weightsInUse() const noexcept { return current.weights; }
    double cutWeightInUse() const noexcept { return current.cutWeight; }
    TptState& sectionState (std::size_t i) noexcept { return states[i]; }

private:

    struct CoefficientSet
    {
        std::array<TptCoefficients, numSections> sections {};
        std::array<double, 3> weights { 1.0, 0.0, 0.0 };
        double cutWeight = 0.0;
    };

    double frequency = 12000.0, gainDb = 0.0, slope = 0.0;
    double targetFrequency = 12000.0, targetGainDb = 0.0, targetSlope = 0.0;
    double sampleRate = 48000.0;
    double glideCoefficient = 1.0;
    CoefficientSet target, current, increment;
    std::array<TptState, numSections> states;
    int rampLeft = 0;
    bool glidePending = false;
    bool firstUse = true;

    void computeCoefficients() noexcept;
    void glideStep() noexcept;
    void rampStep() noexcept;
};

} // namespace morva::dsp
