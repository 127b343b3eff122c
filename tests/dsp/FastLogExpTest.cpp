/*
 * Compares fastLog and fastExp with the standard library, over the range of powers and exponents
 * the gain computers need. Logs are checked by absolute error over 44 decades and at edge points,
 * and exps by relative error. Both must be exact at 1 and 0, and the two-lane forms must give bit
 * for bit what each lane gives alone.
 */
#include "FastLogExp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace morva::dsp;

// The gain computers need gains, not last bits: a logarithm within 2e-11 and an exponential
// within 1e-11 relative keep every gain within 1e-9 dB.

TEST (FastLogExp, LogMatchesTheLibraryAcrossTheRangeTheGainComputersUse)
{
    // Powers from the 1e-30 floor up to far beyond full scale.
    std::mt19937 rng (1);
    std::uniform_real_distribution<double> exponent (-32.0, 12.0);
    double worst = 0.0;
    for (int i = 0; i < 200000; ++i)
    {
        // The exponent from -32 to 12 spreads x over 1e-32 to 1e12; the error is absolute because
        // the log passes through zero at 1.
        const double x = std::pow (10.0, exponent (rng));
        worst = std::fmax (worst, std::abs (fastLog (x) - std::log (x)));
    }
    EXPECT_LT (worst, 2.0e-11);

    for (double x : { 1.0, 2.0, 0.5, std::sqrt (0.5), std::sqrt (2.0), 1.0e-30, 1.0e300, 3.0e-308 })
        EXPECT_NEAR (fastLog (x), std::log (x), 2.0e-11) << x;
    EXPECT_EQ (fastLog (1.0), 0.0);
}

TEST (FastLogExp, ExpMatchesTheLibraryRelatively)
{
    std::mt19937 rng (2);
    std::uniform_real_distribution<double> y (-60.0, 5.0);
    double worst = 0.0;
    for (int i = 0; i < 200000; ++i)
    {
        const double v = y (rng);
        // The error is relative because results span from about 1e-26 up to about 148.
        worst = std::fmax (worst, std::abs (fastExp (v) / std::exp (v) - 1.0));
    }
    EXPECT_LT (worst, 1.0e-11);

    EXPECT_EQ (fastExp (0.0), 1.0);
    EXPECT_NEAR (fastExp (-700.0) / std::exp (-700.0), 1.0, 1.0e-11);
    // Inputs far below -700 must give exactly what -700 gives, and far above must stay finite.
    EXPECT_EQ (fastExp (-1.0e6), fastExp (-700.0));
    EXPECT_TRUE (std::isfinite (fastExp (1.0e6)));
}

TEST (FastLogExp, TwoLanesGiveWhatEachLaneGivesAlone)
{
    for (double a : { 1.0e-30, 3.7e-9, 0.25, 1.0, 42.0 })
        for (double b : { 2.0e-12, 0.9, 1.5, 1.0e7 })
        {
            const StereoLanes l = fastLog (StereoLanes { a, b });
            EXPECT_EQ (l[0], fastLog (a));
            EXPECT_EQ (l[1], fastLog (b));
            // The second lane uses -log(b) to reach positive arguments, up to about 26.9 for b =
            // 2e-12.
            const StereoLanes e = fastExp (StereoLanes { std::log (a), -std::log (b) });
            EXPECT_EQ (e[0], fastExp (std::log (a)));
            EXPECT_EQ (e[1], fastExp (-std::log (b)));
        }
}
