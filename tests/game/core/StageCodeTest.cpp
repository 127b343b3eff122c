// The stage code: what it carries through the scramble and back, its cap, a code that does not
// read, and a code entered on the title starting its stage with its class's score.

#include "RulesHarness.h"

#include "core/StageCode.h"

#include <gtest/gtest.h>

#include <set>

using namespace morva::game;
using morva::game::testing::RulesHarness;

TEST (StageCode, EveryStageAndScoreClassComesBack)
{
    std::set<StageCode> seen;
    // Every pair of the 16 score classes and stages 1 to 256 is encoded from the class's
    // threshold. It must use only symbols 0 to 7 and decode back to the same stage and class.
    for (int scoreClass = 0; scoreClass < 16; ++scoreClass)
        for (int stage = 1; stage <= 256; ++stage)
        {
            const auto code = encodeStageCode (stage, scoreClassThresholds[(size_t) scoreClass]);
            for (const int symbol : code)
                ASSERT_TRUE (symbol >= 0 && symbol <= 7);
            const auto content = decodeStageCode (code);
            ASSERT_TRUE (content.has_value()) << stage << " " << scoreClass;
            EXPECT_EQ (content->stage, stage);
            EXPECT_EQ (content->scoreClass, scoreClass);
            seen.insert (code);
        }
    EXPECT_EQ (seen.size(), 16u * 256u) << "no two stages and classes share a code";
    // Two encodings of the same pair match, so the code depends only on stage and score.
    EXPECT_EQ (encodeStageCode (77, 123456), encodeStageCode (77, 123456)) << "the same code in every game";
}

TEST (StageCode, ScoresFallIntoTheirClassAndStagesAreHeldToTheFirstLap)
{
    struct Case { std::int64_t score; int scoreClass; };
    // A class starts at its threshold: 1999 is class 0, 2000 class 1 and 150000 class 7. Negative
    // scores fall to 0, and anything from 60000000 up to the int64 top is 15.
    for (const auto& c : { Case { -5, 0 }, Case { 0, 0 }, Case { 1999, 0 }, Case { 2000, 1 }, Case { 149999, 6 },
                           Case { 150000, 7 }, Case { 49999999, 14 }, Case { 60000000, 15 },
                           Case { std::numeric_limits<std::int64_t>::max(), 15 } })
        EXPECT_EQ (getScoreClass (c.score), c.scoreClass) << c.score;

    // Stages outside the first lap's 1 to 256 are held to its ends: 257 reads back as 256 and 0 as
    // 1.
    EXPECT_EQ (decodeStageCode (encodeStageCode (257, 0))->stage, 256);
    EXPECT_EQ (decodeStageCode (encodeStageCode (0, 0))->stage, 1);
    // 3000 falls in class 1, whose threshold of 2000 is the score a decoded code gives back.
    EXPECT_EQ (decodeStageCode (encodeStageCode (5, 3000))->score(), 2000) << "a class starts at its threshold";
}

TEST (StageCode, ACodeThatDoesNotReadIsRefused)
{
    const auto good = encodeStageCode (42, 80000);
    int refused = 0, read = 0;
    // Every change of one symbol to another: those whose check no longer matches are refused.
    for (int i = 0; i < stageCodeLength; ++i)
        for (int v = 0; v < 8; ++v)
        {
            if (v == good[(size_t) i])
                continue;
            auto code = good;
            code[(size_t) i] = v;
            // A changed code that still reads must never give back the original stage and class.
            if (const auto content = decodeStageCode (code); content.has_value())
            {
                ++read;
                EXPECT_NE (std::make_pair (content->stage, content->scoreClass), std::make_pair (42, getScoreClass (80000)));
            }
            else
            {
                ++refused;
            }
        }
    EXPECT_GT (refused, read) << "most slips are caught by the check";

    // Symbols 8 and -1 lie outside 0 to 7.
    for (const auto& wrong : { StageCode { 8, 0, 0, 0, 0 }, StageCode { 0, 0, -1, 0, 0 } })
        EXPECT_FALSE (decodeStageCode (wrong).has_value()) << "only the eight friends are symbols";
}

TEST (StageCode, ACodeFromTheTitleStartsItsStageWithItsScore)
{
    RulesHarness h;
    // A refused code leaves no resume pending.
    EXPECT_FALSE (h.rules.acceptStageCode ({ 8, 8, 8, 8, 8 }));
    EXPECT_FALSE (h.rules.parts().phases.resumePending);

    // 45000 falls in a class whose threshold is 40000, so the stage starts with 40000, not 45000.
    ASSERT_TRUE (h.rules.acceptStageCode (encodeStageCode (12, 45000)));
    h.rules.startFromTitle();
    h.runUntilPhaseLeaves (BimsyPhase::start);
    EXPECT_EQ (h.play().stageNumber, 12);
    EXPECT_EQ (h.play().score, 40000);
}
