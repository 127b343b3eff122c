#pragma once

#include <cstdint>
#include <string>
#include <vector>

/*  The records of the play field: plain data that the rules core writes and every painter
    reads. They carry no behaviour and know no framework, so a painter's test can fill them by
    hand without running the rules.
*/

namespace morva::game
{

/** The game's phase; only the rules' setPhase changes it. */
enum class BimsyPhase : int
{
    title = 0,
    start = 1,
    intro = 2,
    deal = 3,
    play = 4,
    clear = 5,
    timeUp = 6,
    results = 7
};

/** The board is 9 x 9 cells; cell (c, r) is grid entry c x 9 + r. */
inline constexpr int boardColumns = 9, boardRows = 9, boardCells = boardColumns * boardRows;

/** A grid entry that no piece may take (the walls of a lesson board). */
inline constexpr int wallCell = -26093;

/** One character on the board; the chasers use the same record. */
struct Piece
{
    int kind = 0;          ///< cast kind 0..7
    int targetIndex = 0;   ///< the rescue target it was made for
    int id = 0;            ///< unique, never 0; written into the grid
    int burstSteps = 0;
    int lastDir = -1;      ///< -1 none, else 0 front, 1 back, 2 left, 3 right
    float x = -40.0f, y = 0.0f; ///< foot point on the logical screen
    int facing = 0;
    int animFrame = 0;
    float animTimer = 0.0f;
    float hopProgress = 0.0f;
    float waitTimer = 0.0f;
    float stepSpeed = 1.0f;
    bool onGrid = false;
    bool stepping = false;
    int col = 0, row = 0;
    int toCol = 0, toRow = 0;
    int fleeHops = 0;
    float fleeX = 0.0f, fleeY = 0.0f;
    bool alive = true;
    bool entered = false;
    float enterTime = 0.0f;
    float age = -1.0f;     ///< -1 before it enters, 1 at entry, then counting up
    bool held = false;
    bool merged = false;
    bool away = false;
    bool firstWave = false;
    float settleDelay = 0.0f;
    float appearTimer = 0.0f; ///< counts down from 0.5 s while a friend arriving in play sprouts
    float returnTimer = 0.0f;
    float lift = 0.0f;
    bool landing = false;
    float landFromX = 0.0f, landFromY = 0.0f, landToX = 0.0f, landToY = 0.0f;
    float landT = 0.0f, landDuration = 0.0f;
    float landFromLift = 0.0f;
    bool arcFlag = false;
    float blockedTimer = 0.0f;
    bool isChaser = false;
    float chaserStateTimer = -1.0f, chaserLife = 0.0f, chaserAppearTimer = 0.0f;
    float chaserCatchTimer = 0.0f, chaserFleeTimer = 0.0f, chaserCooldown = 0.0f;
    int chaserState = 0;
    int chaseTarget = -1;
};

/** One friend to save in the stage; open while neither saved nor flagged. */
struct RescueTarget
{
    int kind = 0;
    bool saved = false;
    float timer = -1.0f; ///< -1 until saved, then seconds since
    bool flagged = false;
};

/** A stack made by a merge. */
struct PosStack
{
    int kind = 0;
    std::vector<int> members; ///< indexes into the piece list; the stack count is its size
    float x = 0.0f, y = 0.0f;
    float lift = 0.0f;
    float verticalSpeed = 0.0f;
    float speedX = 0.0f, speedY = 0.0f;
    float hopClock = 0.0f;
    float spare = 0.0f;
    float hopInterval = 0.0f;
    bool held = false;
};

/** A puff of dust left behind by a step. */
struct DustPuff
{
    float x = 0.0f, y = 0.0f;
    float age = 0.0f;
    bool mirrored = false;
};

/** The King POS, and each entry of its queue. The defaults are the reset King. */
struct KingPos
{
    bool exists = false;
    bool gulped = false;
    int count = 0;
    float reach = 0.0f;
    float x = 276.0f, y = 414.0f;
    float lift = 0.0f;
    float hopT = -1.0f; ///< -1 idle, 0..1 while hopping to (x, y)
    float hopFromX = 0.0f, hopFromY = 0.0f;
};

/** One entry of the effects list, aged by the game loop and removed at the end of its life. */
struct GameEffect
{
    enum Kind : int
    {
        particle = 0,
        risingText = 1,
        puff = 2,
        timePopup = 3,
        banner = 4,
        popupText = 5
    };

    int kind = particle;
    std::string text; ///< UTF-8; rising text, banner and popup text
    float x = 0.0f, y = 0.0f;
    float vx = 0.0f, vy = 0.0f;
    float age = 0.0f;
    float life = 0.0f;
    float delay = 0.0f;
    float phase = 0.0f;
    int variant = 0;
    std::uint32_t colour = 0xff000000u; ///< ARGB
};

/** A round button of a screen: its id (1 retry, 2 next, 3 map, 6 back) and its centre. */
struct ResultButton
{
    int id = 0;
    int x = 0, y = 0;
};

/** A rectangle of the logical screen: where the queued Kings stand, which no piece may enter. */
struct BlockZone
{
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

/** One friend's window of the stage intro, on the phase clock: a blip sounds when the clock
    enters it. */
struct StageIntroEntry
{
    int targetIndex = 0;
    int kind = 0;
    bool firstOfKind = false;
    float start = 0.0f, end = 0.0f;
};

/** The STAR!! piece that bounces over the board until it is taken or its life runs out. */
struct StarPiece
{
    bool active = false;
    float x = 0.0f, baseY = 0.0f;
    float height = 0.0f;
    float verticalSpeed = 0.0f, speedX = 0.0f;
    float life = 0.0f;
    float sparkleTimer = 0.0f;
};

/** A friend on its way into the King's mouth. */
struct GulpFlyer
{
    int kind = 0;
    float x = 0.0f, y = 0.0f;
    float t = 0.0f, delay = 0.0f;
    bool active = false;
    bool fromBoard = false; ///< a friend taken off the board (else one that was not on it)
};

/** A friend saved in a world without colours shows its colours for a moment where it stood. */
struct DeliveredFriend
{
    int kind = 0;
    int facing = 0;
    float x = 0.0f, y = 0.0f; ///< its foot point, lifted by its height
    float time = 0.0f;        ///< the play clock when it was saved
};

/** What saving friends keeps of its own: the longest chain, when the last friend was saved,
    the friends whose colours show for a moment, and the clock's green after time came back.
    Scoring alone changes it. */
struct ScoringState
{
    int maxChain = 0;
    float lastDeliveryClock = -99.0f;
    std::vector<DeliveredFriend> deliveryLog;
    float timeBonusPopupTimer = 0.0f;
};

/** What the finger on the board keeps of its own: when the last press went down (a long
    press picks a friend or a stack up) and the stage's misses (they cost medals). PlayTouches
    alone changes it. */
struct TouchState
{
    float downClock = 0.0f;
    int missCount = 0;
};

/** A scrap of FEVER confetti. */
struct Confetti
{
    float x = 0.0f, y = 0.0f;
    float fallSpeed = 0.0f, phase = 0.0f;
    int colour = 0; ///< 0..5
    int shape = 2;  ///< 2 or 3
};

/** FEVER and the STAR!! that gives it: FEVER's clock and length, its confetti, the star on the
    board and the warning that one is coming. FeverAndStar alone changes it. */
struct FeverState
{
    float feverTimer = 0.0f;
    float feverLength = 10.0f;
    std::vector<Confetti> confetti;
    StarPiece star;
    float starWarnTimer = 0.0f;
};

/** A spark of the Super King POS show's fireworks. */
struct BonusSpark
{
    float x = 0.0f, y = 0.0f;
    float vx = 0.0f, vy = 0.0f; ///< px/s
    float age = 0.0f, life = 1.0f;
    int colour = 0; ///< rainbow index 0..6; negative: a flash cross
};

/** One lit dot of the Super King POS show's big word: the glyph's pen position plus the lit
    column, the glyph row 0..12, and the index of its character in the text. */
struct BonusTextDot
{
    int x = 0, y = 0;
    int charIndex = 0;
};

/** The big word's dots and their x range (min above max while there are none). */
struct BonusTextLayout
{
    std::vector<BonusTextDot> dots;
    int minX = 0x100000, maxX = -1;
};

/** What a cleared stage's time did to the stage's best time. */
struct StageTimeResult
{
    int time = -1;       ///< hundredths of a second; -1 when no time was taken
    int oldBest = 0;     ///< 0: there was none
    bool newRecord = false;
};

/** What a cleared stage left for the results: the medals, the bonuses and what they were
    counted from. StageEnd alone changes it (a lesson's success keeps its seconds through it). */
struct StageEndState
{
    int medalsEarned = 0;
    float secondsLeftAtEnd = 0.0f;  ///< whole seconds
    std::vector<int> kingCounts;    ///< the King's count, then each queued King's
    StageTimeResult stageTime;
    std::int64_t chainBonus = 0, friendsBonus = 0, posBonus = 0, timeBonus = 0;
};

/** The results screen replaying a stage's score: the count-up, each bonus in its own step, the
    stage score, the medals and the fast-forward. setPhase (Results) fills it. */
struct ResultsState
{
    enum Step : int
    {
        scoreCount = 0,
        chainLabel = 1,
        chainAndFriendsDrain = 2,
        posBonus = 3,
        final = 4,
        timeBonus = 5
    };

    int step = scoreCount;
    float stepClock = 0.0f;
    float readyClock = 0.0f;      ///< how long the buttons have taken taps
    int pressedButton = -1;

    // The finger: a held press runs the steps eight times as fast.
    bool pressHeld = false;
    float holdTimer = 0.0f;
    bool fastForward = false;

    std::int64_t scoreBeforeStage = 0;
    double shownScore = 0.0;
    double drain = 0.0;           ///< time owed to fixed-rate count steps
    int bonusLabel = 0;           ///< 1 chain, 2 friends, 3 time; 0 none
    float labelTimer = 0.0f;
    float pauseTimer = 0.0f;      ///< between the chain and the friends bonus
    double chainLeft = 0.0, friendsLeft = 0.0;
    double timeShown = 0.0;
    float secondsShown = 0.0f;

    std::vector<int> posOrder;    ///< stack indexes in the order their bonus is shown
    std::vector<bool> posSpun;
    int posIndex = -1;
    float posStepTimer = 0.0f;
    double posBase = 0.0, posShown = 0.0;
    float posInterval = 0.55f;
    int kingsShown = 0;
    float kingSparkleTimer = 0.0f;

    float stageScoreClock = -1.0f;
    double stageScoreShown = 0.0;
    int countTicks = 0;
    bool countDone = false;
    float medalClock = 0.0f;
    int medalsShown = 0;
    bool hiScoreTaken = false;

    bool chainLabelShown = false, friendsDrainStarted = false, posStepStarted = false, timeDrainStarted = false;
    /** After the time ran out, the stage code shows over the results once they take taps, until
        the next press. */
    bool codeShown = false, codeSeen = false;
};

/** A practice lesson; the defaults are "no lesson". */
/** What the King's play keeps of its own: the charge's steps and rumble, the gulp, and the
    bonus shows a gulp starts. KingPlay alone changes it. */
struct KingPlayState
{
    // The charge.
    float chargeHoldTime = 0.0f;
    float chargeStepTimer = 0.0f;
    int burstBase = 0, burstStep = 1, lastGain = 1;
    bool chargeFull = false;
    float rumbleClock = 0.0f;
    bool rumbleStopOwed = false;     ///< a host that rumbles is owed the stop event

    // The gulp.
    float kingPulseTimer = -1.0f;
    float kingQueueTimer = 0.0f;
    std::vector<int> gulpTargets;
    std::vector<GulpFlyer> gulpFlyers;
    bool gulpClearedAll = false;
    bool maxMagnet = false;
    int gulpSavedCount = 0;
    std::int64_t gulpPoints = 0;
    int gulpedTotal = 0;             ///< the friends the stage's gulps took
    bool magnetClear = false;        ///< a gulp saved every friend left

    // The bonus shows.
    float bonusShowLength = 1.8f;
    bool superShowPlayed = false;    ///< a Super King POS show was seen since the title: the next starts at 4.3 s
    bool superShowRepeat = false;    ///< the running Super show is such a repeat: the word alone
    double bonusShowStartMs = 0.0;   ///< the Super show runs on the high-resolution clock
    float superShowElapsed = 0.0f;
    std::int64_t bonusShowPoints = 0;
    bool bonusShowPaid = false;
    bool superBonusPaid = false;     ///< the Super show's 300,000 were added
    std::vector<BonusSpark> bonusSparks; ///< the Super show's fireworks
};

struct LessonState
{
    bool lessonMode = false;
    int lessonNumber = 0;
    int lessonStep = -1;
    float lessonStepTimer = 0.0f, lessonTextTimer = 9.0f, lessonPlaceTimer = 9.0f, lessonHopTimer = 9.0f;
    float lessonBubbleClock = 0.0f;
    bool lessonBubbleShown = false;
    int lessonBubblePlace = 2, lessonPrevBubblePlace = 2;
    std::vector<std::string> lessonLines; ///< UTF-8
    int lessonPointer = 0;
    bool lessonFreeMode = false, lessonMerged = false, lessonMissed = false;
    float lessonRetryTimer = -1.0f, lessonSuccessTimer = -1.0f;
    bool lessonBubbleHidden = false;
    double lessonPauseShownAt = 0.0;
};

/** One cached row of a world board. */
struct WorldBoardEntry
{
    int rank = 0;
    std::int64_t value = 0;
    std::uint64_t packedName = 0;
};

/** The world board last received for one board, kept in the rank file. */
struct WorldBoardCache
{
    static constexpr int maxEntries = 50;

    std::vector<WorldBoardEntry> entries; ///< at most 50, the player's own row left out
    int totalPlayers = 0;
    int entriesReceived = 0;
    bool hasSelf = false;
    int selfRank = 0;
    std::int64_t selfValue = 0;
    std::uint64_t selfPackedName = 0; ///< not saved
    bool pending = false;             ///< a fetch is outstanding
    bool live = false;                ///< a board was received or loaded
};

} // namespace morva::game
