#pragma once

#include "SceneCast.h"
#include "SceneSong.h"
#include "core/GameRandom.h"
#include "core/PlayRecords.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

/*  The records of the story and its shows. The story classes write them; the painters read
    them. Each starts in its idle state (no scene, no show running).
*/

namespace morva::game
{

/** One scene of the story script, in script order; scenes are addressed by that index.
    SceneScript.h reads it from the script text; the queries below read one record. */
struct StoryScene
{
    juce::String id;
    juce::String name;
    int stage = 0;            ///< 0..512; 0 is never placed before or after a stage
    bool whenBefore = false;  ///< shown before its stage (else after)
    bool card = false;
    juce::String chara;
    juce::StringArray pages;
    juce::StringArray speakers;
    juce::StringArray songs;
    bool pool = false;
    juce::StringArray here;
    bool autoAdvance = false;
    juce::StringArray fx;
    juce::String ask, yes, no;
    juce::String choiceLeft, choiceRight;
    int quitMode = 1;
    bool typeB = false;
    juce::String demo;
    juce::String bg { "auto" };
    juce::String menu;
    std::map<juce::String, juce::String> captions; ///< caption key to text; "|" became a line break
    int every = 0;            ///< repeat interval in stages, 0..255; 0 = once
    bool roulette = false;    ///< the map's roulette follows the pages
    juce::StringArray done;   ///< pages shown after the roulette stops
    bool minna = false;       ///< the friends card follows the pages
    std::vector<int> rescue;  ///< friends-saved thresholds: ascending, unique, each > 0

    /** `chara` split at ",", items trimmed, empty items dropped. */
    juce::StringArray getCharaList() const;
    /** A dialogue scene with a cast that sings on at least one page. */
    bool hasSong() const;
    /** A type b scene showing one of the play demos (stack, chain, king, time). */
    bool isDemo() const;
    /** Shown after a stage once the friends saved pass one of its thresholds. */
    bool isRescueMilestone() const;
    /** The dialogue window's colour: 1 green (demos, the lesson, tips), 2 blue (hints),
        0 black (no cast, lore and rumours), 3 red (introductions and duos). */
    int getWindowKind() const;
};

/** Lore and rumour scenes: the id begins with "lore" or "uwasa". */
bool isLoreSceneId (const juce::String& id);

/** A caption of a demo scene or a lesson bubble. */
struct SceneCaption
{
    float time = 0.0f;     ///< seconds into the demo at which it shows
    int placement = 0;     ///< 1 top, 2 bottom, 3 upper middle, else centred
    int placementBefore = 0; ///< where a moving bubble comes from
    bool moveOnly = false; ///< it only moves the bubble that shows
    bool isEnd = false;    ///< the end caption, with the menu row on its last line
    juce::StringArray lines;
    int charCount = 0;     ///< its reading length: the demo holds until it has been read
};

/** A star of a demo's falling shower. */
struct DemoStar
{
    float x = 0.0f, y = 0.0f;
    float speed = 0.0f;  ///< px/s downwards
    float angle = 0.0f;  ///< its sway's phase (rad)
    int colour = 0;      ///< 0..5
    int size = 2;        ///< 2 or 3 px
};

/** Every showing of a demo draws its particles and stars from this seed, so they repeat. */
inline constexpr std::int64_t demoRandomSeed = 260924;

/** A demo scene's own record: its kind and look, its clock and captions, the end menu, the
    time demo's try tap, its particles and falling stars and the generator they draw from. The
    demo's timeline (DemoTimeline.h) alone changes it; the demo painters read it. The default
    is "no demo". */
struct DemoState
{
    int demoKind = 0;               ///< the demo shown: 1 stack, 2 chain, 3 king, 4 time; 0 none
    int demoBg = 0;                 ///< 0 auto (dark while the fever runs), 1 white, 2 black
    float demoClock = 0.0f;         ///< demo seconds
    float demoPrevClock = 0.0f;     ///< before the last advance
    float captionClock = 0.0f;      ///< seconds the current caption has been readable
    float endClock = 0.0f;          ///< seconds in the end menu
    float starSpawn = 0.0f;         ///< the shower's spawn accumulator
    int captionIndex = -1;
    int menuChoice = -1;            ///< 1: "again" was tapped
    int captionWidth = 0;           ///< the first caption's bubble width: centred captions align to it
    bool feverOn = false;           ///< the beat's fever variant is on for the demo
    bool beatOriginSet = false;
    bool replayed = false;          ///< restarted with "again"
    bool tryPressed = false;        ///< time demo: the try area was tapped
    float tryWaitClock = 0.0f;      ///< time demo: seconds waited for that tap
    float tryFlashClock = -1.0f;    ///< time demo: seconds since it; -1 none
    bool tryDone = false;
    std::vector<SceneCaption> captions; ///< the demo's captions in time order
    std::vector<GameEffect> demoEffects; ///< the demo's own particles and popups
    std::vector<DemoStar> demoStars;
    GameRandom demoRandom { demoRandomSeed };
};

/** The scene player's state; the default is "no scene running". The scene player writes it,
    the page layout fills its page fields, the painters read it. The cast and the song are
    parts of their own that only their methods change. */
struct ScenePlayState
{
    bool active = false;
    bool fromMemories = false;      ///< a replay: nothing marked seen, no roulette, no card, no after-action
    int sceneIndex = -1;            ///< into the scene list
    int step = 0;                   ///< 0 entrance .. 12 friends card (ScenePlayer)
    int answerRight = -1;           ///< the answer: 0 left (yes), 1 right (no)
    int sceneStage = 0;             ///< the stage the seen keys of a repeating scene name
    int rouletteMode = 0;           ///< 0 none, 1 the map roulette spins, 2 done= pages over the map
    int rouletteStage = -1;         ///< stage index (0-based) the roulette opened
    std::int64_t friendsTotal = 0;  ///< friends saved when the scene began: {N} on its pages
    bool stagePopupOpen = false;    ///< the opened stage's popup shows over the map
    bool stagePopupShown = false;   ///< it was opened at least once in this scene

    SceneCast cast;                 ///< changed only through its own methods

    // The page and its song.
    int pageCounter = 0;            ///< pages begun so far
    float pageClock = 9.0f;         ///< since the page began (9 when the speaker stayed)
    SceneSong song;                 ///< changed only through its own methods

    // Clocks and the window.
    float stepClock = 0.0f;
    float sceneClock = 0.0f;
    juce::StringArray pageLines;    ///< the window's lines: the old page's still scrolling, then this page's
    std::vector<int> pageLineInfo;  ///< per line: 1 indented by one cell, else 0
    juce::StringArray pendingPages;
    int windowRows = 0;             ///< lines already in the window when this page began: they scroll away
    int pageChars = 0;              ///< code points of this page
    float revealed = 0.0f;          ///< characters shown
    float holdDelay = 0.0f;         ///< before typing starts
    float openDelay = 0.0f;         ///< before the window scrolls
    float windowOpen = 0.0f;        ///< rows scrolled so far
    float typeTick = 0.0f;
    float doneClock = 0.0f, doneClock2 = 0.0f; ///< since the page became complete
    bool askPage = false;
    bool closingPage = false;       ///< the answer page that ends the scene
    bool answered = false;
    bool beatOn = false;            ///< this scene started the beat loop
    bool pageStarted = false;
    int afterAction = 0;            ///< what ending the scene does (ScenePlayer.h)
    int afterStage = 0;
};

/** A particle of a show: the celebration's burst keeps an ARGB colour in `colour`, the
    colour-restore show and the ending scene a rainbow index. */
struct ShowParticle
{
    float x = 0.0f, y = 0.0f;
    float vx = 0.0f, vy = 0.0f; ///< px/s
    float age = 0.0f, life = 0.0f;
    std::uint32_t colour = 0;
};

/** The ending celebration: 13 s over the stage picture before the ending scene. */
struct EndingIntroState
{
    bool active = false;
    float timer = 0.0f;             ///< seconds since the start
    int variant = 1;                ///< 1 after the first lap, 2 after the second
    int finaleVariant = 0;          ///< the medals the lap's last stage held before this clear, 0..3
    bool fromMemories = false;
    std::vector<ShowParticle> particles;
    std::uint64_t randomState = 512; ///< its own generator: every celebration bursts alike
};

/** A friend whose colours come back at a time of the colour-restore show. */
struct ColourRestoreArrival
{
    int pieceId = 0;
    float time = 0.0f; ///< seconds on the show's timer
};

/** The colour-restore show: stage 256's grey world gets its colours back. */
struct ColourRestoreState
{
    bool active = false;
    bool replay = false;                 ///< started from MEMORIES
    float timer = 0.0f;                  ///< the show proper begins when it crosses 0
    std::vector<ColourRestoreArrival> arrivals; ///< in order of arrival
    float lastArrivalTime = 0.0f;        ///< 5.85 when there is none
    int countShown = 0;                  ///< the medal count already ticked
    float lastCountTickTime = -1.0f;
    bool markedSeen = false;
    std::vector<ShowParticle> sparks;    ///< colour: a rainbow index
    float windowTime = -1.0f;            ///< when the dialogue window was called
    float windowCloseTime = -1.0f;
    int windowStep = 0;                  ///< 0 none, 1 opening, 2 pages, 3 closing, 4 closed
    float windowStepTime = 0.0f;
    int sceneIndex = -1;                 ///< the "color256" scene
    int pageIndex = -1;
    int totalChars = 0;
    int maxLines = 3;                    ///< the most lines of any page, 1..4: the window's height
    juce::StringArray pageLines;         ///< at most four
    float pageTime = 0.0f;
    float typedChars = 0.0f;
    bool closing = false;                ///< a replay was asked to close, at endTime
    float endTime = -1.0f;               ///< when a replay was asked to close (may be in its lead-in, below 0)
    std::uint64_t randomState = 256017;  ///< its own generator
};

/** A rocket of the ending scene in flight. */
struct EndingRocket
{
    float x = 0.0f;
    float startY = 234.0f;
    float targetY = 0.0f;
    float age = 0.0f, flightTime = 1.0f; ///< s
    int colourA = 0, colourB = 0;        ///< rainbow indexes 0..6
    int rings = 2;                       ///< 2 or 3 rings at the burst; bigRocketRings never bursts by itself
    bool loud = false;                   ///< pops audibly and sends a game event

    static constexpr int bigRocketRings = 9;
    bool isBig() const noexcept { return rings == bigRocketRings; }
};

/** The ending dialogue scene after the celebration: nine grey players get their colours back,
    the light and the song return, a parade passes, the cast speak the "ending" scene's pages,
    and a finale tied to the song's bars ends in the thank-you and fireworks. Its timeline is
    story/EndingScene.h; its painters read it. Slots 0..7 are the cast in the order of
    `endingSlotKinds`, slot 8 the heroine. */
struct EndingSceneState
{
    static constexpr int slotCount = 9;
    static constexpr int heroineSlot = 8;
    static constexpr int everyone = -2; ///< a page spoken by all (or by no known speaker)

    /** The page states, in the order they follow one another. */
    enum PageState
    {
        colourDrops = 0, ///< T 0.45 .. 5.3
        lightsUp = 1,    ///< from 5.3 s: the song, the cheer page
        parade = 2,      ///< from 10.1 s: the window closes
        dialogue = 3,    ///< from 19.7 s: the cast speak in turn
        finaleBar = 4,   ///< the bar line after the finale request: the finale page
        thankYou = 5     ///< 4.8 s later: the thank-you page and fireworks
    };

    bool active = false;
    float clock = 0.0f;                  ///< T; a start sets it to 0.45
    int sceneIndex = -1;                 ///< the first scene whose id is "ending"
    int pageState = colourDrops;
    std::array<int, slotCount> dropsLanded {};
    std::array<float, slotCount> colourReturnTime {}; ///< T + 0.1 at the fifth drop; 0 while grey
    int dropCount = 0;
    int pageIndex = -1;
    int speakerSlot = -1;                ///< 0..8, everyone, -1 none
    int previousSpeakerSlot = -1;
    juce::StringArray pageLines;
    std::vector<int> lineIndent;         ///< per line: 1 indented one cell, else 0
    int totalChars = 0;
    float typedChars = 0.0f;
    float typeDelay = 0.0f;
    float typedDoneTime = 0.0f;
    float windowAge = 0.0f;
    float speakerTime = 0.0f;
    float previousSpeakerTime = 0.0f;
    float pageTime = 0.0f;
    bool windowOpen = false;
    juce::String pageFx;
    float finaleRequestTime = -1.0f;
    float finaleBarTime = -1.0f;         ///< T of the bar line on which the song's ending begins
    float thankYouTime = -1.0f;
    bool markedSeen = false;
    std::vector<ShowParticle> sparks;    ///< colour: a rainbow index, or whiteFlash
    std::vector<EndingRocket> rockets;
    float nextRocketTime = 0.0f;
    float kickTime = -1.0f;              ///< seconds since the kick began, -1 idle
    bool bigRocketLaunched = false;
    float finaleTime = -1.0f;            ///< T when the finale bar was reached
    std::array<bool, slotCount> hasSpoken {};
    float singTime = -1.0f;              ///< T of the first sung note of a "sing" page
    bool sung = false;
    float songStartTime = 0.0f;
    int audioCallbackCount = 0;          ///< the chip's block counter seen last
    bool fromMemories = false;
    int variant = 1;                     ///< 1 first-lap ending, 2 second-lap ending
    float closeReadyTime = -1.0f;        ///< T when the close mark appeared (never in a replay)
    std::uint64_t randomState = 256;
    float screenshotTimer = -1.0f;       ///< since the camera was tapped, -1 idle
    float noticeTimer = -1.0f;           ///< the "Saved" toast, -1 idle

    static constexpr std::uint32_t whiteFlash = 0xffffffffu; ///< a spark's colour: the burst's flash

    bool isTypingDone() const noexcept { return typeDelay <= 0.0f && typedChars >= (float) totalChars; }
};

} // namespace morva::game
