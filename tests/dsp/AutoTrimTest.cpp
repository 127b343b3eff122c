#include "AutoTrim.h"
#include "DspMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using morva::dsp::AutoTrim;

namespace
{
constexpr double fs = 48000.0;

/** A quiet tone with the given full-scale spikes at sample positions; returns the trim gain
    after the signal has run, plus enough silence-free tail for the smoothing to settle. */
double runWithSpikes (AutoTrim& trim, const std::vector<std::pair<int, double>>& spikes, int length)
{
    double gain = 1.0;
    for (int i = 0; i < length; ++i)
    {
        double x = 0.1 * std::sin (2.0 * M_PI * 440.0 * i / fs);
        for (const auto& [at, peak] : spikes)
            if (i == at)
                x = peak;
        gain = trim.process (x, x);
    }
    return gain;
}

AutoTrim smartTrim()
{
    AutoTrim trim;
    trim.prepare (fs);
    trim.setModeParameter (AutoTrim::smart);
    trim.beginBlock (0.0);
    return trim;
}

double db (double g) { return 20.0 * std::log10 (g); }

const int afterHoldOff = (int) (0.5 * fs) + 100;
const int settled = afterHoldOff + (int) (0.5 * fs);
} // namespace

TEST (AutoTrim, TwoOversWithinFiveMillisecondsBringTheDeeperOneToMinusOneDbfs)
{
    struct Case { const char* what; double first, second; int gap; bool trims; };
    const Case cases[] = {
        { "two equal overs 3 ms apart", 1.2, 1.2, (int) (0.003 * fs), true },
        { "the deeper of two different overs", 1.1, 1.4, (int) (0.002 * fs), true },
        { "two overs 6 ms apart", 1.2, 1.2, (int) (0.006 * fs), false },
        { "a single over", 1.2, 0.0, 10, false },
        { "peaks of exactly 0.999", 0.999, 0.999, 10, false },
    };
    for (const auto& c : cases)
    {
        auto trim = smartTrim();
        std::vector<std::pair<int, double>> spikes { { afterHoldOff, c.first } };
        if (c.second > 0.0)
            spikes.push_back ({ afterHoldOff + c.gap, c.second });
        const double gain = runWithSpikes (trim, spikes, settled);

        if (c.trims)
        {
            const double deepest = std::max (c.first, c.second);
            EXPECT_NEAR (db (deepest * gain), -1.0, 0.01) << c.what;
            EXPECT_TRUE (trim.wantsResult()) << c.what;
        }
        else
        {
            EXPECT_NEAR (gain, 1.0, 1.0e-9) << c.what;
            EXPECT_FALSE (trim.wantsResult()) << c.what;
        }
    }
}

TEST (AutoTrim, HoldOffAfterPrepareAndAfterSilenceIgnoresOvers)
{
    auto trim = smartTrim();
    // Overs inside the first half second are not detected.
    EXPECT_NEAR (runWithSpikes (trim, { { 1000, 1.5 }, { 1050, 1.5 } }, settled), 1.0, 1.0e-9);

    // 200 ms of silence, then a loud start: the hold-off applies again.
    for (int i = 0; i < (int) (0.25 * fs); ++i)
        trim.process (0.0, 0.0);
    EXPECT_NEAR (runWithSpikes (trim, { { 100, 1.5 }, { 150, 1.5 } }, 2000), 1.0, 1.0e-9);
}

TEST (AutoTrim, OffModeClearsTheOffsetAndStrictCountsAsSmart)
{
    auto trim = smartTrim();
    trim.setModeParameter (1.0f); // STRICT
    EXPECT_EQ (trim.getMode(), AutoTrim::smart);
    runWithSpikes (trim, { { afterHoldOff, 1.3 }, { afterHoldOff + 5, 1.3 } }, settled);
    ASSERT_LT (trim.getOffsetDb(), -1.0);

    trim.setModeParameter (AutoTrim::off);
    EXPECT_EQ (trim.getOffsetDb(), 0.0);
    // The gain glides back to unity and nothing trims it again.
    EXPECT_NEAR (runWithSpikes (trim, { { 10, 2.0 }, { 15, 2.0 } }, (int) (0.5 * fs)), 1.0, 1.0e-4);
}

TEST (AutoTrim, OffsetNeverGoesBelowMinusForty)
{
    auto trim = smartTrim();
    runWithSpikes (trim, { { afterHoldOff, 1000.0 }, { afterHoldOff + 5, 1000.0 } }, settled);
    EXPECT_DOUBLE_EQ (trim.getOffsetDb(), AutoTrim::lowestOffsetDb);
}

TEST (AutoTrim, OnlyTheAppliedPartLeavesTheDetector)
{
    // -3.2 dB found with the parameter at -28 dB: only -2 dB fit into the parameter's range.
    auto trim = smartTrim();
    trim.beginBlock (-28.0);
    const double over = 0.8912509381337456 * std::pow (10.0, 3.2 / 20.0) / std::pow (10.0, -28.0 / 20.0);
    runWithSpikes (trim, { { afterHoldOff, over }, { afterHoldOff + 5, over } }, afterHoldOff + 10);
    ASSERT_NEAR (trim.getOffsetDb(), -3.2, 1.0e-6);

    trim.beginBlock (-30.0);
    trim.applyResult (-2.0);
    EXPECT_NEAR (trim.getOffsetDb(), -1.2, 1.0e-9);
    EXPECT_NEAR (-30.0 + trim.getOffsetDb(), -31.2, 1.0e-9) << "the total trim must not rise";
    EXPECT_FALSE (trim.wantsResult()) << "nothing more fits, so nothing more is asked for";

    trim.applyResult (-1.2);
    EXPECT_NEAR (trim.getOffsetDb(), 0.0, 1.0e-9);
}

TEST (AutoTrim, SilenceCountedInBlocksWhileOffRestartsTheHoldOffAsSampleBySample)
{
    // Detection runs for a second (the hold-off expires), then the trim is off while a sound,
    // a gap and a sound pass; switched back on, two overs come at once. Only a gap of 200 ms or
    // more gives the hold-off back, which then ignores the overs.
    struct Case
    {
        double gapSeconds;
        bool oversIgnored;
    };
    for (const auto& c : { Case { 0.25, true }, Case { 0.15, false }, Case { 0.0, false } })
        for (const int blockLength : { 1, 7, 64, 512, 12000 })
        {
            SCOPED_TRACE (testing::Message() << "gap " << c.gapSeconds << " s, blocks of " << blockLength);
            auto trim = smartTrim();
            runWithSpikes (trim, {}, (int) fs);
            trim.setModeParameter (AutoTrim::off);

            std::vector<double> signal;
            for (int i = 0; i < (int) (0.1 * fs); ++i)
                signal.push_back (0.1 * std::sin (2.0 * M_PI * 440.0 * i / fs));
            signal.insert (signal.end(), (size_t) (c.gapSeconds * fs), 0.0);
            signal.insert (signal.end(), 5, 0.2);
            std::vector<double> gains (signal.size());
            for (size_t i = 0; i < signal.size(); i += (size_t) blockLength)
            {
                const int n = (int) std::min ((size_t) blockLength, signal.size() - i);
                trim.processBlock (signal.data() + i, signal.data() + i, gains.data() + i, n);
            }

            trim.setModeParameter (AutoTrim::smart);
            runWithSpikes (trim, { { 100, 1.5 }, { 150, 1.5 } }, 200);
            EXPECT_EQ (morva::dsp::exactlyEqual (trim.getOffsetDb(), 0.0), c.oversIgnored);
        }
}

TEST (AutoTrim, BlocksDetectAsSampleBySample)
{
    // Overs inside, at the end of and after the hold-off, a silence that gives the hold-off back
    // and overs after it: every gain and the final offset the same in blocks of any length.
    std::vector<double> signal;
    const auto tone = [&] (double seconds, std::vector<std::pair<int, double>> spikes) {
        const size_t start = signal.size();
        for (int i = 0; i < (int) (seconds * fs); ++i)
            signal.push_back (0.1 * std::sin (2.0 * M_PI * 440.0 * i / fs));
        for (const auto& [at, peak] : spikes)
            signal[start + (size_t) at] = peak;
    };
    // A short silence first: the hold-off runs on through it and ends at sample 24000, where
    // two overs come.
    signal.insert (signal.end(), (size_t) (0.1 * fs), 0.0);
    tone (0.6, { { 1000, 1.5 }, { 1050, 1.5 }, { 19200, 1.25 }, { 19203, 1.25 }, { 26000, 1.2 }, { 26100, 1.2 }, { 27000, 1.3 } });
    signal.insert (signal.end(), (size_t) (0.25 * fs), 0.0);
    tone (0.8, { { 100, 1.5 }, { 150, 1.5 }, { 30000, 1.4 }, { 30040, 1.4 } });

    const auto run = [&] (int blockLength) {
        auto trim = smartTrim();
        std::vector<double> gains (signal.size());
        for (size_t i = 0; i < signal.size(); i += (size_t) blockLength)
        {
            const int n = (int) std::min ((size_t) blockLength, signal.size() - i);
            trim.processBlock (signal.data() + i, signal.data() + i, gains.data() + i, n);
        }
        return std::pair { gains, trim.getOffsetDb() };
    };
    const auto [singleGains, singleOffset] = run (1);
    ASSERT_LT (singleOffset, -2.0) << "the overs after the hold-offs must be found";
    for (const int blockLength : { 5, 64, 700, 12000 })
    {
        const auto [gains, offset] = run (blockLength);
        EXPECT_EQ (offset, singleOffset) << "blocks of " << blockLength;
        EXPECT_EQ (gains, singleGains) << "blocks of " << blockLength;
    }
}
