/*
 * Runs the results screen after a stage: it counts the shown score up through steps for the
 * position stacks and Kings, the chain and friends bonuses and the time bonus, then the stage
 * score and the medals. update calls the handler for own.step each frame; each handler advances
 * its clock by s, moves shownScore towards its target and calls goTo when done, with
 * chooseBonusStep choosing the next step. Bonuses the stage number has not yet introduced are
 * folded silently into the starting count rather than drained. updateSpeed turns a held press into
 * an eightfold time step with a rising ticker, and press, releasePress, dropPress and leavePhase
 * stop that ticker.
 */
#include "ResultsCount.h"

#include "Effects.h"
#include "ListOrderings.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace morva::game
{
namespace
{
int sizeClass (size_t members) noexcept
{
    // Buckets: 0-3 members class 0, 4-7 class 1, 8-15 class 2, 16-31 class 3, 32 and more class 4.
    return members < 4 ? 0 : members < 8 ? 1 : members < 16 ? 2 : members < 32 ? 3 : 4;
}

/** 100, 200, 400 ... for the stacks in the order they are shown, each at most 8000. */
double stackValue (int index) noexcept
{
    // Doubles once per index while below 8000: index 0 gives 100, index 3 gives 800, index 6 gives
    // 6400, and index 7 reaches 12800, which the min brings to 8000.
    double value = 100.0;
    for (int i = 0; i < index && value < 8000.0; ++i)
        value *= 2.0;
    return std::min (value, 8000.0);
}

std::int64_t kingValue (const KingPos& king, bool magnetClear) noexcept
{
    // count 7 gives half 3, so 3 * 3 * 100 * 3 = 2700, or * 5 = 4500 when gulped with a magnet
    // clear; a count below 2 still counts as half 1.
    const std::int64_t half = std::max (1, king.count / 2);
    return half * half * 100 * (king.gulped && magnetClear ? 5 : 3);
}
} // namespace

//==============================================================================
bool ResultsCount::isChainIntroduced() const noexcept
{
    const auto& p = ctx.play;
    // The chain bonus gets its own step from stage 8, or always after time up or in a replay;
    // earlier it is silent.
    return p.timeUp || p.replayFromMap || p.stageNumber >= 8;
}

bool ResultsCount::isFriendsIntroduced() const noexcept
{
    const auto& p = ctx.play;
    return p.timeUp || p.replayFromMap || p.stageNumber >= 10;
}

bool ResultsCount::isTimeIntroduced() const noexcept
{
    const auto& p = ctx.play;
    return p.timeUp || p.replayFromMap || p.stageNumber >= 6;
}

std::int64_t ResultsCount::getSilentBonusTotal() const noexcept
{
    const auto& p = ctx.play;
    if (p.timeUp || p.replayFromMap)
        return 0;
    // Sums the bonuses whose step is not yet introduced: at stage 7 chain and friends are silent
    // while time is shown.
    return (isFriendsIntroduced() ? 0 : ended().friendsBonus) + (isChainIntroduced() ? 0 : ended().chainBonus)
         + (isTimeIntroduced() ? 0 : ended().timeBonus);
}

double ResultsCount::scoreWithoutBonuses() const noexcept
{
    const auto& p = ctx.play;
    // The score with all four bonuses taken out, the position bonus included.
    return (double) p.score - (double) ended().timeBonus - (double) ended().friendsBonus - (double) ended().posBonus - (double) ended().chainBonus;
}

void ResultsCount::begin()
{
    const auto& p = ctx.play;
    auto& r = own;
    r = ResultsState {};
    // The score before the stage, floored at 0, is the base countScore's increment is measured
    // from.
    r.scoreBeforeStage = std::max<std::int64_t> (0, p.score - p.stageScore);
    // This is the same value countScore aims for, so its first call passes straight to the first
    // bonus step.
    r.shownScore = scoreWithoutBonuses() + (double) getSilentBonusTotal();
    // Only introduced bonuses are left to drain; a time bonus not yet introduced counts as already
    // shown, so drainTimeBonus finds nothing left.
    r.chainLeft = isChainIntroduced() ? (double) ended().chainBonus : 0.0;
    r.friendsLeft = isFriendsIntroduced() ? (double) ended().friendsBonus : 0.0;
    r.timeShown = isTimeIntroduced() ? 0.0 : (double) ended().timeBonus;
    r.secondsShown = ended().secondsLeftAtEnd;
}

//==============================================================================
float ResultsCount::updateSpeed (float dt)
{
    auto& p = ctx.play;
    auto& r = own;
    // Outside the results phase time runs normally and fast mode is cleared.
    if (p.phase != BimsyPhase::results)
    {
        r.fastForward = false;
        r.holdTimer = 0.0f;
        return dt;
    }
    // press sets holdTimer to 0.12, so even a quick tap speeds the count for that long.
    r.holdTimer = std::max (0.0f, r.holdTimer - dt);

    // Counting remains until the final step, and there until time is up or the stage score has
    // finished counting.
    const bool stepsLeft = r.step != ResultsState::final || (! p.timeUp && ! r.countDone);
    const bool held = p.pointerDown && r.pressHeld;
    const bool fastNow = stepsLeft && (held || r.holdTimer > 0.0f);
    // Leaving fast mode silences the ticker and returns the plain dt for that frame.
    if (r.fastForward && ! fastNow)
    {
        ctx.setTicker (0.0);
        r.fastForward = false;
        return dt;
    }
    r.fastForward = fastNow;
    if (! fastNow)
        return dt;
    // Without sound, or when only the hold timer keeps it fast, time runs eight times faster with
    // no ticker.
    if (! ctx.soundAllowed() || ! held)
        return 8.0f * dt;

    // The ticker rises with the count: through the bonuses, then through the stage score.
    double frequency = 0.0;
    if (r.step == ResultsState::final)
    {
        // In the final step the ticker climbs from 1200 to 1600 over the 0.9 s stage-score count.
        frequency = 1200.0 + 400.0 * std::clamp (r.stageScoreClock / 0.9f, 0.0f, 1.0f);
    }
    else
    {
        const double bonuses = (double) (ended().timeBonus + ended().friendsBonus + ended().posBonus + ended().chainBonus);
        // share is the part of the bonuses already shown: with 4000 in bonuses and shownScore 1000
        // above score minus bonuses, share 0.25 gives 750.
        const double share = bonuses > 0.0 ? std::clamp ((r.shownScore - ((double) p.score - bonuses)) / bonuses, 0.0, 1.0) : 1.0;
        frequency = 600.0 + 600.0 * share;
    }
    ctx.setTicker (frequency);
    return 8.0f * dt;
}

void ResultsCount::press (float x, float y)
{
    auto& r = own;
    r.holdTimer = 0.12f;
    r.pressHeld = true;
    if (r.codeShown)
    {
        r.codeShown = false; // the press only puts the code away
        return;
    }
    // Only records which button lies under the press, once results have been tappable for at least
    // 0.2 s; -1 when none.
    if (ctx.play.phase == BimsyPhase::results && isResultReadyForTap() && r.readyClock >= 0.2f)
        r.pressedButton = getResultButtonAt (x, y);
}

void ResultsCount::releasePress()
{
    own.pressHeld = false;
    // fastForward stays set here; updateSpeed ends it once the hold timer runs out.
    if (own.fastForward)
        ctx.setTicker (0.0);
}

void ResultsCount::dropPress()
{
    own.pressHeld = false;
    own.pressedButton = -1;
    if (own.fastForward)
    {
        own.fastForward = false;
        ctx.setTicker (0.0);
    }
}

void ResultsCount::leavePhase()
{
    if (own.fastForward)
        ctx.setTicker (0.0);
    own.fastForward = false;
    own.pressedButton = -1;
    // readyClock restarts so the next results phase again waits 0.2 s before arming a button.
    own.readyClock = 0.0f;
}

bool ResultsCount::isResultReadyForTap() const noexcept
{
    const auto& p = ctx.play;
    const auto& r = own;
    if (p.phase != BimsyPhase::results || r.step != ResultsState::final)
        return false;
    // After time up the results are ready 1.2 s into the phase once the shown score has caught up.
    if (p.timeUp)
        return p.phaseClock > 1.2f && r.shownScore >= (double) p.score;
    const int medals = ended().medalsEarned;
    // The wait ends 0.35 s after the last medal appears: with 3 medals, 2 * 0.25 + 0.3 + 0.35 =
    // 1.15 s, matching finish's timing; with none, 0.25 s.
    const float wait = medals == 0 ? 0.25f : (float) (medals - 1) * 0.25f + 0.3f + 0.35f;
    return r.countDone && r.medalsShown >= medals && r.medalClock > wait;
}

std::vector<ResultButton> ResultsCount::getResultButtons() const
{
    if (ctx.play.timeUp)
        return { { 0, 120, 390 }, { 1, 200, 390 } };
    if (ctx.play.backToMap)
        return { { 1, 120, 390 }, { 3, 200, 390 } };
    return { { 0, 80, 390 }, { 1, 160, 390 }, { 2, 240, 390 } };
}

int ResultsCount::getResultButtonAt (float x, float y) const
{
    const int ix = (int) x, iy = (int) y; // positions come clamped to the screen
    // Each button is a 64 by 64 box centred on its position, right and bottom edges excluded.
    for (const auto& b : getResultButtons())
        if (ix >= b.x - 32 && ix < b.x + 32 && iy >= b.y - 32 && iy < b.y + 32)
            return b.id;
    return -1;
}

//==============================================================================
void ResultsCount::update (float s, float dt)
{
    auto& r = own;
    // readyClock runs only while results are tappable and drops to 0 otherwise.
    r.readyClock = isResultReadyForTap() ? r.readyClock + dt : 0.0f;
    showStageCode();
    updateLabel (s);
    switch (r.step)
    {
        case ResultsState::scoreCount:           countScore (s); break;
        case ResultsState::chainLabel:           showChainLabel (s); break;
        case ResultsState::chainAndFriendsDrain: drainChainAndFriends (s); break;
        case ResultsState::posBonus:             showPosBonus (s); break;
        case ResultsState::timeBonus:            drainTimeBonus (s); break;
        default:                                 finish (s, dt); break;
    }
}

void ResultsCount::showStageCode()
{
    // After the time ran out the player gets the code to continue from this stage later, once.
    const auto& p = ctx.play;
    auto& r = own;
    // codeSeen keeps the code to one showing; codeShown is cleared by the next press.
    if (! r.codeSeen && p.timeUp && ! p.timeAttack && ! p.lesson.lessonMode && isResultReadyForTap())
        r.codeShown = r.codeSeen = true;
}

void ResultsCount::updateLabel (float s)
{
    auto& r = own;
    int label = -1;
    // Label 1 goes with the chain step, 2 with the friends drain, 3 with the time step.
    if (r.step == ResultsState::chainLabel)
        label = 1;
    else if (r.step == ResultsState::chainAndFriendsDrain && (r.chainLeft > 0.0 || r.pauseTimer > 0.0f) && ended().chainBonus > 0)
        label = 1;
    else if (r.step == ResultsState::chainAndFriendsDrain && ended().friendsBonus >= 1 && isFriendsIntroduced())
        label = 2;
    else if (r.step == ResultsState::timeBonus)
        label = r.stepClock < 0.3f && (r.bonusLabel == 1 || r.bonusLabel == 2) ? r.bonusLabel : 3;

    // An active label keeps its 0.7 s timer full; once no step sets one it falls to 0 after 0.7 s,
    // which countStageScore waits for.
    if (label >= 0)
    {
        r.bonusLabel = label;
        r.labelTimer = 0.7f;
        return;
    }
    r.labelTimer -= s;
    if (r.labelTimer <= 0.0f)
    {
        r.labelTimer = 0.0f;
        r.bonusLabel = 0;
    }
}

void ResultsCount::goTo (int step)
{
    own.step = step;
    own.stepClock = 0.0f;
}

int ResultsCount::chooseBonusStep (bool withPos) const noexcept
{
    const auto& p = ctx.play;
    // The position step runs when there is a position bonus, or a King remains and time did not
    // run out.
    if (withPos && (ended().posBonus >= 1 || (p.kingPos.exists && ! p.timeUp)))
        return ResultsState::posBonus;
    if (ended().chainBonus >= 1 && isChainIntroduced())
        return ResultsState::chainLabel;
    if (ended().friendsBonus >= 1 && isFriendsIntroduced())
        return ResultsState::chainAndFriendsDrain;
    if (ended().timeBonus >= 1 && isTimeIntroduced())
        return ResultsState::timeBonus;
    return ResultsState::final;
}

void ResultsCount::countScore (float s)
{
    auto& r = own;
    const double target = (double) getSilentBonusTotal() + scoreWithoutBonuses();
    if (r.shownScore < target)
    {
        r.drain += s;
        // The rest of the stage's score over 40 ticks, rounded up to a multiple of 50, at least
        // 50: 12000 above the score before the stage gives ceil (300 / 50) * 50 = 300 per tick.
        const double increment = std::max (50.0, std::ceil ((target - (double) r.scoreBeforeStage) / 40.0 / 50.0) * 50.0);
        // drain carries leftover time across frames, so ticks come 20 per second whatever the
        // frame rate.
        while (r.drain >= 0.05 && r.shownScore < target)
        {
            r.drain -= 0.05;
            r.shownScore = std::min (r.shownScore + increment, target);
            if (! fast())
                ctx.cue (GameCue::beep);
        }
    }
    // withPos true lets the position step come first.
    if (r.shownScore >= target)
        goTo (chooseBonusStep (true));
}

void ResultsCount::showChainLabel (float s)
{
    auto& r = own;
    r.chainLabelShown = true;
    r.stepClock += s;
    // The chain label shows alone for 0.35 s before the drain begins.
    if (r.stepClock <= 0.35f)
        return;
    goTo (ResultsState::chainAndFriendsDrain);
    constexpr double notes[] { 659.0, 831.0, 988.0 };
    for (size_t i = 0; i < std::size (notes); ++i)
        ctx.tone ({ 1, notes[i], 0.06 * (double) i, 0.12, 0.07f, 0.25f, false });
}

void ResultsCount::drainChainAndFriends (float s)
{
    auto& r = own;
    r.stepClock += s;
    // The drain waits 0.55 s into its step.
    if (r.stepClock <= 0.55f)
        return;

    r.drain += s;
    // Chain and friends together over 60 ticks, rounded up to 50, at least 50.
    const double increment = std::max (50.0, std::ceil ((double) (ended().chainBonus + ended().friendsBonus) / 60.0 / 50.0) * 50.0);
    if (r.pauseTimer > 0.0f)
    {
        r.pauseTimer -= s;
        // drain is zeroed during the pause so no backlog of ticks fires when it ends.
        r.drain = 0.0;
    }
    else
    {
        while (r.drain >= 0.05 && (r.chainLeft > 0.0 || r.friendsLeft > 0.0))
        {
            r.drain -= 0.05;
            if (r.chainLeft > 0.0)
            {
                const double m = std::min (r.chainLeft, increment);
                r.chainLeft -= m;
                r.shownScore += m;
                // When the chain empties with friends left, a 0.5 s pause splits the two drains,
                // and the loop breaks so the pause starts on the next frame.
                if (r.chainLeft <= 0.0 && r.friendsLeft > 0.0)
                    r.pauseTimer = 0.5f;
            }
            else
            {
                r.friendsDrainStarted = true;
                const double m = std::min (r.friendsLeft, increment);
                r.friendsLeft -= m;
                r.shownScore += m;
            }
            if (! fast())
                ctx.cue (GameCue::beep);
            if (r.pauseTimer > 0.0f)
                break;
        }
    }

    // Moves on only once both are drained and the pause is over.
    if (r.chainLeft <= 0.0 && r.friendsLeft <= 0.0 && r.pauseTimer <= 0.0f)
        goTo (ended().timeBonus >= 1 && isTimeIntroduced() ? ResultsState::timeBonus : ResultsState::final);
}

//==============================================================================
void ResultsCount::startPosStep()
{
    const auto& stacks = ctx.play.posStacks;
    auto& r = own;
    const auto n = (int) stacks.size();
    r.posOrder.resize ((size_t) n);
    std::iota (r.posOrder.begin(), r.posOrder.end(), 0);
    // posOrder holds stack indices in the order sortStacksBySize gives; the stacks are shown and
    // valued in that order.
    sortStacksBySize (r.posOrder, stacks);
    r.posSpun.assign ((size_t) n, false);
    r.posIndex = 0;
    r.posStepTimer = 0.0f;
    r.stepClock = 0.0f;
    r.drain = 0.0;
    r.posStepStarted = true;

    // Runs of one size class spin faster together.
    int groups = 0;
    for (int i = 0; i < n; ++i)
        if (i == 0 || sizeClass (stacks[(size_t) r.posOrder[(size_t) i]].members.size())
                          != sizeClass (stacks[(size_t) r.posOrder[(size_t) i - 1]].members.size()))
            ++groups;
    // 10 stacks in 3 classes give (4 - 2 * 0.3) / 10 = 0.34 s per stack; the result is kept within
    // 0.1..0.55 s.
    r.posInterval = std::clamp ((4.0f - (float) std::max (0, groups - 1) * 0.3f) / (float) std::max (1, n), 0.1f, 0.55f);
}

void ResultsCount::showPosBonus (float s)
{
    auto& r = own;
    // A negative posIndex starts the step on its first call.
    if (r.posIndex < 0)
        startPosStep();
    r.stepClock += s;
    // After 3 s the pace quickens to at most 0.08 s per stack and a pending class pause is cut
    // short.
    if (r.stepClock > 3.0f)
    {
        r.posInterval = std::min (r.posInterval, 0.08f);
        r.posStepTimer = std::max (r.posStepTimer, 0.0f);
    }
    if (r.stepClock < 0.35f)
        return;

    // All stacks spin first, then the Kings come from the queue one at a time.
    if (r.posIndex < (int) r.posOrder.size())
    {
        spinNextStack (s);
        return;
    }
    // takeNextKing either sets kingPos or ends the step with goTo.
    if (! ctx.play.kingPos.exists)
    {
        takeNextKing();
        if (! ctx.play.kingPos.exists)
            return;
    }
    showKingBonus (s);
}

void ResultsCount::addPosTowards (double value, float s)
{
    auto& r = own;
    r.drain += s;
    const double silent = (double) getSilentBonusTotal();
    while (r.drain >= 0.06 && r.posShown < r.posBase + value)
    {
        r.drain -= 0.06;
        // Each 0.06 s adds a sixth of value, at least 50, up to posBase + value, and shownScore is
        // rebuilt from the base each time.
        r.posShown = std::min (r.posShown + std::max (50.0, value / 6.0), r.posBase + value);
        r.shownScore = scoreWithoutBonuses() + silent + r.posShown;
        if (! fast())
            ctx.cue (GameCue::beep);
    }
}

void ResultsCount::spinNextStack (float s)
{
    auto& p = ctx.play;
    auto& r = own;
    const int i = r.posIndex;
    const double value = stackValue (i);
    r.posStepTimer += s;
    addPosTowards (value, s);
    // When the interval is up the full value lands in posBase even if the count fell short of it.
    if (r.posStepTimer < r.posInterval)
        return;

    r.posBase += value;
    r.posShown = r.posBase;
    r.shownScore = scoreWithoutBonuses() + (double) getSilentBonusTotal() + r.posShown;
    r.posSpun[(size_t) i] = true;
    const auto& stack = p.posStacks[(size_t) r.posOrder[(size_t) i]];
    spawnParticles (p.effects, ctx.rng, stack.x, stack.y - 8.0f, false);
    spawnFloatingText (p.effects, plusText ((std::int64_t) value), stack.x, stack.y - 40.0f, 0xff7a2ea8u, 1.1f);
    if (! fast())
    {
        ctx.tone ({ 2, 660.0, 0.0, 0.08, 0.06f, 0.5f, false });
        ctx.tone ({ 0, 1319.0, 0.0, 0.08, 0.05f, 0.125f, false });
    }

    r.posIndex = i + 1;
    const bool nextOtherClass = r.posIndex < (int) r.posOrder.size()
                             && sizeClass (p.posStacks[(size_t) r.posOrder[(size_t) r.posIndex]].members.size())
                                    != sizeClass (stack.members.size());
    // A negative timer adds a 0.3 s pause before a stack of another size class.
    r.posStepTimer = nextOtherClass ? -0.3f : 0.0f;
}

void ResultsCount::takeNextKing()
{
    auto& p = ctx.play;
    auto& r = own;
    if (p.kingQueue.empty())
    {
        // With no King left the shown position bonus and total are set to their exact end values,
        // then the next step is chosen without the position step.
        r.posBase = r.posShown = (double) ended().posBonus;
        r.shownScore = (double) getSilentBonusTotal() + (double) p.score - (double) ended().timeBonus - (double) ended().chainBonus
                     - (double) ended().friendsBonus;
        goTo (chooseBonusStep (false));
        return;
    }
    p.kingPos = p.kingQueue.front();
    p.kingQueue.erase (p.kingQueue.begin());
    // A negative kingBonusTimer makes showKingBonus start this King's display on its next call.
    p.kingPos.hopT = -1.0f;
    p.kingBonusTimer = -1.0f;
    // The queue lost its front King, so its block zones are rebuilt.
    queue.rebuildBlockZones();
    // The King's value is counted on top of what is already shown.
    r.posBase = r.posShown;
}

void ResultsCount::showKingBonus (float s)
{
    auto& p = ctx.play;
    auto& r = own;
    const auto& king = p.kingPos;
    const auto value = (double) kingValue (king, kingPlay.state().magnetClear);
    if (p.kingBonusTimer < 0.0f)
    {
        p.kingBonusTimer = 0.0f;
        // kingsShown never exceeds the number of King counts the stage recorded.
        r.kingsShown = std::min (r.kingsShown + 1, (int) ended().kingCounts.size());
        r.kingSparkleTimer = 0.0f;
        constexpr std::uint32_t gold = 0xfff8b800u;
        spawnFloatingText (p.effects, "KING BONUS!", king.x - 30.0f, king.y - 76.0f, gold, 1.3f);
        spawnFloatingText (p.effects, plusText ((std::int64_t) value), king.x, king.y - 56.0f, gold, 1.3f);
        constexpr double notes[] { 784.0, 1047.0, 1319.0, 1568.0 };
        for (size_t i = 0; i < std::size (notes); ++i)
            ctx.tone ({ 1, notes[i], 0.05 * (double) i, 0.12, 0.08f, 0.25f, false });
        if (! fast())
        {
            ctx.tone ({ 2, 660.0, 0.0, 0.08, 0.06f, 0.5f, false });
            ctx.tone ({ 0, 1319.0, 0.0, 0.08, 0.05f, 0.125f, false });
        }
    }
    r.kingSparkleTimer += s;
    // A sparkle burst every 0.1 s while this King's bonus shows.
    if (r.kingSparkleTimer >= 0.1f)
    {
        r.kingSparkleTimer -= 0.1f;
        spawnParticles (p.effects, ctx.rng, king.x, king.y - 24.0f, true);
    }
    addPosTowards (value, s);
}

void ResultsCount::drainTimeBonus (float s)
{
    auto& r = own;
    r.timeDrainStarted = true;
    r.stepClock += s;
    if (r.stepClock <= 0.3f)
        return;
    r.drain += s;
    // Each 0.08 s moves 200 points and one second off the shown clock: a 3000 bonus takes 15
    // ticks, 1.2 s.
    while (r.drain >= 0.08 && r.timeShown < (double) ended().timeBonus)
    {
        r.drain -= 0.08;
        r.timeShown += 200.0;
        r.shownScore += 200.0;
        r.secondsShown = std::max (0.0f, r.secondsShown - 1.0f);
        if (! fast())
        {
            // The pitch alternates with each 200 counted.
            const bool odd = ((std::int64_t) (r.timeShown / 200.0)) % 2 == 1;
            ctx.tone ({ 1, odd ? 1175.0 : 988.0, 0.0, 0.045, 0.06f, 0.25f, false });
        }
    }
    if (r.timeShown >= (double) ended().timeBonus)
    {
        r.secondsShown = 0.0f;
        goTo (ResultsState::final);
    }
}

//==============================================================================
void ResultsCount::finish (float s, float dt)
{
    auto& p = ctx.play;
    auto& r = own;
    r.stepClock += s;

    // The best score is taken once, when the shown score reaches the final score; a replay never
    // takes it.
    if (! r.hiScoreTaken && ! p.replayFromMap && ctx.records.hiScore < p.score && r.shownScore >= (double) p.score)
    {
        ctx.records.hiScore = p.score;
        r.hiScoreTaken = true;
        // The fanfare and event come only after time up or from stage 6.
        if (p.timeUp || p.stageNumber >= 6)
        {
            ctx.cue (GameCue::fanfare);
            ctx.host.sendGameEvent (30, 0.0f);
        }
        ctx.host.saveRecord (RecordFile::hiScore, ctx.records);
    }
    // Time-up results have no stage score count or medals.
    if (p.timeUp)
        return;

    countStageScore (s);
    if (! r.countDone)
        return;

    // The medals follow real time, even while the rest runs fast.
    r.medalClock += dt;
    // Medal n appears 0.3 + 0.25 * (n - 1) s after the count ends: 0.3, 0.55, 0.8 s.
    while (r.medalsShown < ended().medalsEarned && r.medalClock >= (float) r.medalsShown * 0.25f + 0.3f)
    {
        ++r.medalsShown;
        ctx.cue (GameCue::star, r.medalsShown);
        ctx.host.sendGameEvent (29, (float) r.medalsShown);
        spawnParticles (p.effects, ctx.rng, (float) (r.medalsShown * 68 + 24), 298.0f, false);
    }
}

void ResultsCount::countStageScore (float s)
{
    auto& p = ctx.play;
    auto& r = own;
    // A negative clock means not started; the count waits until the bonus label has faded back to
    // 0.
    if (r.stageScoreClock < 0.0f && r.bonusLabel == 0)
    {
        r.stageScoreClock = 0.0f;
        r.countTicks = 0;
    }
    if (r.stageScoreClock < 0.0f || r.countDone)
        return;

    r.stageScoreClock += s;
    const float f = std::min (1.0f, r.stageScoreClock / 0.9f);
    const double full = (double) std::max<std::int64_t> (0, p.stageScore);
    // Ease-out cubic over 0.9 s: at f = 0.5 the shown score is 1 - 0.125 = 0.875 of the full one.
    r.stageScoreShown = (1.0 - std::pow (1.0 - (double) f, 3.0)) * full;
    if (f < 1.0f)
    {
        // A tick sound every 0.06 s of count.
        if (const int tick = (int) (r.stageScoreClock / 0.06f); tick != r.countTicks)
        {
            r.countTicks = tick;
            if (! fast())
                ctx.cue (GameCue::countUpTick, tick);
        }
        return;
    }
    // The ticker is silenced and the medal clock restarts when the count completes.
    ctx.setTicker (0.0);
    r.stageScoreShown = full;
    r.countDone = true;
    r.medalClock = 0.0f;
    ctx.cue (GameCue::success);
    spawnParticles (p.effects, ctx.rng, 160.0f, 324.0f, false);
}

} // namespace morva::game
