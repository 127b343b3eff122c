#pragma once

#include "KingPlay.h"
#include "KingQueue.h"
#include "StageEnd.h"

#include <utility>
#include <vector>

namespace morva::game
{

/** The results screen replaying a stage's score: the count-up to the score before the
    bonuses, each bonus in a step of its own (early stages add the ones not yet introduced at
    once), the stage score, the medals and a new best score. A held press runs it eight times as
    fast. */
class ResultsCount
{
public:
    ResultsCount (PlayContext& context, KingQueue& kingQueue, const KingPlay& king, const StageEnd& end) noexcept
        : ctx (context), queue (kingQueue), kingPlay (king), stageEnd (end) {}

    /** Entering Results: the count starts from the score before the stage's bonuses. */
    void begin();
    /** The step size of this frame: eight times the frame while a press is held. */
    float updateSpeed (float dt);
    /** One frame: the ready clock, the bonus label and the current step. */
    void update (float s, float dt);

    /** A press on the results screen: it is held; on a button that can be tapped, the button
        is remembered for the release. */
    void press (float x, float y);
    /** The results buttons take taps now. */
    bool isResultReadyForTap() const noexcept;

    /** The count's steps and clocks, the press on it and the stage code's panel. */
    const ResultsState& state() const noexcept { return own; }
    /** Puts a moment's results in place (tools and tests that build one). */
    void restore (const ResultsState& moment) { own = moment; }
    /** The finger lifts: a held press no longer runs the count fast. */
    void releasePress();
    /** The holds are let go: no press is held or remembered, and a fast count stops. */
    void dropPress();
    /** A phase begins: the count runs at its pace, no button is pressed, none takes taps yet. */
    void leavePhase();
    /** The button the last press was on (-1 none), forgotten once taken. */
    int takePressedButton() noexcept { return std::exchange (own.pressedButton, -1); }
    void forgetPressedButton() noexcept { own.pressedButton = -1; }
    /** A stage is set up: its score has taken no best score yet. */
    void resetForStage() noexcept { own.hiScoreTaken = false; }

    /** The round buttons under the results. */
    std::vector<ResultButton> getResultButtons() const;
    /** The id of the button within 32 pixels of the point, or -1. */
    int getResultButtonAt (float x, float y) const;

    /** The bonuses that have no results step of their own yet are in the first count. */
    bool isChainIntroduced() const noexcept;
    bool isFriendsIntroduced() const noexcept;
    bool isTimeIntroduced() const noexcept;
    std::int64_t getSilentBonusTotal() const noexcept;

private:
    void showStageCode();
    void updateLabel (float s);
    void countScore (float s);
    void showChainLabel (float s);
    void drainChainAndFriends (float s);
    void showPosBonus (float s);
    void startPosStep();
    void spinNextStack (float s);
    void showKingBonus (float s);
    void takeNextKing();
    void drainTimeBonus (float s);
    void finish (float s, float dt);
    void countStageScore (float s);

    void goTo (int step);
    /** The step after the score count, or after the POS step (without it). */
    int chooseBonusStep (bool withPos) const noexcept;
    void addPosTowards (double value, float s);
    double scoreWithoutBonuses() const noexcept;
    bool fast() const noexcept { return own.fastForward; }
    const StageEndState& ended() const noexcept { return stageEnd.state(); }

    PlayContext& ctx;
    KingQueue& queue;
    const KingPlay& kingPlay;
    const StageEnd& stageEnd;
    ResultsState own;
};

} // namespace morva::game
