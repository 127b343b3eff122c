#include "AirBandFilter.h"
#include "SmoothedAirBand.h"

#include "support/ResponseMeasure.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morva::dsp;
using namespace morva::test;

namespace
{
    constexpr double fs = 48000.0;

    // Gain (dB) at one frequency of either realisation set to (F, G, S).
    double directGainDb (double f, double g, double s, double probe)
    {
        AirBandFilter a;
        a.setSampleRate (fs);
        a.updateCoefficients (f, g, s);
        return measuredGainDb ([&] (double x) { return a.process (x); }, probe, fs);
    }

    double stateVariableGainDb (double f, double g, double s, double probe)
    {
        SmoothedAirBand b;
        b.setSampleRate (fs);
        b.reset();
        b.moveTo (f, g, s); // first use: taken at once
        return measuredGainDb ([&] (double x) { return b.process (x); }, probe, fs);
    }
}

TEST (AirBand, ShelfGainInBothRealisations)
{
    // A second-order high shelf: 0 dB far below the corner, half its gain (in dB) at the corner,
    // all of it towards Nyquist. A boost stays a plain shelf whatever the slope.
    struct Case { double frequency, gainDb, slope; };
    const Case cases[] = {
        { 2000.0, 6.0, 0.0 },
        { 2000.0, 6.0, 1.0 },
        { 2000.0, -6.0, 0.0 },
        { 500.0, 12.0, 0.0 },
        { 500.0, 12.0, 0.7 },
        { 500.0, -9.0, 0.0 },
        { 8000.0, 3.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        for (const auto& gainOf : { directGainDb, stateVariableGainDb })
        {
            const std::string name = std::to_string (c.frequency) + " Hz " + std::to_string (c.gainDb) + " dB slope " + std::to_string (c.slope);
            EXPECT_NEAR (gainOf (c.frequency, c.gainDb, c.slope, c.frequency / 50.0), 0.0, 0.02) << name;
            EXPECT_NEAR (gainOf (c.frequency, c.gainDb, c.slope, c.frequency), c.gainDb / 2.0, 0.01) << name;
            EXPECT_NEAR (gainOf (c.frequency, c.gainDb, c.slope, 23000.0), c.gainDb, 0.05) << name;
        }
    }
}

TEST (AirBand, CutDeepensIntoAHiCutAsTheSlopeRises)
{
    // For a cut c the slope (e = 3 S) blends shelf, fourth-order and eighth-order cut; from
    // e = 2 the eighth-order part deepens towards -96 dB, fully for cuts of 3 dB or more:
    // depth = min (c / -3, 1) (e - 2) (-96 - c) + c.
    struct Case { double gainDb, slope, topDb; };
    const Case cases[] = {
        { -6.0, 1.0 / 3.0, -6.0 },    // fourth order alone
        { -12.0, 0.5, -12.0 },        // fourth and eighth order half and half
        { -6.0, 2.0 / 3.0, -6.0 },    // eighth order alone, at the cut
        { -6.0, 5.0 / 6.0, -51.0 },   // half way to the hi cut
        { -3.0, 1.0, -96.0 },         // full hi cut
        { -12.0, 1.0, -96.0 },
        { -1.5, 1.0, -48.75 },        // shallow cut: half the deepening
    };

    for (const auto& f : { 2000.0, 500.0 })
        for (const auto& c : cases)
            for (const auto& gainOf : { directGainDb, stateVariableGainDb })
            {
                const std::string name = std::to_string (f) + " Hz " + std::to_string (c.gainDb) + " dB slope " + std::to_string (c.slope);
                EXPECT_NEAR (gainOf (f, c.gainDb, c.slope, 23000.0), c.topDb, 0.3) << name;
                EXPECT_NEAR (gainOf (f, c.gainDb, c.slope, f / 50.0), 0.0, 0.05) << name;
            }
}

TEST (AirBand, UntouchedAtZeroGainAndZeroSlope)
{
    for (const auto& gainOf : { directGainDb, stateVariableGainDb })
        for (double probe : { 50.0, 2000.0, 15000.0 })
            EXPECT_NEAR (gainOf (2000.0, 0.0, 0.0, probe), 0.0, 1.0e-9) << probe;
}

TEST (AirBand, TheTwoRealisationsProduceTheSameSignal)
{
    // Same settings, same input: the direct form and the state-variable form differ only by
    // rounding, which is what lets the cross-fade between them stay inaudible.
    const auto in = makeNoise (48000, 0.5, 23);
    struct Case { double frequency, gainDb, slope; };
    for (const auto& c : { Case { 1000.0, 6.0, 0.0 }, Case { 1000.0, -9.0, 0.4 }, Case { 3000.0, -4.0, 1.0 } })
    {
        AirBandFilter a;
        a.setSampleRate (fs);
        a.updateCoefficients (c.frequency, c.gainDb, c.slope);
        SmoothedAirBand b;
        b.setSampleRate (fs);
        b.reset();
        b.moveTo (c.frequency, c.gainDb, c.slope);
        double worst = 0.0;
        for (double x : in)
            worst = std::fmax (worst, std::abs (a.process (x) - b.process (x)));
        EXPECT_LT (worst, 1.0e-9) << c.frequency << " " << c.gainDb << " " << c.slope;
    }
}

TEST (AirBand, StateVariableBandGlidesToNewSettingsWithoutJumps)
{
    // A large move (frequency, gain and slope at once) while a sine plays: the output changes
    // smoothly, settles where the new setting alone would be, and the glide ends.
    const double probe = 2000.0;
    const std::size_t half = 24000;
    const auto in = makeSine (probe, fs, 2 * half, 0.5);
    const double c = 2.0 * std::cos (twoPi * probe / fs);

    SmoothedAirBand band, fresh;
    band.setSampleRate (fs);
    band.reset();
    band.moveTo (300.0, 9.0, 0.0);
    fresh.setSampleRate (fs);
    fresh.reset();
    fresh.moveTo (800.0, -9.0, 0.6);

    std::vector<double> out (in.size()), reference (in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        if (i == half)
            band.moveTo (800.0, -9.0, 0.6);
        out[i] = band.process (in[i]);
        reference[i] = fresh.process (in[i]);
    }

    // An outright switch would jump by the gap between the two settings (about 0.7 here).
    double worst = 0.0, gap = 0.0;
    for (std::size_t n = half / 2; n < in.size(); ++n)
    {
        worst = std::fmax (worst, std::abs (out[n] - c * out[n - 1] + out[n - 2]));
        if (n < half)
            gap = std::fmax (gap, std::abs (out[n] - reference[n]));
    }
    EXPECT_GT (gap, 0.3);
    EXPECT_LT (worst, gap / 100.0);

    EXPECT_FALSE (band.isGliding());
    double endError = 0.0;
    for (std::size_t n = in.size() - 4800; n < in.size(); ++n)
        endError = std::fmax (endError, std::abs (out[n] - reference[n]));
    EXPECT_LT (endError, 1.0e-9);
}

TEST (AirBand, StateVariableGlideTakesAboutTenMillisecondsPerTimeConstant)
{
    // The frequency moves on a log scale: after one time constant (10 ms) it has covered
    // 1 - 1/e of the way, measured in octaves.
    SmoothedAirBand band;
    band.setSampleRate (fs);
    band.reset();
    band.moveTo (200.0, 0.0, 0.0);
    band.moveTo (800.0, 0.0, 0.0);
    for (int i = 0; i < 480; ++i)
        band.process (0.0);
    const double covered = std::log (band.getFrequency() / 200.0) / std::log (4.0);
    EXPECT_NEAR (covered, 1.0 - std::exp (-1.0), 0.03);
}
