#pragma once

namespace morva::dsp
{

/** The limiter's automatic gain: while running it searches for the limiter gain that makes the
    limiter take off about 5 dB, backs off on bursts and strain, settles, and then hands its result
    over once. Driven once per block, plus the strain readout every 50 ms. */
class AutoGain
{
public:
    struct Block
    {
        double blockMs = 0.0;
        bool running = false;              // AUTO mode on and the limiter on
        double limiterGainParameterDb = 0.0;
        // What the last block measured: the peak entering the limiter and the output limiter's
        // lowest overall and meter gains.
        double preLimiterPeakDb = -60.0;
        double lowestOverallGain = 1.0;
        double lowestMeterGain = 1.0;
        bool signalActive = true;
        int materialClass = -1;
    };

    /** Runs one block; returns the limiter gain in dB to use while running. */
    double processBlock (const Block& block) noexcept;

    /** Every 50 ms, with the limiter's accumulated clip excess and largest reduction (dB). */
    void update50ms (double overshoot, double maxReductionDb) noexcept;

    /** True once per run, in the block where the search has settled. */
    bool resultPostedThisBlock() const noexcept { return postedNow; }
    bool isResultReady() const noexcept { return resultReady; }
    double getResultDb() const noexcept { return resultDb; }
    double getGainDb() const noexcept { return gain; }

    static constexpr double targetReductionDb = 5.0;

private:
    void restart (double userGainDb) noexcept;

    double gain = 0.0, cap = 30.0, floorCap = 30.0;
    bool searching = true;
    double searchMs = 0.0;
    double grHold = 0.0, grHoldMs = 0.0;
    double loudHold = -120.0, loudHoldMs = 0.0, loudSlow = -120.0;
    double slowPeak = -120.0;
    double activeMs = 0.0, settleMs = 0.0, lastCap = 30.0;
    double jumpMs = 0.0, lastJumpDb = 0.0, boostMs = 0.0;
    double strainSmoothed = 0.0, strainMs = 0.0;
    bool resultReady = false, postedNow = false;
    double resultDb = 0.0;
};

} // namespace morva::dsp
