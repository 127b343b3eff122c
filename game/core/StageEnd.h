#pragma once

#include "KingPlay.h"
#include "KingQueue.h"
#include "PlayTouches.h"
#include "Scoring.h"

namespace morva::game
{

/** The end of a stage: on a clear, every bonus, the medals, the stars, the stage's time, where
    CONTINUE resumes and the crown; or the time running out. Both end in the phase that shows
    them; the caller enters it. */
class StageEnd
{
public:
    StageEnd (PlayContext& context, KingQueue& kingQueue, const KingPlay& king, const Scoring& scoring,
              const PlayTouches& finger) noexcept
        : ctx (context), queue (kingQueue), kingPlay (king), score (scoring), touches (finger) {}

    /** Computes and records a cleared stage; the caller then enters Clear. */
    void clearStage();
    /** The time ran out; the caller then enters TimeUp. */
    void timeRanOut();

    /** The medals a cleared stage earns: 3, 2 or 1 (0 for a replay from the map). */
    static int countMedals (int stage, int kingTipStage, bool magnetClear, int misses, bool replay) noexcept;

    /** What the cleared stage left: medals, bonuses, seconds left, the Kings and the time. */
    const StageEndState& state() const noexcept { return own; }
    /** Puts a moment's results in place (tools and tests that build one). */
    void restore (const StageEndState& moment) { own = moment; }
    /** A stage is set up: nothing is left from the last one. */
    void resetForStage() { own = StageEndState {}; }
    /** A lesson passed: the seconds it had left show on its success screen. */
    void keepSecondsLeft() noexcept;

private:
    void addBonuses();
    void recordStars();
    void recordTime();
    void recordResumeAndCrown();

    PlayContext& ctx;
    KingQueue& queue;
    const KingPlay& kingPlay;
    const Scoring& score;
    const PlayTouches& touches;
    StageEndState own;
};

} // namespace morva::game
