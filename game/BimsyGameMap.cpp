// The stage map as the game runs it: opening it, the roulette's spin and what it opens, taps on
// the map and its bottom buttons, the page turn, a stage started from the map, the stage
// preview a hidden second game renders, and the map's layers.

#include "BimsyGame.h"

#include "map/MapPainter.h"
#include "paint/PixelDrawing.h"
#include "story/SceneNotes.h"
#include "story/SceneSelection.h"

namespace morva
{
using game::BimsyPhase;

namespace
{
// Stages in one lap; a page holds one lap, so page p, cell i is stage p * lapLength + i + 1.
constexpr int lapLength = game::ProgressRecords::stagesPerLap;
// Fixed step for the preview's simulated frames, 60 per second of game clock.
constexpr float previewStep = 1.0f / 60.0f;
} // namespace

//==============================================================================
// What the map reads of the game.

game::MapProgress BimsyGame::makeMapProgress() const
{
    // A snapshot for the map helpers, rebuilt on every call; the ending-seen pair holds page 0
    // then page 1.
    return { rules.progress(), story.getUnlockedStages(), isEndingReached(), { isPageEndingSeen (0), isPageEndingSeen (1) } };
}

game::MapGeometry BimsyGame::makeMapGeometry() const
{
    // Built from the map sprite, so the stage cells follow the loaded sprites.
    return { &sprites.mapPiecePoints(), sprites.mapPiece().getWidth(), sprites.mapPiece().getHeight() };
}

game::RouletteGroups BimsyGame::makeRouletteGroups() const
{
    return game::getRouletteCandidateGroups (rules.progress(), story.getUnlockedStages(), makeMapGeometry().stageCount());
}

bool BimsyGame::isPageEndingSeen (int page) const
{
    // Page 1 uses the second ending's marker, any other page the first ending's.
    return story.hasSeen (page == 1 ? game::seenMarkers::ending2 : "ending");
}

int BimsyGame::getNextStageOnMapPage() const
{
    return game::getNextStageOnMapPage (makeMapProgress(), stageMap.state().page);
}

std::vector<int> BimsyGame::getArrowStages() const
{
    return game::getArrowStages (makeMapProgress(), makeMapGeometry(), stageMap.state().page);
}

int BimsyGame::getArrowStageAt (float x, float y) const
{
    return game::getArrowStageAt (makeMapProgress(), makeMapGeometry(), stageMap.state().page, x, y);
}

bool BimsyGame::isRouletteStageAhead (int stage) const
{
    return game::isRouletteStageAhead (makeMapProgress(), stage);
}

//==============================================================================
// Opening and closing.

void BimsyGame::openMap()
{
    // The map opens on page 1 only after the ending is reached, page 2 has been visited and the
    // first uncleared stage is past the first lap; otherwise on page 0.
    const bool secondPage = isEndingReached() && story.hasSeen (game::seenMarkers::mapPage2) && getFirstUnclearedStage() > lapLength;
    stageMap.open (secondPage ? 1 : 0);
    sound.playCue (game::GameCue::tap);
    dismissShareCard();

    // The first-opening spin is tried only once the story has started, before the roulette marker
    // is set and before the ending.
    if (! isStoryStarted() || story.hasSeen (game::seenMarkers::mapRoulette) || isEndingReached())
        return;
    // The first opening after the story began spins towards stage 241 while it is closed.
    const auto& stars = rules.progress().stageStars;
    // Finds the first stage without a star among stages 1 to lapLength - 1, reading stars at stage
    // - 1; if all have stars it stays lapLength.
    int firstWithoutStar = lapLength;
    for (int stage = 1; stage < lapLength && firstWithoutStar == lapLength; ++stage)
        if (stars[(size_t) stage - 1] <= 0)
            firstWithoutStar = stage;
    // stars[240] is stage 241's entry. The spin runs only if stage 241 has no star, an earlier
    // stage lacks one (a gap at stage 12 gives 12 < 241), and the roulette has not unlocked 241
    // yet.
    if (stars[240] <= 0 && firstWithoutStar < 241 && ! story.isUnlockedByRoulette (241))
    {
        const int target = pickRouletteStage (true, false);
        // With no stage to pick, the marker stays unset, so the next opening tries again.
        if (target < 0)
            return;
        startRoulette (false, target);
        roulette.delayStart (0.45f); // "map_roulette" is marked when it settles
        return;
    }
    // Without a spin the marker is set at once, and saved only when markSeen returns true.
    if (story.markSeen (game::seenMarkers::mapRoulette))
        saveStoryProgress();
}

void BimsyGame::closeMap()
{
    stageMap.close();
    // Dropping the preview game frees it; the next popup with a preview builds a new one.
    previewOverlay.reset();
}

//==============================================================================
// The roulette.

std::vector<int> BimsyGame::getRouletteCandidates() const
{
    return game::getFirstRouletteGroup (makeRouletteGroups());
}

std::vector<int> BimsyGame::getAllRouletteCandidates() const
{
    return game::getAllRouletteCandidates (makeRouletteGroups());
}

int BimsyGame::pickRouletteStage (bool preferFirst, bool allGroups)
{
    // The picker also gets whether the map roulette marker is already set, and the story's random
    // source.
    return game::pickRouletteStage (makeRouletteGroups(), preferFirst, allGroups, story.hasSeen (game::seenMarkers::mapRoulette),
                                    story.sceneRandom());
}

void BimsyGame::startRoulette (bool replay, int target)
{
    roulette.start (replay, target, makeRouletteGroups(), makeMapGeometry().stageCount(), story.sceneRandom());
    stageMap.showFirstPageStill();
}

void BimsyGame::startSceneRoulette()
{
    // A scene replayed from MEMORIES spins as a replay over all groups, and a replay unlocks
    // nothing when it settles.
    const bool replay = story.getScenePlay().fromMemories;
    startRoulette (replay, pickRouletteStage (false, replay));
    roulette.markFromScene();
    // The same 0.45 s delay as the first-opening spin.
    roulette.delayStart (0.45f);
}

void BimsyGame::updateRoulette (float dt)
{
    if (! roulette.state().active)
        return;
    // The frame's flags are handled in the order step, settle, finish.
    const auto frame = roulette.update (dt, story.sceneRandom());
    if (frame.stepped)
    {
        if (isSoundAllowed())
            queueStoryNotes (game::makeRouletteStepNote (frame.stepIndex), false);
        if (! roulette.state().replay)
            sendGameEvent (32, 0.0f);
    }
    if (frame.settled)
        settleRoulette();
    if (frame.finished)
        finishRoulette();
}

void BimsyGame::settleRoulette()
{
    const auto& r = roulette.state();
    if (! r.replay)
    {
        // targetStage is a zero-based cell index, so the stage unlocked is one higher: target 240
        // unlocks stage 241.
        story.unlockStage (r.targetStage + 1);
        const auto& scene = story.getScenePlay();
        // A spin started from a scene also marks that scene's stage as seen, if the scene is still
        // active and found.
        if (r.fromScene && scene.active)
            if (const auto* playing = story.findScene (scene.sceneIndex))
                story.markSeen (game::getSceneSeenKey (*playing, scene.sceneStage));
        story.markSeen (game::seenMarkers::mapRoulette);
        // The unlock and the markers are saved together, and only for a real spin.
        saveStoryProgress();
    }
    // The fanfare plays for replays too; game event 33 only for real spins.
    if (isSoundAllowed())
        queueStoryNotes (game::makeRouletteFanfare(), false);
    if (! r.replay)
        sendGameEvent (33, 0.0f);
}

void BimsyGame::finishRoulette()
{
    const auto& r = roulette.state();
    // The cursor moves to the won cell only for a map spin with no scene running and a target that
    // is a stage cell.
    if (! r.replay && ! r.fromScene && ! story.getScenePlay().active && makeMapGeometry().isStage (r.targetStage))
        stageMap.setCursor (r.targetStage);
}

//==============================================================================
// Pages.

bool BimsyGame::isMapPageSliding() const
{
    return stageMap.isSliding (rules.play().gameClock);
}

bool BimsyGame::canTurnMapPage() const
{
    const auto& map = stageMap.state();
    // Page turns need the ending reached and the open map on the title, with nothing over it: no
    // scene, roulette, selection, share card or slide under way.
    return isEndingReached() && map.open && rules.play().phase == BimsyPhase::title && ! story.getScenePlay().active
        && ! roulette.state().active && map.selection < 0 && ! isShareCardShowing() && ! isMapPageSliding();
}

void BimsyGame::setMapPage (int page)
{
    // Out-of-range pages, the current page, and page 1 before the ending are ignored.
    if (page == stageMap.state().page || page < 0 || page > 1 || (page == 1 && ! isEndingReached()))
        return;
    stageMap.turnPage (page, rules.play().gameClock);
    // Each turn drops the preview game.
    previewOverlay.reset();
    playPageFlipSe();
    // The first visit to page 1 sets the marker openMap checks; it is saved unless suspended.
    if (page == 1 && story.markSeen (game::seenMarkers::mapPage2) && ! suspended)
        saveStoryProgress();
}

void BimsyGame::playPageFlipSe()
{
    if (isSoundAllowed())
        queueStoryNotes (game::makePageFlipSound(), false);
}

//==============================================================================
// Taps.

void BimsyGame::handleMapTap (float x, float y)
{
    // Taps are ignored while the roulette is active.
    if (roulette.state().active)
        return;
    // The map decides what the tap means; this only carries out the action it returns.
    runMapTap (stageMap.tap (x, y, makeMapProgress(), makeMapGeometry(), rules.play().gameClock, canTurnMapPage()));
}

void BimsyGame::runMapTap (const game::MapTap& tap)
{
    using Action = game::MapTap::Action;
    switch (tap.action)
    {
        case Action::none: return;
        case Action::tapCue: sound.playCue (game::GameCue::tap); return;
        case Action::refuse:
            if (tap.stage < 0)
                previewOverlay.reset(); // the popup's play button let the popup go
            sound.playCue (game::GameCue::buzz);
            return;
        case Action::cursorNote: sound.playCue (game::GameCue::arpeggio, tap.x); return;
        // Page and cell give the stage number: page 1, cell 4 gives lapLength + 5.
        case Action::openPopup: openStagePopup (tap.stage, tap.page * lapLength + tap.stage + 1, tap.withPreview); return;
        case Action::turnPage: setMapPage (tap.page); return;
        case Action::play:
            previewOverlay.reset();
            // For play, tap.stage goes on as the full stage number, unlike openPopup, where it is
            // the cell index.
            startStageFromMap (tap.stage, tap.page);
            return;
    }
}

void BimsyGame::openStagePopup (int index, int stageNumber, bool withPreview)
{
    // Without a preview the popup gets an empty image.
    auto picture = withPreview ? makeStagePreview (stageNumber) : juce::Image();
    stageMap.openPopup (index, withPreview, std::move (picture), rules.play().gameClock);
    sound.playCue (game::GameCue::rise);
}

void BimsyGame::playStageFromMap (int index, int lap)
{
    // A negative index is ignored; a closed stage only buzzes.
    if (index < 0)
        return;
    if (! isStageOpen (index, lap))
    {
        sound.playCue (game::GameCue::buzz);
        return;
    }
    // lap is 1-based here and page 0-based: index 4 on lap 2 gives stage lapLength + 5 on page 1.
    startStageFromMap (index + 1 + lapLength * (lap - 1), lap - 1);
}

void BimsyGame::startStageFromMap (int stageNumber, int page)
{
    // Closing the map also drops the preview game before the stage is prepared with this page's
    // ending-seen flag.
    closeMap();
    rules.prepareStageFromMap (isPageEndingSeen (page));
    rulesChip.startBgm (0.0);
    goToStage (stageNumber, false);
}

bool BimsyGame::releaseMapButton()
{
    // Returns true for any pressed map button, so the release is taken even when it does nothing.
    const int button = stageMap.takePressedButton();
    if (button < 0)
        return false;
    const auto& play = rules.play();
    // A release away from the pressed button cancels it.
    if (game::getSceneButtonAt (play.pointerX, play.pointerY) != button)
        return true;

    const auto& scene = story.getScenePlay();
    if (scene.active)
    {
        // In a scene, only the done-pages step (roulette mode 2, step 3) with nothing else open
        // passes the button on; the story decides the request.
        const bool donePages = scene.rouletteMode == 2 && scene.step == 3 && ! scene.stagePopupOpen && ! scene.fromMemories
                            && ! isShareCardShowing() && stageMap.state().selection < 0 && ! roulette.state().active;
        if (donePages)
            performSceneRequest (story.pressDonePageButton (button, storyLink));
        return true;
    }
    const auto& map = stageMap.state();
    // The buttons act only on the title's open map with nothing over it.
    if (! map.open || play.phase != BimsyPhase::title || map.selection >= 0 || isShareCardShowing() || roulette.state().active)
        return true;
    switch (button)
    {
        case 6:
            closeMap();
            sound.playCue (game::GameCue::tap);
            return true;
        case 5:
            // The share card does not reopen while its transition timer still runs.
            if (shareCard.state().transitionTimer <= 0.0f)
                openShareCard();
            return true;
        case 2: playFromMapButton(); return true;
        default: return true;
    }
}

void BimsyGame::playFromMapButton()
{
    const auto& map = stageMap.state();
    const int page = map.page;
    // The cursor's stage is played if it is a first-lap cell index that the current page allows.
    const bool cursorPlayable = ! roulette.state().active && map.cursor >= 0 && map.cursor < lapLength
                             && game::isStagePlayable (makeMapProgress(), map.cursor, page);
    int stage = 0;
    // Fallbacks: the next stage on this page, then the first uncleared stage overall, which is
    // already a full stage number.
    if (cursorPlayable)
        stage = map.cursor + page * lapLength + 1;
    else if (const int next = getNextStageOnMapPage(); next >= 0)
        stage = next + page * lapLength + 1;
    else
        stage = getFirstUnclearedStage();
    stageMap.setCursor (-1);
    previewOverlay.reset();

    // Stages up to lapLength are lap 1, later ones lap 2.
    const int lap = stage < lapLength + 1 ? 1 : 2;
    // With a pending ending and no playable cursor, the ending starts instead of a stage.
    if (! cursorPlayable && getPendingEnding() != 0)
    {
        rulesLink.setEndingFinale (0);
        stageMap.closePopup();
        startEnding (getPendingEnding(), false);
        return;
    }
    // Back to a cell index: stage lapLength + 5 gives index 4, played on lap 2.
    playStageFromMap ((stage - 1) % lapLength, lap);
}

//==============================================================================
// The stage preview.

juce::Image BimsyGame::makeStagePreview (int stage)
{
    // The preview game is built once and reused until closeMap or a page turn drops it.
    if (previewOverlay == nullptr)
    {
        // A game like this one, reading the same files, that opens, starts, writes and times
        // nothing; suspended before it runs a frame.
        previewOverlay = std::make_unique<BimsyGame> (
            previewView, game::GameEnvironment::makeIsolated (env.clock, env.seed, env.preferredLanguages, env.dataFolder), &sprites);
        previewOverlay->setSuspended (true);
    }
    auto& preview = *previewOverlay;
    // Anything a previous preview could have left open is reset before each picture.
    preview.story.resetScene();
    preview.roulette.reset();
    preview.pauseMenu.close();
    preview.hidePhoneQr();
    preview.stageMap.close();
    // Only the time limit and the high score are copied from this game.
    preview.rules.copyForPreview (rules.play().timeLimit, rules.progress().hiScore);

    // Two draws of this game's generator seed the preview: each preview deals another board.
    preview.rules.random().setSeed (rules.random().nextInt64());
    // The stage is clamped to 1..2 * lapLength, e.g. 0 becomes 1.
    preview.rules.setStage (juce::jlimit (1, 2 * lapLength, stage), true);
    // Intro then deal, so the deal starts the way it does after a stage's intro.
    preview.setPhase ((int) BimsyPhase::intro);
    preview.setPhase ((int) BimsyPhase::deal);

    // The deal plays out to one frame before its end.
    const auto n = (float) preview.rules.play().pieces.size();
    // 40 pieces give min(3.1, 2.55 - 1/60) = about 2.533 s; 100 pieces give min(81 * 0.05 + 1.1,
    // 5.55 - 1/60) = 5.15 s.
    const float limit = std::min (std::min (n, 81.0f) * 0.05f + 1.1f, n * 0.05f + 0.55f - previewStep);
    // Each step advances the clock then ticks, stopping once the next step would pass the limit or
    // the phase leaves deal.
    while (preview.rules.play().phase == BimsyPhase::deal && limit >= preview.rules.play().phaseClock + previewStep)
    {
        preview.rules.advanceGameClock (previewStep);
        preview.tick (previewStep);
    }
    preview.rules.growLandedPieces();
    preview.renderScreen();
    const auto& frame = preview.frames.current();
    // An invalid frame gives an empty image; a valid one is copied before it goes to the popup.
    return frame.isValid() ? frame.createCopy() : juce::Image();
}

//==============================================================================
// The map's layers.

game::MapLook BimsyGame::makeMapLook() const
{
    const auto& play = rules.play();
    const auto& scene = story.getScenePlay();
    game::MapLook look { stageMap.state(), stageMap.getPreview(), roulette.state(), makeMapGeometry(), sprites, glyphs,
                         rules.progress(), story.getUnlockedStages() };
    look.endingReached = isEndingReached();
    look.endingSeen = { isPageEndingSeen (0), isPageEndingSeen (1) };
    look.clock = play.gameClock;
    look.language = language;
    look.canTurnPage = canTurnMapPage();
    look.sceneActive = scene.active;
    look.sceneRouletteMode = scene.rouletteMode;
    look.sceneRouletteStage = scene.rouletteStage;
    look.sceneStep = scene.step;
    look.dialogueWindowY = getDialogueWindowY();
    look.bestScore = rules.progress().hiScore;
    look.score = play.score;
    look.crown = rules.progress().crownEarned;
    look.pointerDown = play.pointerDown;
    look.pointerX = play.pointerX;
    look.pointerY = play.pointerY;
    return look;
}

void BimsyGame::paintMap (juce::Graphics& g)
{
    game::paintMap (g, makeMapLook());
}

void BimsyGame::drawPopupZoom (juce::Graphics& g, float t)
{
    game::drawPopupZoom (g, makeMapLook(), t);
}

void BimsyGame::drawStagePopup (juce::Graphics& g, bool showPlay)
{
    game::drawStagePopup (g, makeMapLook(), showPlay);
}

void BimsyGame::paintStagePopupLayer (juce::Graphics& g, bool showPlay)
{
    // The popup opens over the blurred map with a frame zooming out of the stage's cell.
    const auto& map = stageMap.state();
    drawBlurredBackdrop (g);
    // Game clock seconds since the popup opened; the zoom fills the first 0.18 s, e.g. 0.09 s
    // draws it at t = 0.5.
    const float elapsed = rules.play().gameClock - map.popupOpenedAt;
    // A selection that is not a stage cell skips the zoom.
    if (elapsed < 0.18f && makeMapGeometry().isStage (map.selection))
        drawPopupZoom (g, elapsed / 0.18f);
    else
        drawStagePopup (g, showPlay);
}

} // namespace morva
