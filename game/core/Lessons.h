#pragma once

#include "PlayContext.h"
#include "RulesHost.h"

#include <array>
#include <string>
#include <vector>

/*  The practice lessons: five scripted stages in which the heroine tells the player what to
    do while a pointer shows where. A lesson runs the ordinary play rules; play reports its
    events here and the lesson moves from step to step, each step with its captions (from the
    story script, asked of the host) and its pointer. A try ends in success once every friend
    is saved and the lesson's move was made, or starts again 1.5 s after it can no longer be
    made. Lessons never touch records or files. */

namespace morva::game
{

class FeverAndStar;
class KingQueue;
class Scoring;
class StageEnd;

/** A lesson's fixed board and guide. */
struct LessonSpec
{
    const char* tipScene;     ///< the story scene that unlocks it; nullptr: always there
    int pieceCount;           ///< at most 10
    std::array<int, 10> kinds;
    std::array<LessonBoard::Cell, 10> cells; ///< (-1, -1): a random free cell
    float pieceSpeed;
    int bubblePlace;          ///< 1 top, 2 bottom, 3 upper middle
    int firstWallRow, lastWallRow;
};

inline constexpr int lessonCount = 5;
inline constexpr int lessonSuccessStep = 90, lessonFailureStep = 91;
/** A lesson's stage always deals from this seed plus the lesson's number. */
inline constexpr std::int64_t lessonSeedBase = 26093000;

/** Row n of the lesson table, clamped to 0..4. */
const LessonSpec& getLessonSpec (int n) noexcept;
/** The board the stage set-up builds for lesson n. */
LessonBoard makeLessonBoard (int n);

/** The heroine's place (16, 50), (16, 426) or (16, 150) by bubble place 1, 2 or 3. */
int getLessonHeroineY (int place) noexcept;
/** The bubble's top at a place for a number of lines: 40, 456 - h or 140, with
    h = 40 x max(lines, 1); its height is h + 10. */
int getLessonBubbleTop (int place, int lines) noexcept;

/** What the lessons alone change: the start scheduled from the practice list and the button
    a press is on. */
struct LessonMenuState
{
    float lessonStartTimer = -1.0f;
    int lessonStartLesson = -1;
    int lessonButtonPressed = -1;   ///< the practice list's back (6) or a result button (6, 1, 2)
};

class Lessons
{
public:
    Lessons (PlayContext& context, Scoring& scoring, KingQueue& queue, StageEnd& end, FeverAndStar& feverAndStar) noexcept
        : ctx (context), score (scoring), kings (queue), stageEnd (end), fever (feverAndStar) {}

    /** 0, then 1..4 for each tip scene seen. */
    std::vector<int> getUnlockedLessons() const;
    /** The first lesson after the current one whose tip scene was seen, or -1. */
    int getNextUnlockedLesson() const;

    const LessonMenuState& menuState() const noexcept { return own; }
    /** A press on the practice list's back or a result button (-1: none). */
    void pressButton (int button) noexcept { own.lessonButtonPressed = button; }

    /** Schedules the lesson's start 0.4 s later; a held King is let go quietly. */
    void requestStart (int n);
    /** The scheduled start's clock; true once it is due (the caller then starts the lesson). */
    bool advanceScheduledStart (float dt) noexcept;
    /** The lesson's stage from its seed, with its start captions; the intro follows. The
        caller enters the intro phase. */
    void start (int n);
    /** Back to defaults: no lesson, nothing scheduled. */
    void reset() noexcept;

    /** Captions, place and pointer of a step. */
    void setStep (int step);
    /** Play reports an event (codes 0..14). */
    void onEvent (int code, int value);
    /** The lesson's per-frame work. */
    void update (float dt);
    /** Every friend is saved: success when the move was made, else the try fails. True when
        the lesson entered its clear (the caller enters the Clear phase). */
    bool completeStage();
    /** The try fails: free play until the lesson starts again 1.5 s later. */
    void failTry();
    /** The King lesson refuses a release whose charge does not cover the open friends. */
    bool checkKingCharge();

    /** The buttons of a successful try, once they take presses (0.8 s). */
    std::vector<ResultButton> getResultButtons() const;

private:
    struct StepLook
    {
        const char* scene = nullptr;
        const char* key1 = nullptr;
        const char* key2 = nullptr;
        int pointer = 0;
        int place = 0; ///< 0: the lesson's own
    };
    StepLook lookOf (int step) const;
    void show (const StepLook& look);
    void enterStep (int step);
    void hop() noexcept { ctx.play.lesson.lessonHopTimer = 0.0f; }
    bool isIdle() const noexcept;

    void onStackLesson (int code);
    void onChainLesson (int code);
    void onTimeLesson (int code);
    void onKingLesson (int code, int value);
    void checkPlayFailures();
    bool hasMatchingPair() const;
    bool isBubbleInWay() const;

    PlayContext& ctx;
    Scoring& score;
    KingQueue& kings;
    StageEnd& stageEnd;
    FeverAndStar& fever;
    LessonMenuState own;
};

} // namespace morva::game
