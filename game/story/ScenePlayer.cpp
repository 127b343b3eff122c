/*
 * Plays one story scene as a step machine kept in `s`. `start` resets the state, queues the
 * scene's pages with the ask page last, casts the scene and picks the first step. `update`
 * advances the clocks each frame and `runStep` moves on when a step's time is up. `tap` routes a
 * touch by step, and `setStep` restarts the step clock so each threshold counts from the step's
 * start. Demo scenes hand everything except closing to `DemoTimeline`. The end of a scene or a
 * stage played from the popup is returned as a `SceneRequest` for the owner to act on after the
 * call.
 */
#include "ScenePlayer.h"

#include "DemoTimeline.h"
#include "DialogueWindow.h"
#include "SceneCast.h"
#include "ScenePage.h"
#include "paint/PixelDrawing.h"
#include "screen/ScreenPoint.h"

#include <algorithm>

namespace morva::game
{
namespace
{
// Values stored in `s.step`. `tap` ignores any step above 8, so a new step that must take taps has
// to stay at 8 or below.
enum Step : int
{
    entrance = 0,
    settle = 1,
    windowOpens = 2,
    page = 3,
    answerButtons = 4,
    answerPressed = 5,
    closing = 6,
    demoTimeline = 7,
    rouletteDue = 9,
    rouletteSpins = 10,
    friendsCard = 12
};

// For a card scene with no main cast, `startBeatWhenDue` holds the drums back until the scene
// clock reaches this, so the card jingle plays alone first.
constexpr float cardJingleSeconds = 3.84f;
// One noise tick per thirtieth of a second of typing or scrolling; a 0.1 s frame plays three
// ticks.
constexpr float typingTickSeconds = 1.0f / 30.0f;

/** How a demo's captions are measured and its menu row worded. */
DemoCaptionText makeCaptionText (SceneHost& host, bool fromMemories)
{
    DemoCaptionText text;
    // The lambda holds `host` by reference, so the caption text must not outlive that host.
    text.lineWidth = [&host] (const juce::String& line) { return host.getTextWidth (line); };
    text.left = host.getUiText (6);
    text.right = host.getUiText (7);
    // The back row is worded only for a replay started from MEMORIES while that screen is still
    // open.
    if (fromMemories && host.isMemoriesScreenOpen())
        text.back = host.getUiText (5);
    return text;
}

// True in exactly one frame: with mark 0.5, a step from 0.48 to 0.51 is true and the next step
// from 0.51 is false, and an `after` landing exactly on the mark still counts once.
bool crossed (float before, float after, float mark) noexcept
{
    return before < mark && mark <= after;
}

bool inside (int x, int y, int left, int top, int right, int bottom) noexcept
{
    // Both edges are included, so 16..147 covers 132 pixels.
    return x >= left && x <= right && y >= top && y <= bottom;
}

bool isQuitToMapAsk (const StoryScene& scene) noexcept
{
    // quitMode 3 is what `quit=map` is read as; it only applies when the scene has an ask page.
    return scene.quitMode == 3 && scene.ask.isNotEmpty();
}
} // namespace

//==============================================================================
SceneRequest ScenePlayer::start (const StoryScene& scene, int sceneIndex, int afterAction, int stage, int currentStage,
                                 bool fromMemories, std::int64_t friendsTotal, SceneHost& host)
{
    // Both records are cleared so nothing from the previous scene, such as roulette mode or popup
    // flags, carries over.
    s = {};
    demo = {};
    s.active = true;
    s.fromMemories = fromMemories;
    s.sceneIndex = sceneIndex;
    s.afterAction = afterAction;
    s.afterStage = stage;
    // A before-scene belongs to the stage about to be played, and an after-scene to the current
    // stage.
    s.sceneStage = scene.whenBefore ? stage : currentStage;
    s.friendsTotal = friendsTotal;

    // Demo scenes get no pages, cast or entrance: the timeline takes over from here.
    if (scene.isDemo())
    {
        DemoTimeline (s, demo, host).setUp (scene, makeCaptionText (host, fromMemories));
        return {};
    }

    // The ask text is queued after the ordinary pages, so the question is always the last page
    // typed.
    s.pendingPages = scene.pages;
    if (scene.ask.isNotEmpty())
        s.pendingPages.add (scene.ask);
    s.cast.castScene (scene);
    // With neither a main cast nor a card there is nothing to bring on, so the entrance step is
    // skipped.
    s.step = s.cast.mainCast() < 0 && ! scene.card ? settle : entrance;
    const bool jingleDue = scene.card && s.cast.mainCast() < 0;

    // The fever beat is cleared only here at the start of a scene; `beginExit` leaves it as it is.
    quietenChip (host, true);
    host.chip().setSongSpeed (1.0);

    // A roulette scene with nothing to say goes straight to the spin.
    if (scene.roulette && s.pendingPages.isEmpty() && ! scene.card && s.cast.mainCast() < 0)
    {
        // A MEMORIES replay never spins the roulette and closes instead.
        if (fromMemories)
            beginExit (host);
        else
            startRoulette (host);
        return {};
    }

    host.playCue (SceneCue::sweep);
    if (jingleDue && host.isSoundAllowed())
        host.queueNotes (makeCardJingle(), true);
    return {};
}

void ScenePlayer::quietenChip (SceneHost& host, bool feverToo)
{
    auto& chip = host.chip();
    // Queued events are cleared before the song stops, so nothing queued earlier plays after this.
    chip.clearQueuedEvents();
    chip.stopSong();
    chip.setBeatLoop (false);
    if (feverToo)
        chip.setBeatFever (false);
    chip.setBeatDrumsOnly (false);
}

void ScenePlayer::setStep (int step) noexcept
{
    // Resetting the step clock makes every time limit in `runStep` count from the moment the step
    // was entered.
    s.step = step;
    s.stepClock = 0.0f;
}

void ScenePlayer::beginPage (const StoryScene& scene, SceneHost& host)
{
    beginScenePage (s, scene, language, host);
}

void ScenePlayer::startRoulette (SceneHost& host)
{
    setStep (rouletteSpins);
    s.rouletteMode = 1;
    host.playCue (SceneCue::tap);
    host.startSceneRoulette (s.fromMemories);
}

void ScenePlayer::beginExit (SceneHost& host)
{
    setStep (closing);
    s.beatOn = false;
    host.chip().setBeatDrumsOnly (false);
    host.chip().setBeatLoop (false);
    // Only a demo scene has a timeline to close.
    if (demo.demoKind >= 1)
        DemoTimeline (s, demo, host).close();
    host.playCue (SceneCue::sweep);
}

void ScenePlayer::pressDonePageButton (int button, SceneHost& host)
{
    switch (button)
    {
        // The friends card opens over the scene without closing it.
        case 5: host.openShareCard(); return;
        case 6:
            host.playCue (SceneCue::click);
            s.afterAction = afterTitle;
            beginExit (host);
            return;
        case 2:
            host.playCue (SceneCue::click);
            // A scene already leading into a chosen stage keeps that target; otherwise it moves on
            // to the next scene or stage.
            if (! (s.afterAction == afterEnterStage && s.afterStage > 0))
                s.afterAction = afterNextSceneOrStage;
            beginExit (host);
            return;
        default: return;
    }
}

bool ScenePlayer::isNameCardScene() const noexcept
{
    // A name card means a main cast member who neither walks in nor arrives with a gathering.
    return s.cast.mainCast() >= 0 && ! s.cast.walkIn() && ! s.cast.gather();
}

bool isScenePageComplete (const ScenePlayState& s) noexcept
{
    // A sung page is never complete while its song runs; otherwise both delays must have run out,
    // every character must be shown and the window must be scrolled fully open.
    return ! (s.song.songActive() && s.song.singing()) && s.holdDelay <= 0.0f && s.openDelay <= 0.0f && s.revealed >= (float) s.pageChars
        && s.windowOpen >= (float) s.windowRows;
}

bool ScenePlayer::isPageComplete() const noexcept
{
    return isScenePageComplete (s);
}

//==============================================================================
SceneRequest ScenePlayer::update (const StoryScene* scene, float dt, SceneHost& host)
{
    if (! s.active)
        return {};
    // The share card over a roulette scene's map holds the scene still.
    if (host.isShareCardOpen() && s.rouletteMode == 2 && s.step != friendsCard)
        return {};
    if (scene == nullptr)
        return { SceneRequest::Kind::endScene };

    const float stepBefore = s.stepClock;
    s.stepClock += dt;
    s.sceneClock += dt;
    // The name card's thud plays once, in the frame whose step clock passes 0.5 s into the
    // entrance.
    if (s.step == entrance && isNameCardScene() && crossed (stepBefore, s.stepClock, 0.5f) && host.isSoundAllowed())
        host.queueNotes (makeNameCardThud(), false);

    // The page clock and the cast move on even during a demo.
    s.pageClock += dt;
    s.cast.advance (dt);

    if (demo.demoKind >= 1)
    {
        // During a demo, only the closing step uses the ordinary step machine; every other step
        // belongs to the timeline.
        if (s.step == closing)
            return runStep (*scene, dt, host);
        DemoTimeline (s, demo, host).update (dt);
        return {};
    }

    startBeatWhenDue (*scene, host);
    return runStep (*scene, dt, host);
}

void ScenePlayer::startBeatWhenDue (const StoryScene& scene, SceneHost& host)
{
    // A card's jingle plays out before the drums come in.
    if (s.beatOn || s.step < windowOpens || s.step > answerPressed
        || (scene.card && s.cast.mainCast() < 0 && s.sceneClock < cardJingleSeconds))
        return;
    s.beatOn = true;
    auto& chip = host.chip();
    chip.setBeatDrumsOnly (true);
    // With a song playing, the drum origin is set from the song's present time less eight eighth
    // notes; without one it is zero.
    chip.setBeatOrigin (s.song.songActive() ? -(double) getSceneSeconds (host.getHiResMs()) - 8.0 * eighthNoteSeconds : 0.0);
    chip.setBeatLoop (true);
}

float ScenePlayer::entranceLength() const noexcept
{
    const auto& cast = s.cast;
    if (cast.walkIn())
        return 1.0f;
    if (cast.gather())
    {
        // A gathering lasts as long as its slowest present slot, but never less than 0.7 s: slots
        // of 0.5 and 0.9 s give 0.9 s.
        float longest = 0.7f;
        for (int i = 0; i < cast.slotCount(); ++i)
            if (cast.slot (i).present)
                longest = std::max (longest, cast.slot (i).entranceSeconds);
        return longest;
    }
    return cast.mainCast() < 0 ? 1.13f : 1.6f;
}

float ScenePlayer::settleLength (const StoryScene& scene) const noexcept
{
    if (s.cast.walkIn() || s.cast.gather())
        return 0.3f;
    if (s.cast.mainCast() < 0)
        return scene.card ? 0.6f : 0.3f;
    return 0.9f;
}

SceneRequest ScenePlayer::runStep (const StoryScene& scene, float dt, SceneHost& host)
{
    switch (s.step)
    {
        case entrance:
            if (s.stepClock >= entranceLength())
            {
                // Only walk-ins and gatherings end with the arrival chime.
                if ((s.cast.walkIn() || s.cast.gather()) && host.isSoundAllowed())
                    host.queueNotes (makeArrivalChime(), false);
                setStep (settle);
            }
            return {};
        case settle:
            if (s.stepClock >= settleLength (scene))
                setStep (windowOpens);
            return {};
        case windowOpens:
            // The window opens for 0.14 s before the first page begins.
            if (s.stepClock >= 0.14f)
            {
                setStep (page);
                beginPage (scene, host);
            }
            return {};
        case page:
            return updatePage (scene, dt, host);
        case answerPressed:
            // The pressed button is shown for one fifteenth of a second before the answer follows.
            return s.stepClock >= 1.0f / 15.0f ? finishAnswer (scene, host) : SceneRequest {};
        case closing:
            return s.stepClock >= 0.5f ? closeScene (scene, host) : SceneRequest {};
        case rouletteDue:
            if (s.stepClock >= 0.5f)
                startRoulette (host);
            return {};
        case rouletteSpins:
            // The spin ends when the roulette is gone, or 2.4 s after it has settled.
            if (const auto r = host.getRoulette(); ! r.active || (r.settled && r.settleClock >= 2.4f))
                takeOverFromRoulette (scene, host);
            return {};
        case friendsCard:
            // The scene ends only once the friends card has been closed.
            return host.isShareCardOpen() ? SceneRequest {} : SceneRequest { SceneRequest::Kind::endScene };
        default:
            return {};
    }
}

SceneRequest ScenePlayer::finishAnswer (const StoryScene& scene, SceneHost& host)
{
    // quit=map's single button leads to the map without an answer page.
    const auto answer = isQuitToMapAsk (scene) ? juce::String() : (s.answerRight == 1 ? scene.no : scene.yes);
    if (answer.isEmpty())
    {
        beginExit (host);
        return {};
    }
    // The answer replaces whatever was still pending, so it is the only page left.
    s.pendingPages.clear();
    s.pendingPages.add (answer);
    setStep (page);
    beginPage (scene, host);
    return {};
}

SceneRequest ScenePlayer::closeScene (const StoryScene& scene, SceneHost& host)
{
    // The friends card follows only a minna scene that is not type B, not a roulette, not a
    // question, not a demo and not a MEMORIES replay.
    const bool friendsCardDue = scene.minna && ! scene.typeB && ! scene.roulette && scene.ask.isEmpty() && ! scene.isDemo()
                             && ! s.fromMemories;
    if (! friendsCardDue)
        return { SceneRequest::Kind::endScene };
    setStep (friendsCard);
    host.markSceneSeen();
    host.openShareCard();
    return {};
}

void ScenePlayer::takeOverFromRoulette (const StoryScene& scene, SceneHost& host)
{
    // Mode 2 marks the done pages as shown over the map; `isOverMap` and the share-card checks
    // test for it.
    s.rouletteStage = host.getRoulette().target;
    s.rouletteMode = 2;
    // The window is emptied so the done pages open into a fresh window through the windowOpens
    // step.
    s.pageLines.clear();
    s.pageLineInfo.clear();
    s.windowOpen = 0.0f;
    s.windowRows = 0;
    s.revealed = 0.0f;
    s.pageStarted = false;
    s.pendingPages = scene.done;
    // A missed target (negative stage) or a scene without done pages closes at once.
    if (! s.pendingPages.isEmpty() && s.rouletteStage >= 0)
    {
        setStep (windowOpens);
        host.playCue (SceneCue::click);
    }
    else
    {
        beginExit (host);
    }
}

//==============================================================================
SceneRequest ScenePlayer::updatePage (const StoryScene& scene, float dt, SceneHost& host)
{
    if (s.song.singing() && s.song.songActive())
    {
        followSong (scene, host);
        return {};
    }
    if (s.song.singing())
        s.revealed = (float) s.pageChars; // a sung page whose song is over shows in full
    else
        typePage (dt, host);

    return isPageComplete() ? readCompletePage (scene, dt, host) : SceneRequest {};
}

void ScenePlayer::followSong (const StoryScene& scene, SceneHost& host)
{
    s.song.follow (host.getHiResMs());
    // While singing, the shown characters follow the song's time rather than the frame time.
    s.revealed = (float) s.song.countShownChars();
    if (! s.song.isPagePartOver())
        return;

    s.revealed = (float) s.pageChars;
    // The song goes on over the next page without a tap.
    if (s.song.goesOnOverNextPage() && ! s.pendingPages.isEmpty())
        beginPage (scene, host);
    else
        s.song.endSong();
}

void ScenePlayer::typePage (float dt, SceneHost& host)
{
    bool moving = false;
    s.openDelay = std::max (0.0f, s.openDelay - dt);
    if (s.openDelay <= 0.0f && s.windowOpen < (float) s.windowRows)
    {
        // The window scrolls at 7.5 rows per second once the open delay has run out: three rows
        // take 0.4 s.
        s.windowOpen = std::min ((float) s.windowRows, s.windowOpen + 7.5f * dt);
        moving = true;
    }
    s.holdDelay = std::max (0.0f, s.holdDelay - dt);
    if (s.holdDelay <= 0.0f && s.revealed < (float) s.pageChars)
    {
        // English and Spanish are typed faster: their characters are narrower.
        const float perSecond = language == 1 || language == 4 ? 150.0f : 90.0f;
        // At 90 characters per second a 60-character page takes about 0.67 s.
        s.revealed = std::min ((float) s.pageChars, s.revealed + dt * perSecond);
        moving = true;
    }
    if (! moving)
        return;
    s.typeTick += dt;
    // Leftover time stays in `typeTick`, so the ticks keep a steady rate across frames of any
    // length.
    while (s.typeTick >= typingTickSeconds)
    {
        s.typeTick -= typingTickSeconds;
        host.playCue (SceneCue::noiseTick);
    }
}

SceneRequest ScenePlayer::readCompletePage (const StoryScene& scene, float dt, SceneHost& host)
{
    s.doneClock += dt;
    s.doneClock2 += dt;
    const float shown = s.doneClock;
    const auto chars = (float) s.pageChars;

    if (s.askPage)
    {
        // An ask page shows for 0.23 s before the answer buttons take over.
        if (shown >= 0.23f)
            setStep (answerButtons);
        return {};
    }
    if (s.closingPage)
    {
        // A closing page stays longer the longer it is: 50 characters hold for 2.26 s before the
        // scene closes.
        if (shown >= 0.02f * chars + 1.26f)
            beginExit (host);
        return {};
    }
    // Auto pages wait 0.03 s per character plus 0.7 s, and the last page another 0.8 s: a last
    // page of 40 characters waits 2.7 s.
    if (scene.autoAdvance && shown >= 0.03f * chars + 0.7f + (s.pendingPages.isEmpty() ? 0.8f : 0.0f))
    {
        if (s.pendingPages.isEmpty())
            beginExit (host);
        else
            beginPage (scene, host);
    }
    return {};
}

//==============================================================================
SceneRequest ScenePlayer::tap (const StoryScene* scene, float x, float y, SceneHost& host)
{
    if (! s.active)
        return {};
    // These taps go to the share card before the null-scene check, so the card can still be closed
    // then.
    if (s.step == friendsCard || (host.isShareCardOpen() && s.rouletteMode == 2))
    {
        host.handleShareCardTap (x, y);
        return {};
    }
    if (scene == nullptr)
        return { SceneRequest::Kind::endScene };
    // Converted once for the demo and the answer buttons; `tapPage` gets the logical coordinates
    // because the map buttons are found from those.
    const int px = toScreenPixel (x), py = toScreenPixel (y);
    if (demo.demoKind >= 1)
    {
        if (DemoTimeline (s, demo, host).tap (px, py))
            beginExit (host);
        return {};
    }
    // The roulette steps take no taps here; the friends card was handled above.
    if (s.step > 8)
        return {};

    switch (s.step)
    {
        case entrance:
        case settle:
        case windowOpens:
            skipEntrance (*scene, host);
            return {};
        case answerButtons:
            tapAnswerButton (*scene, px, py, host);
            return {};
        case page:
            return tapPage (*scene, x, y, host);
        default:
            return {};
    }
}

void ScenePlayer::skipEntrance (const StoryScene& scene, SceneHost& host)
{
    s.cast.skipEntrances();
    setStep (page);
    // A page already under way is not restarted by a tap during the entrance.
    if (! s.pageStarted)
        beginPage (scene, host);
}

void ScenePlayer::tapAnswerButton (const StoryScene& scene, int x, int y, SceneHost& host)
{
    bool right = false;
    if (isQuitToMapAsk (scene))
    {
        // quit=map has a single button low on the screen, and a tap anywhere else is ignored.
        if (! inside (x, y, 80, 400, 239, 459))
            return;
    }
    else if (inside (x, y, 172, 20, 303, 83))
    {
        right = true;
    }
    else if (! inside (x, y, 16, 20, 147, 83))
    {
        return;
    }

    // Only a tap on a button gets this far.
    host.playCue (SceneCue::click);
    s.answered = true;
    s.answerRight = right ? 1 : 0;
    // A story scene counts as seen once its question is answered.
    host.markSceneSeen();
    // quitMode 1 quits to the title on the left answer and quitMode 2 on the right answer;
    // quit=map always goes to the title and map.
    if (isQuitToMapAsk (scene))
        s.afterAction = afterTitleAndMap;
    else if ((scene.quitMode == 1 && ! right) || (scene.quitMode == 2 && right))
        s.afterAction = afterTitle;
    setStep (answerPressed);
}

void ScenePlayer::completePage() noexcept
{
    // One tap finishes the delays, the typing, the scroll and any entrances together.
    s.holdDelay = s.openDelay = 0.0f;
    s.revealed = (float) s.pageChars;
    s.windowOpen = (float) s.windowRows;
    s.cast.completeEntrances();
}

bool ScenePlayer::isOverMap (const StoryScene& scene) const noexcept
{
    return scene.roulette && ! scene.isDemo() && s.rouletteMode == 2;
}

bool ScenePlayer::hasValidRouletteStage (SceneHost& host) const
{
    // Checked before `tapOverMap` indexes the map cells with this stage.
    return s.rouletteStage >= 0 && s.rouletteStage < host.getMapGeometry().stageCount();
}

SceneRequest ScenePlayer::tapPage (const StoryScene& scene, float x, float y, SceneHost& host)
{
    const int px = toScreenPixel (x), py = toScreenPixel (y);
    // The map's bottom buttons work even while the page is still typing.
    if (isOverMap (scene) && ! s.stagePopupOpen && ! s.fromMemories)
        if (const int button = getSceneButtonAt (x, y); button >= 0)
        {
            host.pressMapButton (button);
            return {};
        }
    if (s.song.songActive() && s.song.singing())
        return {};
    if (! isPageComplete())
    {
        completePage();
        return {};
    }
    if (s.stagePopupOpen)
        return tapStagePopup (px, py, host);
    // An ask page waits for its answer buttons and ignores page taps.
    if (s.askPage)
        return {};
    if (isOverMap (scene) && hasValidRouletteStage (host) && tapOverMap (px, py, host))
        return {};

    if (s.closingPage)
    {
        beginExit (host);
        return {};
    }
    host.playCue (SceneCue::click);
    if (! s.pendingPages.isEmpty())
        beginPage (scene, host);
    else if (isOverMap (scene) && ! s.stagePopupShown && hasValidRouletteStage (host))
        openStagePopup (host);
    else if (scene.roulette && ! scene.isDemo() && s.rouletteMode == 0 && ! s.fromMemories)
    {
        setStep (rouletteDue);
        s.beatOn = false;
        host.chip().setBeatDrumsOnly (false);
        host.chip().setBeatLoop (false);
        host.playCue (SceneCue::sweep);
    }
    else
        beginExit (host);
    return {};
}

SceneRequest ScenePlayer::tapStagePopup (int x, int y, SceneHost& host)
{
    // Play needs an open stage and a popup at least 0.25 s old, so the tap that opened it cannot
    // also press play.
    if (inside (x, y, 112, 342, 207, 399) && ! s.fromMemories && host.isStageOpen (s.rouletteStage)
        && host.getStagePopupAge() >= 0.25f)
    {
        s.stagePopupOpen = false;
        host.closeStagePopup();
        return { SceneRequest::Kind::playStageFromPopup, s.rouletteStage };
    }
    // Taps on the popup panel do nothing, except in its top-right corner, which closes it like a
    // tap outside.
    if (inside (x, y, 48, 40, 271, 399) && ! inside (x, y, 228, 40, 271, 79))
        return {};
    s.stagePopupOpen = false;
    host.closeStagePopup();
    host.playCue (SceneCue::tap);
    return {};
}

/** A tap outside the done window: on the opened stage's cell it opens the stage popup; any
    other tap on the map is taken and does nothing. False when the tap was not over the map. */
bool ScenePlayer::tapOverMap (int x, int y, SceneHost& host)
{
    const int windowTop = getDialogueWindowY (s, *host.getMapGeometry().cells);
    // The window covers 144 rows, both edges included, and a tap there belongs to the page.
    const int windowBottom = windowTop + 143;
    if (y >= windowTop && y <= windowBottom)
        return false;

    const auto map = host.getMapGeometry();
    const auto cell = (*map.cells)[(size_t) s.rouletteStage];
    // Cells are 14 pixels square and centred across 320 pixels: with 20 columns the offset is 20,
    // so cell x 3 sits at 62.
    const int cellX = cell.x * 14 + (320 - map.columns * 14) / 2;
    const int cellY = cell.y * 14;
    if (inside (x, y, cellX - 12, cellY - 18, cellX + 25, cellY + 29))
    {
        openStagePopup (host);
        return true;
    }
    // Rows are clamped to 1..25: ten rows make the map reach y 144, and taps above that are taken.
    return y < std::clamp (map.rows, 1, 25) * 14 + 4;
}

void ScenePlayer::openStagePopup (SceneHost& host)
{
    // `stagePopupShown` stays set after the popup closes, so the last page's tap opens it only
    // once.
    s.stagePopupOpen = s.stagePopupShown = true;
    host.openStagePopup (s.rouletteStage);
    host.playCue (SceneCue::rise);
}

} // namespace morva::game
