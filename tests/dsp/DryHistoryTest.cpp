/*
 * Checks the ring of dry samples: unprepared it reports length zero, and once prepared it returns
 * the pair written any number of advances ago, up to one less than its length, even after the
 * writes have wrapped.
 */
#include "DryHistory.h"

#include <gtest/gtest.h>

using morva::dsp::DryHistory;

TEST (DryHistory, UnpreparedHistoryHasNoLength)
{
    DryHistory h;
    EXPECT_FALSE (h.isPrepared());
    EXPECT_EQ (h.length(), 0);
}

TEST (DryHistory, ReadsBackWhatWasWrittenAnyDistanceAgoAcrossTheWrap)
{
    DryHistory h;
    h.prepare();
    ASSERT_EQ (h.length(), DryHistory::ringLength);

    // Write more than one full turn so the read positions wrap.
    const int total = DryHistory::ringLength + 1000;
    for (int i = 0; i < total; ++i)
    {
        h.put ((float) i, (float) -i);
        h.advance();
    }

    for (int delay : { 1, 87, 4096, DryHistory::ringLength - 1 })
    {
        // The index is not reduced here, so leftAt and rightAt must fold it onto the ring
        // themselves.
        const int index = h.getWriteIndex() - delay;
        // Sample i holds the value i, so the pair written delay advances before the end holds
        // total - delay; delay 1 is the last write.
        EXPECT_EQ (h.leftAt (index), (float) (total - delay)) << "delay " << delay;
        EXPECT_EQ (h.rightAt (index), (float) -(total - delay)) << "delay " << delay;
    }
}
