#include "LowCutFilter.h"

#include "support/ResponseMeasure.h"

#include <gtest/gtest.h>

using namespace morva::dsp;
using namespace morva::test;

TEST (LowCutFilter, SlopeFollowsTheSlopeAmount)
{
    // Each section is a Butterworth high-pass: 12.04 dB per octave (20 log10 4) far below its
    // corner, 3.01 dB down at it. Amount 0 is one section and 1 is four. Amount 0.5 mixes the
    // two- and three-section outputs half and half: far below the corner the two-section part
    // dominates (about 24 dB per octave), and at the corner |0.5 H^2 + 0.5 H^3| with
    // H = j / sqrt 2 is 10.28 dB down.
    struct Case { double amount, slopeDbPerOctave, tolerance, atCornerDb; };
    const Case cases[] = {
        { 0.0, 12.041, 0.05, -3.0103 },
        { 0.5, 24.082, 0.35, -10.2803 },
        { 1.0, 48.165, 0.05, -12.0412 },
        { -0.3, 12.041, 0.05, -3.0103 }, // clamped to 0
        { 1.7, 48.165, 0.05, -12.0412 }, // clamped to 1
    };
    const double fs = 48000.0, fc = 1000.0;

    for (const auto& c : cases)
    {
        LowCutFilter f;
        f.setSampleRate (fs);
        f.setup (fc, c.amount);
        const auto gain = [&] (double hz) {
            f.reset();
            return measuredGainDb ([&] (double x) { return f.process (x); }, hz, fs);
        };
        // Octave 100 -> 200 Hz, a decade under the corner, where the slope has settled.
        EXPECT_NEAR (gain (200.0) - gain (100.0), c.slopeDbPerOctave, c.tolerance) << c.amount;
        EXPECT_NEAR (gain (fc), c.atCornerDb, 0.01) << c.amount;
        EXPECT_NEAR (gain (16000.0), 0.0, 0.01) << c.amount;
    }
}

TEST (LowCutFilter, HalfwayIsHalfTheTwoSectionOutputFarBelowTheCorner)
{
    const double fs = 48000.0;
    const auto gainAt = [fs] (double amount) {
        LowCutFilter f;
        f.setSampleRate (fs);
        f.setup (1000.0, amount);
        return measuredGainDb ([&] (double x) { return f.process (x); }, 100.0, fs);
    };
    // The three-section half adds a hundredth in antiphase there: 6.02 dB plus 0.09 dB.
    EXPECT_NEAR (gainAt (0.5), gainAt (1.0 / 3.0) - 6.0206, 0.15);
}

TEST (LowCutFilter, SlopeHasNoStepWhereTheBlendMovesToTheNextSection)
{
    // Amounts 1/3 and 2/3 are where the blend passes from one pair of sections to the next.
    const double fs = 48000.0;
    const auto gainAt = [fs] (double amount) {
        LowCutFilter f;
        f.setSampleRate (fs);
        f.setup (500.0, amount);
        return measuredGainDb ([&] (double x) { return f.process (x); }, 250.0, fs);
    };
    for (double boundary : { 1.0 / 3.0, 2.0 / 3.0 })
        EXPECT_NEAR (gainAt (boundary - 1.0e-4), gainAt (boundary + 1.0e-4), 0.01) << boundary;
}
