// The end of a stage: the bonuses, the medals, the stars, the stage's time and where CONTINUE
// goes next; and the scores of a long run that would not fit in 32 bits.

#include "PlayParts.h"

#include <gtest/gtest.h>

#include <limits>

using namespace morva::game;
using morva::game::testing::PlayParts;

TEST (StageEnd, MedalTable)
{
    struct Case
    {
        const char* what;
        int stage;
        bool magnetClear;
        int misses;
        bool replay;
        int medals;
    };
    // The King POS's tip comes at stage 9: before it every clear is worth two or three.
    const Case cases[] {
        { "stage 12, magnet clear, 5 misses", 12, true, 5, false, 3 },
        { "stage 12, magnet clear, 6 misses", 12, true, 6, false, 2 },
        { "stage 5, 9 misses", 5, false, 9, false, 2 },
        { "stage 5, no miss", 5, false, 0, false, 3 },
        { "stage 12 without magnet clear", 12, false, 0, false, 1 },
        { "stage 9 is the tip's own", 9, false, 0, false, 1 },
        { "stage 261 counts as stage 5", 261, false, 0, false, 3 },
        { "a replay from the map", 5, true, 0, true, 0 },
    };
    // countMedals gets the King tip's stage, 9, as its second argument. From stage 9 on, a clear
    // without magnet clear gives 1, and a magnet clear gives 3 with up to 5 misses and 2 with 6.
    // Before 9, no misses give 3 and 9 misses give 2. Stage 261 counts as 5, and a replay from the
    // map gives none.
    for (const auto& c : cases)
        EXPECT_EQ (StageEnd::countMedals (c.stage, 9, c.magnetClear, c.misses, c.replay), c.medals) << c.what;
}

TEST (StageEnd, BonusesOfAClearedStage)
{
    PlayParts parts;
    parts.play.stageNumber = 12;
    // The ten stacks of two are worth 100 for the first and twice the one before for each next,
    // capped at 8000 from the eighth on, for 36,700.
    for (int i = 0; i < 10; ++i)
        parts.addStack (2, 40.0f + 24.0f * (float) i, 300.0f);
    // The gulped King of 9 after a magnet clear is worth 500 times 4 squared, and the waiting King
    // of 30 is worth 300 times 15 squared. In both, the count is halved, rounded down, then
    // squared.
    auto& king = parts.crownKing (9);
    king.gulped = true;
    parts.queue.insertKingCandidate ({ true, false, 30, 256.0f, 0.0f, 414.0f });
    parts.changeKing ([] (KingPlayState& k) { k.magnetClear = true; });
    parts.changeKing ([] (KingPlayState& k) { k.gulpedTotal = 7; });
    // A best chain of 6 gives 600, and 7 friends gulped give 7 * 60 plus 1000.
    parts.changeScoring ([] (ScoringState& s) { s.maxChain = 6; });
    // 12.9 s left counts as 12 whole seconds, worth 200 each: 2400.
    parts.play.timeLeft = 12.9f;
    parts.play.score = 5000;
    parts.play.stageScore = 2000;
    parts.play.clearClock = 12.346f;
    parts.play.chasers.push_back (Piece {});
    parts.stageEnd.clearStage();

    const std::int64_t stacks = 100 + 200 + 400 + 800 + 1600 + 3200 + 6400 + 8000 + 8000 + 8000;
    EXPECT_EQ (stacks, 36700);
    EXPECT_EQ (parts.stageEnd.state().posBonus, stacks + 500 * 4 * 4 + 300 * 15 * 15) << "the magnet King at 500, the waiting one at 300";
    EXPECT_EQ (parts.stageEnd.state().chainBonus, 600);
    EXPECT_EQ (parts.stageEnd.state().friendsBonus, 7 * 60 + 1000);
    EXPECT_EQ (parts.stageEnd.state().secondsLeftAtEnd, 12.0f);
    EXPECT_EQ (parts.stageEnd.state().timeBonus, 2400);
    EXPECT_EQ (parts.stageEnd.state().kingCounts, (std::vector<int> { 9, 30 }));
    EXPECT_EQ (parts.play.score, 5000 + parts.stageEnd.state().posBonus + 600 + 1420 + 2400);
    EXPECT_EQ (parts.play.stageScore, 2000 + parts.stageEnd.state().posBonus + 600 + 1420 + 2400);
    EXPECT_TRUE (parts.play.chasers.empty());
    EXPECT_EQ (parts.stageEnd.state().medalsEarned, 3);

    // The records: stars, the stage's time (12.346 s is 1235 hundredths), the next stage.
    EXPECT_EQ (parts.records.stageStars[11], 3);
    // Stage 12's records sit at index 11, the stage minus one.
    EXPECT_EQ (parts.records.bestTimes[11], 1235);
    EXPECT_EQ (parts.stageEnd.state().stageTime.time, 1235);
    EXPECT_FALSE (parts.stageEnd.state().stageTime.newRecord) << "the first time is no record to beat";
    EXPECT_EQ (parts.records.resumeStage, 13);
    // Three record files are written, in this order.
    EXPECT_EQ (parts.host.savedRecords,
               (std::vector<RecordFile> { RecordFile::starsFirstLap, RecordFile::bestTimes, RecordFile::storyProgress }));
}

TEST (StageEnd, StageTimesAndWhatEachClearRecords)
{
    struct Case
    {
        const char* what;
        int stage;
        float clearClock;
        int oldBest;
        bool timeAttack, replay;
        int time, best, resume;
        bool newRecord, crown;
    };
    // Times are in hundredths, so 10 s is 1000, and the best becomes the lower of old and new,
    // while 1500 s is held at 99999. A time attack leaves time -1 and the records unchanged, and a
    // replay sets time and best but not resumeStage. Stage 256 earns the crown with no next stage;
    // 512 has no next stage either but no crown.
    const Case cases[] {
        { "faster than the best", 3, 10.0f, 1500, false, false, 1000, 1000, 4, true, false },
        { "slower keeps the best", 3, 20.0f, 1500, false, false, 2000, 1500, 4, false, false },
        { "above 999.99 s", 3, 1500.0f, 0, false, false, 99999, 99999, 4, false, false },
        { "time attack records nothing", 3, 10.0f, 1500, true, false, -1, 1500, 0, false, false },
        { "a replay keeps its time but not the resume stage", 3, 10.0f, 0, false, true, 1000, 1000, 0, false, false },
        { "the lap's last stage earns the crown; next is 0", 256, 30.0f, 0, false, false, 3000, 3000, 0, false, true },
        { "after stage 512, 0 as well", 512, 30.0f, 0, false, false, 3000, 3000, 0, false, false },
    };
    for (const auto& c : cases)
    {
        PlayParts parts;
        parts.play.stageNumber = c.stage;
        parts.play.clearClock = c.clearClock;
        parts.play.timeAttack = c.timeAttack;
        parts.play.replayFromMap = c.replay;
        parts.records.bestTimes[(size_t) c.stage - 1] = c.oldBest;
        // resumeStage starts at 0 so each case shows whether the clear set it.
        parts.records.resumeStage = 0;
        parts.stageEnd.clearStage();
        EXPECT_EQ (parts.stageEnd.state().stageTime.time, c.time) << c.what;
        EXPECT_EQ (parts.records.bestTimes[(size_t) c.stage - 1], c.best) << c.what;
        EXPECT_EQ (parts.stageEnd.state().stageTime.newRecord, c.newRecord) << c.what;
        EXPECT_EQ (parts.records.resumeStage, c.resume) << c.what;
        EXPECT_EQ (parts.records.crownEarned, c.crown) << c.what;
        // Stars are stored only for a clear that is neither time attack nor replay.
        EXPECT_EQ (parts.records.stageStars[(size_t) c.stage - 1] > 0, ! c.timeAttack && ! c.replay) << c.what;
    }
}

TEST (StageEnd, AStageOpenedAheadLeadsBackToTheMap)
{
    PlayParts parts;
    parts.play.stageNumber = 40;
    // Stage 40 is in the host's list of stages opened ahead, so the clear returns to the map and
    // leaves resumeStage at 7.
    parts.host.rouletteAhead = { 40 };
    parts.records.resumeStage = 7;
    parts.stageEnd.clearStage();
    EXPECT_TRUE (parts.play.backToMap);
    EXPECT_EQ (parts.records.resumeStage, 7) << "CONTINUE still goes to the first stage without a star";
}

TEST (StageEnd, ABigKingsBonusNeedsSixtyFourBits)
{
    // 900 friends in one King after a magnet clear: 500 x 450^2 = 101,250,000 on one stage.
    PlayParts parts;
    parts.play.stageNumber = 117;
    auto& king = parts.crownKing (900);
    king.gulped = true;
    parts.changeKing ([] (KingPlayState& k) { k.magnetClear = true; });
    // With no time left and no chain, the 1000 added below matches the friends bonus's fixed part
    // seen in the earlier test.
    parts.play.timeLeft = 0.0f;
    // Starting just under the int32 top, the sum lands well past it and is kept whole in 64 bits.
    parts.play.score = std::numeric_limits<std::int32_t>::max() - 1000;
    parts.stageEnd.clearStage();
    EXPECT_EQ (parts.stageEnd.state().posBonus, 101'250'000);
    EXPECT_EQ (parts.play.score, (std::int64_t) std::numeric_limits<std::int32_t>::max() - 1000 + 101'250'000 + 1000);

    // However long the run, the score holds at the top of its range.
    PlayParts top;
    auto& k = top.crownKing (900);
    k.gulped = true;
    top.changeKing ([] (KingPlayState& own) { own.magnetClear = true; });
    // Five below the int64 top, the 101,250,000 bonus stops at the top.
    top.play.score = std::numeric_limits<std::int64_t>::max() - 5;
    top.stageEnd.clearStage();
    EXPECT_EQ (top.play.score, std::numeric_limits<std::int64_t>::max());
}

TEST (StageEnd, TimeUpSettlesTheKings)
{
    PlayParts parts;
    // With one King mid-hop and one waiting in the queue, time running out sets both hopT values
    // to -1 and sends event 31 once.
    parts.crownKing (12).hopT = 0.4f;
    parts.queue.insertKingCandidate ({ true, false, 20, 200.0f, 10.0f, 300.0f });
    parts.stageEnd.timeRanOut();
    EXPECT_TRUE (parts.play.timeUp);
    EXPECT_EQ (parts.play.kingPos.hopT, -1.0f);
    EXPECT_EQ (parts.play.kingQueue[0].hopT, -1.0f);
    EXPECT_EQ (parts.countEvents (31), 1);
}
