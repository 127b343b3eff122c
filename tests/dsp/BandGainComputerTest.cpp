#include "BandGainComputer.h"

#include "support/Measures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morva::dsp;
using namespace morva::test;

namespace
{
    // A computer with the low band's character at 48 kHz: floor -28 dB, ceiling -35 dB.
    BandGainComputer<double> makeComputer (double floorDb = -28.0, double ceilingDb = -35.0)
    {
        const double fs = 48000.0;
        const auto coef = [fs] (double ms) { return 1.0 / (std::fmax (5.0, ms * fs / 1000.0) + 1.0); };
        BandGainComputer<double> c;
        c.setThresholds (std::pow (10.0, floorDb / 10.0), std::pow (10.0, ceilingDb / 10.0));
        c.downRatio = 0.9;
        c.upRatio = 0.8;
        c.attack = coef (2.8);
        c.release = coef (40.0);
        c.gateRelease = coef (60.0);
        c.gateSmoothing = coef (30.0);
        c.warmupLength = (int) std::fmax (12.0 * fs / 1000.0, 8.0);
        c.setGateThreshold (-58.0);
        c.reset();
        return c;
    }

    // Gain (dB) after holding a constant band sample long enough for every detector to settle.
    double settledGainDb (BandGainComputer<double>& c, double levelDb)
    {
        const double s = fromDb (levelDb);
        double g = 1.0;
        for (int i = 0; i < 48000 * 10; ++i)
            g = c.process (s);
        return toDb (g);
    }
}

TEST (BandGainComputer, StaticCurveOnASteadyLevel)
{
    // Expected gains worked out by hand from the curve: 0.9 of the excess over -28 dB taken
    // off; 0.8 of the shortfall under -35 dB added, weighted by the gate's squared ramp from
    // 1 at -58 dB to 0 at -74 dB; no more than +30.103 dB.
    struct Case { double levelDb, expectedDb; };
    const Case cases[] = {
        { 0.0, -25.2 },
        { -10.0, -16.2 },
        { -28.0, 0.0 },
        { -31.0, 0.0 },   // between ceiling and floor: untouched
        { -35.0, 0.0 },
        { -45.0, 8.0 },
        { -58.0, 18.4 },  // gate threshold itself: full weight
        { -66.0, 6.2 },   // weight (1 - 8/16)^2 = 0.25
        { -70.0, 1.75 },  // weight (1 - 12/16)^2 = 0.0625
        { -74.0, 0.0 },
        { -90.0, 0.0 },
    };

    for (const auto& k : cases)
    {
        auto c = makeComputer();
        EXPECT_NEAR (settledGainDb (c, k.levelDb), k.expectedDb, 1.0e-6) << "level " << k.levelDb;
    }
}

TEST (BandGainComputer, LiftIsCappedAtThirtyPointOneDb)
{
    // Ceiling at -7 dB and a level of -50 dB would ask for 0.8 * 43 = 34.4 dB of lift.
    auto c = makeComputer (0.0, -7.0);
    EXPECT_NEAR (settledGainDb (c, -50.0), 20.0 * std::log10 (32.0), 1.0e-9);
}

TEST (BandGainComputer, WarmUpFollowsTheRunningPeakFromTheFirstSample)
{
    auto c = makeComputer();
    const double steadyDb = -16.2; // -10 dB held: 0.9 * 18 dB off

    // A loud start gets its steady gain at once instead of overshooting while detectors rise.
    EXPECT_NEAR (toDb (c.process (fromDb (-10.0))), steadyDb, 1.0e-9);

    // Within the warm-up a quieter sample still gets the peak's gain (the running peak holds).
    for (int i = 1; i < c.warmupLength - 1; ++i)
        c.process (fromDb (-20.0));
    EXPECT_NEAR (toDb (c.process (fromDb (-20.0))), steadyDb, 1.0e-9);

    // After it the detector releases slowly towards the quieter level.
    const double after = toDb (c.process (fromDb (-20.0)));
    EXPECT_GT (after, steadyDb);
    EXPECT_LT (after, steadyDb + 0.1);
}

TEST (BandGainComputer, LiftFadesOutBelowTheGateAndReturnsWithinMilliseconds)
{
    auto c = makeComputer();
    settledGainDb (c, -45.0); // full lift, +8 dB

    // Into near silence: the lift first grows as the up detector releases, then the gate takes
    // it away entirely.
    double most = 0.0, last = 0.0;
    for (int i = 0; i < 48000 * 2; ++i)
    {
        last = toDb (c.process (fromDb (-90.0)));
        most = std::fmax (most, last);
    }
    EXPECT_GT (most, 8.0);
    EXPECT_NEAR (last, 0.0, 1.0e-3);

    // Back to a level inside the gate's ramp (-66 dB, weight 0.25): the detectors attack and
    // the weight rises without smoothing, so the steady lift of 6.2 dB is there within 20 ms.
    double g = 0.0;
    for (int i = 0; i < 960; ++i)
        g = toDb (c.process (fromDb (-66.0)));
    EXPECT_NEAR (g, 6.2, 0.05);
}
