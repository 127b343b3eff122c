/*
 * Runs the five scripted practice lessons on top of ordinary play. A fixed table gives each lesson
 * its board, and `start` wipes the play state and seeds the random generator so every try deals
 * the same stage. Play then reports events through `onEvent`, which hands them to a per-lesson
 * handler. Each handler moves `lessonStep` through `enterStep`, and `enterStep` fetches that
 * step's captions, place and pointer from `lookOf` and stores them with `show`. `update` runs the
 * per-frame timers, reveals the bubble and checks for failures. A try ends through `completeStage`
 * or `failTry`, and a retry goes back through `requestStart`, `advanceScheduledStart` and the
 * caller's `start`.
 */
#include "Lessons.h"

#include "KingQueue.h"
#include "Scoring.h"
#include "StageEnd.h"

#include <algorithm>
#include <cmath>

namespace morva::game
{
namespace
{
using C = LessonBoard::Cell;
// Marks a cell slot with no fixed place; in the table it pads unused slots and, within
// `pieceCount`, asks for a random free cell.
constexpr C none { -1, -1 };

// Field order per row: tip scene, piece count, kinds, cells, piece speed, bubble place, first and
// last wall row. Only the first `pieceCount` kinds and cells are read. Lesson 4 leaves its first
// four cells unplaced.
const std::array<LessonSpec, lessonCount> lessonSpecs { {
    { nullptr, 5, { 7, 1, 6, 1, 7 }, { C { 2, 1 }, C { 6, 1 }, C { 4, 3 }, C { 1, 5 }, C { 7, 5 }, none, none, none, none, none }, 0.5f, 2, 7, 8 },
    { "tip_stack", 4, { 2, 2, 3, 3 }, { C { 2, 2 }, C { 6, 2 }, C { 2, 5 }, C { 6, 5 }, none, none, none, none, none, none }, 0.25f, 2, 7, 8 },
    { "tip_chain", 7, { 7, 1, 6, 3, 2, 7, 1 },
      { C { 1, 1 }, C { 4, 1 }, C { 7, 1 }, C { 2, 3 }, C { 6, 3 }, C { 3, 5 }, C { 7, 5 }, none, none, none }, 0.5f, 2, 7, 8 },
    { "tip_time", 5, { 2, 3, 1, 6, 7 }, { C { 2, 1 }, C { 6, 1 }, C { 4, 3 }, C { 1, 5 }, C { 7, 5 }, none, none, none, none, none }, 0.5f, 2, 7, 8 },
    { "tip_king", 10, { 2, 2, 3, 3, 7, 1, 6, 7, 1, 6 },
      { none, none, none, none, C { 1, 4 }, C { 4, 4 }, C { 7, 3 }, C { 2, 6 }, C { 5, 6 }, C { 3, 8 } }, 0.5f, 3, 0, 2 },
} };

// The step before any event. Lessons 0–3 show intro captions here; lesson 4 has no look for it, so
// its start shows an empty bubble.
constexpr int startStep = -1;
} // namespace

const LessonSpec& getLessonSpec (int n) noexcept
{
    // Out-of-range numbers fall onto the table's ends: -3 reads row 0 and 9 reads row 4.
    return lessonSpecs[(size_t) std::clamp (n, 0, lessonCount - 1)];
}

LessonBoard makeLessonBoard (int n)
{
    const auto& spec = getLessonSpec (n);
    LessonBoard board;
    // Copies only the lesson's own pieces, so `pieceCount` must stay within the arrays' 10 slots.
    board.kinds.assign (spec.kinds.begin(), spec.kinds.begin() + spec.pieceCount);
    board.cells.assign (spec.cells.begin(), spec.cells.begin() + spec.pieceCount);
    board.firstWallRow = spec.firstWallRow;
    board.lastWallRow = spec.lastWallRow;
    return board;
}

int getLessonHeroineY (int place) noexcept
{
    // Place 1 gives 50 and place 3 gives 150; every other value, place 2 included, gives 426.
    return place == 1 ? 50 : place == 3 ? 150 : 426;
}

int getLessonBubbleTop (int place, int lines) noexcept
{
    // Zero lines counts as one. For place 2 with 3 lines, h = 120 and the top is 456 - 120 = 336;
    // with 0 lines the top is 416.
    const int h = 40 * std::max (lines, 1);
    return place == 1 ? 40 : place == 3 ? 140 : 456 - h;
}

//==============================================================================
std::vector<int> Lessons::getUnlockedLessons() const
{
    // Lesson 0 is always listed and the rest need their tip scene seen, so gaps are possible:
    // seeing only scenes 1 and 3 gives {0, 1, 3}.
    std::vector<int> lessons { 0 };
    for (int n = 1; n < lessonCount; ++n)
        if (ctx.host.hasSeenScene (getLessonSpec (n).tipScene))
            lessons.push_back (n);
    return lessons;
}

int Lessons::getNextUnlockedLesson() const
{
    // Searches only after the current lesson; the result decides whether the result screen offers
    // two or three buttons.
    for (int n = ctx.play.lesson.lessonNumber + 1; n < lessonCount; ++n)
        if (ctx.host.hasSeenScene (getLessonSpec (n).tipScene))
            return n;
    return -1;
}

void Lessons::requestStart (int n)
{
    auto& play = ctx.play;
    // A timer of 0 arms the schedule; any pending button press is cleared.
    own.lessonStartLesson = std::clamp (n, 0, lessonCount - 1);
    own.lessonStartTimer = 0.0f;
    own.lessonButtonPressed = -1;
    play.touchActive = false;
    // Drops the held King and its charge directly, stopping drums-only beat, ticker and rumble,
    // rather than going through a release.
    if (play.kingHeld)
    {
        // Let go quietly: a lesson is coming, not a gulp.
        play.kingHeld = false;
        play.chargeCount = 0;
        ctx.chip.setBeatDrumsOnly (false);
        ctx.setTicker (0.0);
        ctx.host.sendRumbleStop();
    }
}

bool Lessons::advanceScheduledStart (float dt) noexcept
{
    // A negative timer means nothing is scheduled; `start` and `reset` put it back to -1.
    if (own.lessonStartTimer < 0.0f)
        return false;
    own.lessonStartTimer += dt;
    // Stays true on every call after 0.4 s until `start` disarms the timer.
    return own.lessonStartTimer >= 0.4f;
}

void Lessons::start (int n)
{
    auto& play = ctx.play;
    // Clamped again because callers may start a lesson directly, not only through `requestStart`.
    n = std::clamp (n, 0, lessonCount - 1);
    // Disarms the schedule so `advanceScheduledStart` stops reporting the start as due.
    own.lessonStartTimer = -1.0f;
    own.lessonStartLesson = -1;

    play.timeAttack = false;
    play.replayFromMap = false;
    // Held pieces and stacks are released before the lesson state is replaced.
    if (play.heldPiece >= 0)
        ctx.board.releasePiece();
    if (play.heldStack >= 0)
        ctx.board.releaseStack();
    play.kingHeld = false;
    play.chargeCount = 0;
    play.kingReleasePending = false;
    play.touchActive = false;

    const auto& spec = getLessonSpec (n);
    // A fresh state clears every flag and timer of the previous try; a retry comes back here, so
    // each try starts clean.
    play.lesson = LessonState {};
    play.lesson.lessonMode = true;
    play.lesson.lessonNumber = n;
    // Both places are set equal so the first `show` sees no move and starts no place animation.
    play.lesson.lessonBubblePlace = play.lesson.lessonPrevBubblePlace = spec.bubblePlace;
    play.lesson.lessonStep = startStep;
    show (lookOf (startStep));

    play.stageNumber = 1;
    play.score = 0;
    play.timeUp = false;
    play.quickStart = false;
    ctx.chip.setResultLoop (false);
    ctx.chip.clearQueuedEvents();
    ctx.chip.startBgm (0.0);
    // Each lesson has its own fixed seed, e.g. lesson 2 always deals from 26093002.
    ctx.rng.setSeed (lessonSeedBase + n);
}

void Lessons::reset() noexcept
{
    ctx.play.lesson = LessonState {};
    own.lessonStartTimer = -1.0f;
    own.lessonStartLesson = -1;
}

bool Lessons::isIdle() const noexcept
{
    const auto& l = ctx.play.lesson;
    // The retry and success timers are negative unless running; events are ignored while either
    // runs.
    return l.lessonMode && l.lessonRetryTimer < 0.0f && l.lessonSuccessTimer < 0.0f;
}

//==============================================================================
Lessons::StepLook Lessons::lookOf (int step) const
{
    // The success and failure steps share one look across lessons. Only lesson 2 fails with a
    // different caption key. Success moves the bubble to place 3, and failure keeps the lesson's
    // own place.
    const int n = ctx.play.lesson.lessonNumber;
    if (step == lessonSuccessStep)
        return { "learn", "good", nullptr, 0, 3 };
    if (step == lessonFailureStep)
        return { "learn", n == 2 ? "chain_cut" : "again", nullptr, 0, 0 };

    // Number 4 falls to `default`. Steps a lesson does not list give an empty look, which clears
    // captions and pointer.
    switch (n)
    {
        case 0:
            switch (step)
            {
                case startStep: return { "learn", "order_intro" };
                case 0: return { "learn", "order_try", nullptr, 1 };
                case 1: return { "learn", "order_miss", nullptr, 1 };
                case 2: return { "learn", "order_ok" };
                default: return {};
            }
        case 1:
            switch (step)
            {
                case startStep: case 0: return { "tip_stack", "pair", "grab" };
                case 1: return { "tip_stack", "carry", nullptr, 2 };
                case 2: return { "tip_stack", "merge" };
                case 3: return { "learn", "pos_tap" };
                default: return {};
            }
        case 2:
            switch (step)
            {
                case startStep: return { "tip_chain", "tap" };
                case 0: return { "tip_chain", "tap", nullptr, 1 };
                case 1: return { "tip_chain", "star", nullptr, 3 };
                case 2: return { "tip_chain", "fever" };
                default: return {};
            }
        case 3:
            switch (step)
            {
                case startStep: case 0: return { "tip_time", "link" };
                case 1: return { "tip_time", "gain" };
                case 2: return { "tip_time", "more" };
                case 3: return { "tip_time", "also" };
                case 4: return { "tip_time", "try", nullptr, 5 };
                case 5: return { "tip_time", "end", nullptr, 0, 1 };
                default: return {};
            }
        default:
            switch (step)
            {
                case 0: return { "learn", "king_star", nullptr, 3 };
                case 1: return { "tip_king", "grab", nullptr, 4 };
                case 2: return { "tip_king", "wait" };
                case 3: return { "tip_king", "dock", nullptr, 6 };
                case 4: return { "tip_king", "press", nullptr, 6 };
                case 5: return { "learn", "king_more", nullptr, 6 };
                case 6: return { "tip_king", "release" };
                case 7: return { "tip_king", "end" };
                default: return {};
            }
    }
}

void Lessons::show (const StepLook& look)
{
    auto& lesson = ctx.play.lesson;
    std::vector<std::string> lines;
    // Gathers the lines of `key1`, then `key2`, dropping empty ones. A look with no scene yields
    // no lines.
    for (const char* key : { look.key1, look.key2 })
        if (look.scene != nullptr && key != nullptr)
            for (auto& line : ctx.host.getCaptionLines (look.scene, key))
                if (! line.empty())
                    lines.push_back (std::move (line));

    const int place = look.place != 0 ? look.place : getLessonSpec (lesson.lessonNumber).bubblePlace;
    // The previous place is remembered and the place timer restarts only on a real move.
    if (place != lesson.lessonBubblePlace)
    {
        lesson.lessonPrevBubblePlace = lesson.lessonBubblePlace;
        lesson.lessonBubblePlace = place;
        lesson.lessonPlaceTimer = 0.0f;
    }
    // Captions restart their text timer only when they change, so re-entering a step with the same
    // lines does not replay them.
    if (lines != lesson.lessonLines)
    {
        lesson.lessonLines = std::move (lines);
        lesson.lessonTextTimer = 0.0f;
    }
    lesson.lessonPointer = look.pointer;
}

void Lessons::setStep (int step)
{
    enterStep (step);
}

void Lessons::enterStep (int step)
{
    auto& lesson = ctx.play.lesson;
    // The step timer restarts on every entry; `checkPlayFailures` uses it for its timed step
    // changes.
    lesson.lessonStep = step;
    lesson.lessonStepTimer = 0.0f;
    show (lookOf (step));
}

//==============================================================================
void Lessons::onEvent (int code, int value)
{
    if (! isIdle())
        return;
    auto& lesson = ctx.play.lesson;
    switch (lesson.lessonNumber)
    {
        case 0:
            // Code 2 sets `lessonMissed` before step 1. Code 1 is guarded at step 2 so a repeat
            // does not restart the step timer.
            if (code == 0)
                enterStep (0);
            else if (code == 2)
            {
                lesson.lessonMissed = true;
                enterStep (1);
            }
            else if (code == 1 && lesson.lessonStep != 2)
                enterStep (2);
            break;
        case 1: onStackLesson (code); break;
        case 2: onChainLesson (code); break;
        case 3: onTimeLesson (code); break;
        default: onKingLesson (code, value); break;
    }
}

// `lessonMerged` from code 5 is what `completeStage` requires for this lesson. Code 4 backs out of
// step 1 to step 2 or 0, depending on that flag. Code 1 before merging checks for any alive
// unmerged pair: with one it enters step 3, without one the try fails.
void Lessons::onStackLesson (int code)
{
    auto& lesson = ctx.play.lesson;
    if (code == 0)
        enterStep (0);
    else if (code == 3)
        enterStep (1);
    else if (code == 5)
    {
        lesson.lessonMerged = true;
        enterStep (2);
        hop();
    }
    else if (code == 4 && lesson.lessonStep == 1)
        enterStep (lesson.lessonMerged ? 2 : 0);
    else if (code == 1 && ! lesson.lessonMerged)
    {
        if (hasMatchingPair())
            enterStep (3);
        else
            failTry();
    }
}

// Code 7 opens free play and code 8 closes it at step 2; `completeStage` fails the try unless step
// 2 was reached.
void Lessons::onChainLesson (int code)
{
    auto& lesson = ctx.play.lesson;
    if (code == 0)
        enterStep (0);
    else if (code == 7)
    {
        lesson.lessonFreeMode = true;
        enterStep (1);
        hop();
    }
    else if (code == 8)
    {
        lesson.lessonFreeMode = false;
        enterStep (2);
    }
}

void Lessons::onTimeLesson (int code)
{
    auto& lesson = ctx.play.lesson;
    auto& play = ctx.play;
    if (code == 0)
        enterStep (0);
    else if (code == 1)
    {
        // Chain 2 moves step 0 to 1, and chain 3 moves step 1 to 2.
        if (lesson.lessonStep == 0 && play.chainCount >= 2)
            enterStep (1);
        else if (lesson.lessonStep == 1 && play.chainCount >= 3)
        {
            enterStep (2);
            hop();
        }
        // The last friend is next (or none is left): time stop is what remains to learn.
        if (lesson.lessonStep < 3 && play.nextTargetIndex >= (int) play.rescueTargets.size() - 1)
        {
            lesson.lessonFreeMode = true;
            enterStep (3);
        }
    }
    else if (code == 13 && (lesson.lessonStep == 3 || lesson.lessonStep == 4))
    {
        lesson.lessonPauseShownAt = ctx.host.getHiResMs();
        enterStep (5);
    }
    else if (code == 14 && lesson.lessonStep == 5)
    {
        lesson.lessonFreeMode = false;
        enterStep (6);
    }
}

// Code 0 spawns a star at (160, 300) in free play. Code 8 also fires from the start step (-1).
// Code 6 needs value >= 4 and shortens the fever by 1.5. Step 3 moves to 4 on the 0.8 s timer in
// `checkPlayFailures`. `checkKingCharge` sends a refused release to step 5. Code 12 with value >=
// 1 closes free play at step 7.
void Lessons::onKingLesson (int code, int value)
{
    auto& lesson = ctx.play.lesson;
    const int step = lesson.lessonStep;
    if (code == 0)
    {
        lesson.lessonFreeMode = true;
        enterStep (0);
        score.spawnStar (160.0f, 300.0f);
    }
    else if (code == 8 && step <= 0)
        enterStep (1);
    else if (code == 6 && value >= 4 && (step == 0 || step == 1))
    {
        fever.shortenFever (1.5f);
        enterStep (2);
        hop();
    }
    else if (code == 10 && step < 3)
    {
        enterStep (3);
        hop();
    }
    else if (code == 11 && step >= 3 && step <= 5)
        enterStep (6);
    else if (code == 12 && value >= 1 && step <= 6)
    {
        lesson.lessonFreeMode = false;
        enterStep (7);
        hop();
    }
}

//==============================================================================
void Lessons::update (float dt)
{
    auto& play = ctx.play;
    auto& lesson = play.lesson;
    if (! lesson.lessonMode)
        return;

    // These timers run in every lesson frame, even while a retry or success is counting.
    lesson.lessonStepTimer += dt;
    lesson.lessonTextTimer += dt;
    lesson.lessonPlaceTimer += dt;
    lesson.lessonHopTimer += dt;
    if (lesson.lessonBubbleShown)
        lesson.lessonBubbleClock += dt;

    // A hidden bubble pins the text timer at 0, so its captions restart once it shows again.
    lesson.lessonBubbleHidden = ! lesson.lessonLines.empty() && isBubbleInWay();
    if (lesson.lessonBubbleHidden)
        lesson.lessonTextTimer = 0.0f;

    const bool onBoard = play.phase == BimsyPhase::deal || play.phase == BimsyPhase::play || play.phase == BimsyPhase::clear;
    // Lesson 0 shows its bubble 1.7 s into the intro unless quick-started; the others wait for a
    // board phase. The sweep cue plays once per try because `start` resets `lessonBubbleShown`.
    const bool firstLessonIntro = lesson.lessonNumber == 0 && play.phase == BimsyPhase::intro && play.phaseClock >= 1.7f
                               && ! play.quickStart;
    if (! lesson.lessonBubbleShown && (onBoard || firstLessonIntro))
    {
        lesson.lessonBubbleShown = true;
        lesson.lessonBubbleClock = 0.0f;
        lesson.lessonTextTimer = 0.0f;
        ctx.cue (GameCue::sweep);
    }

    if (lesson.lessonRetryTimer >= 0.0f)
    {
        lesson.lessonRetryTimer += dt;
        // The `lessonStartTimer` check keeps this from requesting again every frame once the
        // restart is scheduled.
        if (lesson.lessonRetryTimer >= 1.5f && own.lessonStartTimer < 0.0f)
            requestStart (lesson.lessonNumber);
        return;
    }
    // The success timer only counts here; `getResultButtons` waits for it to reach 0.8 s.
    if (lesson.lessonSuccessTimer >= 0.0f)
    {
        lesson.lessonSuccessTimer += dt;
        return;
    }
    if (play.phase == BimsyPhase::play)
        checkPlayFailures();
}

void Lessons::checkPlayFailures()
{
    auto& play = ctx.play;
    auto& lesson = play.lesson;
    const int n = lesson.lessonNumber;
    // Lesson 2 before step 1, with no star or fever under way. A chain still counts while the last
    // delivery is at most 5 s old. Example: a live chain of 2 with 3 open friends gives 5 < 6 and
    // fails; a dead chain with 6 open passes.
    if (n == 2 && lesson.lessonStep < 1 && ! fever.state().star.active && ! fever.running())
    {
        // A chain of five with a friend to spare can no longer be made.
        const bool chainAlive = play.chainCount > 0 && play.stageClock - score.state().lastDeliveryClock <= 5.0f;
        const int c = chainAlive ? play.chainCount : 0;
        const auto open = std::count_if (play.rescueTargets.begin(), play.rescueTargets.end(),
                                         [] (const RescueTarget& t) { return ! t.saved && ! t.flagged; });
        if (c + (int) open < 6)
            failTry();
    }
    else if (n == 1 && ! lesson.lessonMerged)
    {
        if (! hasMatchingPair())
            failTry();
    }
    else if (n == 3 && lesson.lessonStep == 3 && lesson.lessonStepTimer >= 1.5f)
        enterStep (4);
    else if (n == 4 && lesson.lessonStep == 3 && lesson.lessonStepTimer >= 0.8f)
        enterStep (4);
}

// Compares every alive, unmerged pair once; no pieces or a single piece gives false.
bool Lessons::hasMatchingPair() const
{
    const auto& pieces = ctx.play.pieces;
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        if (! pieces[i].alive || pieces[i].merged)
            continue;
        for (size_t j = i + 1; j < pieces.size(); ++j)
            if (pieces[j].alive && ! pieces[j].merged && pieces[j].kind == pieces[i].kind)
                return true;
    }
    return false;
}

// Only in the play phase, and always while the bonus show runs. Example: place 3 with one line
// spans 140..180 and overlaps the star warning's 138..166 band, while place 1 (40..80) does not.
bool Lessons::isBubbleInWay() const
{
    const auto& play = ctx.play;
    const auto& lesson = play.lesson;
    if (play.phase != BimsyPhase::play)
        return false;
    if (ctx.bonusShowRunning())
        return true;

    const int lines = (int) lesson.lessonLines.size();
    const int top = getLessonBubbleTop (lesson.lessonBubblePlace, lines);
    const int h = 40 * std::max (lines, 1);
    const auto& f = fever.state();
    if (f.starWarnTimer > 0.0f && ! fever.running() && ! f.star.active && top <= 166 && top + h >= 138)
        return true;

    return std::any_of (play.effects.begin(), play.effects.end(), [top, h] (const GameEffect& e)
                        {
                            if (e.kind != 4)
                                return false;
                            // A kind-4 effect with no y (<= 0) is taken at 168; it hides the
                            // bubble within 14 px above or 10 px below.
                            const float y = e.y <= 0.0f ? 168.0f : e.y;
                            return y + 14.0f >= (float) top && (float) (top + h + 10) >= y;
                        });
}

//==============================================================================
void Lessons::failTry()
{
    auto& play = ctx.play;
    auto& lesson = play.lesson;
    // Starting the retry timer makes `isIdle` false, so later events are ignored until the
    // restart.
    lesson.lessonRetryTimer = 0.0f;
    lesson.lessonFreeMode = true;
    enterStep (lessonFailureStep);
    if (play.heldPiece >= 0)
        ctx.board.releasePiece();
    if (play.heldStack >= 0)
        ctx.board.releaseStack();
    play.touchActive = false;
}

bool Lessons::completeStage()
{
    auto& play = ctx.play;
    auto& lesson = play.lesson;
    // Does nothing once the try has ended. Lesson 1 without a merge and lesson 2 before step 2
    // fail instead of succeeding.
    if (lesson.lessonRetryTimer >= 0.0f || lesson.lessonSuccessTimer >= 0.0f)
        return false;
    if ((lesson.lessonNumber == 1 && ! lesson.lessonMerged) || (lesson.lessonNumber == 2 && lesson.lessonStep < 2))
    {
        failTry();
        return false;
    }

    play.kingBonusTimer = -1.0f;
    kings.settleKingAnimations();
    if (lesson.lessonNumber == 4 && play.kingPos.gulped)
        play.kingPos = KingPos {};
    // Chaser ids are cleared from the grid before the list is emptied, since the ids come from the
    // list.
    for (const auto& chaser : play.chasers)
        for (auto& cell : play.grid)
            if (cell == chaser.id)
                cell = 0;
    play.chasers.clear();
    fever.clearForLesson();
    ctx.chip.setBeatFever (false);
    stageEnd.keepSecondsLeft();
    lesson.lessonFreeMode = false;
    lesson.lessonSuccessTimer = 0.0f;
    enterStep (lessonSuccessStep);
    hop();
    return true;
}

bool Lessons::checkKingCharge()
{
    auto& play = ctx.play;
    auto& lesson = play.lesson;
    // Acts only in the King lesson while idle. True means the release was refused: the charge was
    // below the open friends, so charge and hold are dropped and step 5 shown.
    if (! lesson.lessonMode || lesson.lessonNumber != 4 || ! isIdle())
        return false;
    if (play.chargeCount >= score.countOpenTargets())
        return false;

    play.chargeCount = 0;
    play.kingHeld = false;
    play.chargeBurst = false;
    ctx.host.sendRumbleStop();
    enterStep (5);
    lesson.lessonPointer = 6;
    return true;
}

std::vector<ResultButton> Lessons::getResultButtons() const
{
    const auto& lesson = ctx.play.lesson;
    // Nothing before the clear phase and 0.8 s of success. With a next lesson there are three
    // buttons at x 80, 160, 240; otherwise two at 120 and 200, all at y 390.
    if (! lesson.lessonMode || ctx.play.phase != BimsyPhase::clear || lesson.lessonSuccessTimer < 0.8f)
        return {};
    if (getNextUnlockedLesson() >= 0)
        return { { 6, 80, 390 }, { 1, 160, 390 }, { 2, 240, 390 } };
    return { { 6, 120, 390 }, { 1, 200, 390 } };
}

} // namespace morva::game
