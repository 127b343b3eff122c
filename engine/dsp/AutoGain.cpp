/*
 * Drives the limiter's automatic gain once per block, with a slow strain value fed separately
 * every 50 ms. While idle it keeps resetting to the user's gain. While running it first searches
 * upward from a peak-based estimate until the held gain reduction nears the target or strain
 * shows, then backs off 0.3 dB and ends the search. After that a cap steps down on overshoot or
 * strain and creeps back up slowly, while large bursts cut the gain at once in either stage. The
 * result is posted once, after the cap has held for 4 s and at least 8 s of loud signal have
 * passed.
 */
#include "AutoGain.h"
#include "DspMath.h"

#include <algorithm>
#include <cmath>

namespace morva::dsp
{

namespace
{
double reductionDb (double gain) { return -gainToDb (gain); }

// A peak hold: a new maximum is taken at once; after 1.5 s without one the hold falls at
// fallDbPerSecond, never below the present value.
void followHold (double x, double& hold, double& heldMs, double blockMs, double fallDbPerSecond) noexcept
{
    if (x >= hold)
    {
        hold = x;
        heldMs = 0.0;
        return;
    }
    heldMs += blockMs;
    // With a fall of 3 dB/s and 10 ms blocks, a stale hold drops 0.03 dB per block.
    if (heldMs > 1500.0)
        hold = std::max (x, hold - fallDbPerSecond * blockMs / 1000.0);
}
} // namespace

void AutoGain::restart (double userGainDb) noexcept
{
    gain = userGainDb;
    cap = floorCap = 30.0;
    searching = true;
    searchMs = grHold = grHoldMs = settleMs = activeMs = jumpMs = boostMs = strainMs = 0.0;
    lastCap = 30.0;
    loudHold = loudSlow = -120.0;
    loudHoldMs = 0.0;
    resultReady = false;
}

double AutoGain::processBlock (const Block& b) noexcept
{
    const double m = b.blockMs;
    postedNow = false;

    // Falls 0.6 dB per second and is tracked even while idle, so a new search starts from recent
    // peaks.
    slowPeak = std::max (slowPeak - 0.0006 * m, b.preLimiterPeakDb);

    if (! b.running)
    {
        // restart leaves slowPeak and strainSmoothed untouched.
        restart (b.limiterGainParameterDb);
        return gain;
    }

    constexpr double T = targetReductionDb;
    constexpr double N = T - 0.5;
    const double R = reductionDb (b.lowestOverallGain);
    const double S = reductionDb (b.lowestMeterGain);
    const bool strained = strainSmoothed >= 0.3;

    followHold (S, grHold, grHoldMs, m, 3.0);

    const bool loud = b.preLimiterPeakDb > -50.0 && b.signalActive;
    if (loud)
    {
        followHold (b.preLimiterPeakDb, loudHold, loudHoldMs, m, 6.0);
        loudSlow = std::max (loudSlow - 0.1 * m / 1000.0, loudHold);
        activeMs += m;
    }

    const bool stable = loudHold >= loudSlow - 3.0;
    const bool reached = grHold >= N || strained;
    // room is 1 when grHold is at least 2 dB below N and 0 at N; grHold 3.5 gives 0.5.
    const double room = std::clamp ((N - grHold) * 0.5, 0.0, 1.0);
    // Before any reduction shows, the rate is effectively unbounded, so the m * half / 4000 term
    // alone limits the climb.
    const double rate = grHold > 0.3 ? 1.5 : 1.0e9;

    for (double* timer : { &jumpMs, &boostMs, &strainMs })
        if (*timer > 0.0)
            *timer -= m;

    // A burst far beyond the target pulls the gain down at once, at most 0.6 dB per ms.
    if (R > T + 4.0 && (jumpMs <= 0.0 || R > lastJumpDb + 1.0))
    {
        // The first jump cuts from T + 2; within the 250 ms window only growth beyond lastJumpDb
        // counts. For R = 10, d = 3, a 2.66 dB cut, capped at 0.6 dB per ms.
        const double d = jumpMs > 0.0 ? R - lastJumpDb : R - (T + 2.0);
        gain = std::max (0.0, gain - std::min (0.6 * m, d / 1.1275));
        cap = std::min (cap, gain);
        floorCap = std::min (floorCap, cap);
        searching = false;
        jumpMs = 250.0;
        lastJumpDb = R;
    }

    if (loud && searching)
    {
        if (searchMs < 4000.0)
        {
            searchMs += m;
            // With slowPeak at -10 dB, the estimate is 14.7 / 1.1275 ≈ 13.04 dB, so the search
            // ramps toward 6.52 dB.
            const double estimate = std::clamp ((T - 0.3 - slowPeak) / 1.1275, 0.0, 30.0);
            const double half = estimate * 0.5;
            if (half > gain)
                gain = std::min (half, gain + room * std::min (rate * m / 1000.0, m * half / 4000.0));
        }
        else if (stable)
        {
            gain = std::min (30.0, gain + m * room * std::min (rate, 8.0) / 1000.0);
        }

        if (reached)
        {
            gain = cap = std::max (0.0, gain - 0.3);
            floorCap = cap;
            searching = false;
        }
    }
    else if (loud)
    {
        const bool overTarget = S >= T && boostMs <= 0.0;
        const bool strainBackOff = strained && strainMs <= 0.0;
        if (overTarget || strainBackOff)
        {
            // boostMs spaces successive 0.3 dB cuts by 300 ms, and a strain-only cut also blocks
            // further strain cuts for 1 s.
            cap = std::max (0.0, cap - 0.3);
            floorCap = std::min (floorCap, cap);
            boostMs = 300.0;
            if (! overTarget)
                strainMs = 1000.0;
        }
        else if (N - 1.0 > grHold && stable)
        {
            const double u = 0.25 * m / 1000.0;
            // Climbs 0.25 dB per second and never more than 0.4 dB above floorCap.
            cap = std::min (std::min (30.0, floorCap + 0.4), cap + u);
            gain = std::min (cap, gain + u);
        }
        gain = std::clamp (std::min (cap, gain), 0.0, 30.0);
    }

    // Material of class 3 gets no more than 1 dB of drive.
    bool capped = false;
    if (b.materialClass == 3)
    {
        if (gain > 1.0)
        {
            gain = std::max (1.0, gain - 30.0 * m / 1000.0);
            cap = std::min (cap, gain);
            floorCap = std::min (floorCap, gain);
        }
        capped = gain >= 0.99;
    }

    const bool done = gain >= 29.99 || capped;

    if ((! searching || done) && ! resultReady)
    {
        // Any cap move over 0.5 dB restarts the 4 s settle count.
        if (! done && std::abs (cap - lastCap) > 0.5)
        {
            lastCap = cap;
            settleMs = 0.0;
        }
        else if (loud && stable)
        {
            settleMs += m;
        }

        if (settleMs >= 4000.0 && activeMs >= 8000.0)
        {
            resultDb = gain;
            resultReady = true;
            postedNow = true;
        }
    }

    return gain;
}

void AutoGain::update50ms (double overshoot, double maxReductionDb) noexcept
{
    const int overshootLevel = overshoot > 1.0e9 ? 2 : (overshoot > 15.0 ? 1 : 0);
    const int reductionLevel = maxReductionDb >= 7.0 ? 2 : (maxReductionDb >= 5.0 ? 1 : 0);
    const double input = std::max (overshootLevel, reductionLevel) >= 1 ? 1.0 : 0.0;
    // This is a one-pole smoother over 30 updates. From 0 with steady input, it passes the 0.3
    // strain threshold after 11 updates, about 550 ms.
    strainSmoothed += (input - strainSmoothed) / 30.0;
}

} // namespace morva::dsp
