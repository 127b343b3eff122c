#include "BandGainComputer.h"

#include <algorithm>
#include <cmath>

namespace morva::dsp
{

namespace
{
    constexpr double gateFadeDb = 16.0;
    constexpr double powerFloor = 1.0e-30;
    constexpr double powerDbPerLn = 4.3429448190325175; // 10 / ln 10
    constexpr double nepersPerDb = 0.11512925464970229; // ln 10 / 20

    inline double powerRatioDb (double num, double den) noexcept
    {
        return powerDbPerLn * std::log (num / den);
    }
}

void BandGainComputer::setGateThreshold (double thresholdDb) noexcept
{
    gateThreshold = thresholdDb;
    gateStartPower = std::pow (10.0, thresholdDb / 10.0);
    gateEndPower = std::pow (10.0, (thresholdDb - gateFadeDb) / 10.0);
}

void BandGainComputer::reset() noexcept
{
    downDetector = floor;
    upDetector = ceiling;
    warmupPeak = ceiling;
    gateDetector = 6.309573444801929e-05; // 10^-4.2
    gain = 1.0;
    gateFactor = 1.0;
    warmupLeft = warmupLength;
}

double BandGainComputer::process (double s) noexcept
{
    double p = s * s + powerFloor;
    double g = 0.0;

    if (warmupLeft > 0)
    {
        // Straight after a reset the detectors jump to the running peak, so a loud start is
        // met with the right gain at once instead of overshooting while they catch up.
        --warmupLeft;
        warmupPeak = std::max (warmupPeak, p);
        p = warmupPeak;
        gateDetector = p;
        downDetector = std::max (floor, p);
        upDetector = std::min (ceiling, p);
        g = powerRatioDb (ceiling, upDetector) * upRatio * gateFactor
          - powerRatioDb (downDetector, floor) * downRatio;
    }
    else
    {
        gateDetector += (p - gateDetector) * (p > gateDetector ? attack : gateRelease);

        downDetector += (p - downDetector) * (p > downDetector ? attack : release);
        if (downDetector < floor)
            downDetector = floor;

        upDetector += (p - upDetector) * (p > upDetector ? attack : release);
        if (upDetector > ceiling)
            upDetector = ceiling;

        // The logarithms are taken only where they are not zero, which on most material is
        // one of the two detectors at a time.
        const double over = downDetector > floor ? powerRatioDb (downDetector, floor) : 0.0;

        double v = 1.0;
        const double gatePower = gateDetector + powerFloor;
        if (gatePower < gateStartPower)
        {
            if (gatePower <= gateEndPower)
            {
                v = 0.0;
            }
            else
            {
                const double t = powerDbPerLn * std::log (gatePower);
                const double w = std::max (0.0, 1.0 - (gateThreshold - t) * (1.0 / gateFadeDb));
                v = w * w;
            }
        }

        if (v < gateFactor)
            v = gateFactor + (v - gateFactor) * gateSmoothing;
        gateFactor = v;

        const double under = (v > 0.0 && upDetector < ceiling) ? powerRatioDb (ceiling, upDetector) : 0.0;
        g = under * upRatio * v - over * downRatio;
    }

    gain = g == 0.0 ? 1.0 : std::exp (std::min (maxGainDb, g) * nepersPerDb);
    return gain;
}

void BandGainComputer::clearTinyStates() noexcept
{
    if (gateFactor < 1.0e-15)
        gateFactor = 0.0;
}

} // namespace morva::dsp
