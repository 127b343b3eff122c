/*
 * Checks three behaviours of the peak filter, block by block: parameter changes glide toward new
 * targets, re-enabling after an inactive block jumps straight to the targets with cleared state,
 * and each channel index keeps its own filter state.
 */
#include "VuvirEdePeak.h"

#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morva::dsp;
using namespace morva::test;

TEST (VuvirEdePeak, SettingsGlideAQuarterOfTheWayEachBlock)
{
    VuvirEdePeak p;
    p.prepare (48000.0);
    // At 0 dB the test expects no processing, even while enabled.
    p.updateBlock (true, 1000.0, 0.0, 1.0);
    EXPECT_FALSE (p.isProcessing());

    // Each block closes a quarter of the remaining gap, so 0.75^k of it is left after block k;
    // block 1 expects 3 dB, 1250 Hz and Q 1.5.
    for (int block = 1; block <= 4; ++block)
    {
        p.updateBlock (true, 2000.0, 12.0, 3.0);
        const double left = std::pow (0.75, block);
        EXPECT_NEAR (p.getGainDb(), 12.0 * (1.0 - left), 1.0e-12) << block;
        EXPECT_NEAR (p.getFrequency(), 2000.0 - 1000.0 * left, 1.0e-9) << block;
        EXPECT_NEAR (p.getQ(), 3.0 - 2.0 * left, 1.0e-12) << block;
        EXPECT_TRUE (p.isProcessing());
    }
}

TEST (VuvirEdePeak, AfterBeingInactiveItStartsAtItsTargetsFromSilence)
{
    VuvirEdePeak p;
    p.prepare (48000.0);
    p.updateBlock (true, 1000.0, 9.0, 2.0);
    for (double x : makeNoise (4800, 0.9, 47))
        p.process (0, x);

    p.updateBlock (false, 1000.0, 9.0, 2.0); // muted
    EXPECT_FALSE (p.isProcessing());

    // After an inactive block, the new targets must be taken exactly, with no glide.
    p.updateBlock (true, 3000.0, -6.0, 1.0);
    EXPECT_EQ (p.getFrequency(), 3000.0);
    EXPECT_EQ (p.getGainDb(), -6.0);
    EXPECT_EQ (p.getQ(), 1.0);
    // Cleared state: silence in gives silence out at once.
    EXPECT_EQ (p.process (0, 0.0), 0.0);
    EXPECT_EQ (p.process (1, 0.0), 0.0);
}

TEST (VuvirEdePeak, ChannelsKeepTheirOwnState)
{
    VuvirEdePeak p;
    p.prepare (48000.0);
    p.updateBlock (true, 500.0, 12.0, 4.0);
    // An impulse on channel 0 must leave channel 1 silent while channel 0 still rings.
    p.process (0, 1.0);
    EXPECT_EQ (p.process (1, 0.0), 0.0);
    EXPECT_NE (p.process (0, 0.0), 0.0);
}
