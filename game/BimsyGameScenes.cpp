// The scene player's side of the overlay: which scene is due, starting and ending a scene with
// its after-action, the way into a stage, the endings waiting, and the scene's view of the
// world (StoryLink): its sounds on the game's chip, the map and the share card.

#include "BimsyGame.h"

#include "core/CastNames.h"
#include "core/KingPlay.h"
#include "core/ProgressRules.h"
#include "story/SceneSong.h"

#include <numeric>
#include <optional>

namespace morva
{
using game::BimsyPhase;

namespace
{
constexpr int lapLength = game::ProgressRecords::stagesPerLap;

/** The stage after a scene that leads to the title: 0 once a lap is complete. */
int stageAfter (int stage) noexcept
{
    // Returns 0 for the last stage of the first lap and for any stage at or beyond the last stage
    // of the second lap; any other stage gives the next one. So stage lapLength gives 0, lapLength
    // - 1 gives lapLength, and lapLength + 1 gives lapLength + 2.
    return stage == lapLength || stage >= 2 * lapLength ? 0 : stage + 1;
}
} // namespace

//==============================================================================
// Choosing scenes.

game::SelectionFacts BimsyGame::makeSelectionFacts() const
{
    const auto& play = rules.play();
    // Gathers what the story needs in order to choose: time attack, lesson mode, map replay,
    // friends saved, and whether any roulette candidate exists.
    return { play.timeAttack, play.lesson.lessonMode, play.replayFromMap, getTotalFriendsSaved(),
             ! getRouletteCandidates().empty() };
}

int BimsyGame::pickSceneForStage (int stage, bool before)
{
    // A negative result means no scene is due; every caller here tests for >= 0.
    return story.pickSceneForStage (stage, before, makeSelectionFacts());
}

juce::int64 BimsyGame::getTotalFriendsSaved() const
{
    const auto& tallies = rules.progress().rescueTallies;
    // The sum starts at 0, so empty tallies give 0, and each tally is added with
    // game::addSaturating.
    return std::accumulate (tallies.begin(), tallies.end(), (std::int64_t) 0,
                            [] (std::int64_t sum, std::int64_t t) { return game::addSaturating (sum, t); });
}

std::vector<int>& BimsyGame::getMemoryScenes (std::vector<int>& out) const
{
    // The list is copied into the caller's vector, replacing what it held, and that same vector is
    // returned.
    out = story.getMemoryScenes();
    return out;
}

bool BimsyGame::hasMemories() const
{
    return ! story.getMemoryScenes().empty();
}

juce::String BimsyGame::getMemoryTitle (int sceneIndex) const
{
    const auto* scene = story.findScene (sceneIndex);
    // An index with no scene gives an empty title.
    return scene != nullptr ? game::getMemoryTitle (*scene) : juce::String();
}

void BimsyGame::markSceneSeen()
{
    const auto& play = story.getScenePlay();
    // Replays from the gallery and indices with no scene are neither marked nor saved; any other
    // scene's mark is saved at once.
    if (play.fromMemories || story.findScene (play.sceneIndex) == nullptr)
        return;
    story.markSceneSeen();
    saveStoryProgress();
}

//==============================================================================
// Playing a scene.

void BimsyGame::startScene (int index, int afterAction, int stage, bool fromMemories, bool, bool)
{
    // The story gets the current stage number, the friends total and the link, and its answer is
    // acted on straight away, before the repaint.
    performSceneRequest (story.startScene (index, afterAction, stage, rules.play().stageNumber, fromMemories,
                                           getTotalFriendsSaved(), storyLink));
    repaint();
}

bool BimsyGame::updateScene (float dt)
{
    // Returns false only when no scene is active; a scene that ends during this update still
    // returns true.
    if (! story.getScenePlay().active)
        return false;
    performSceneRequest (story.updateScene (dt, storyLink));
    return true;
}

void BimsyGame::handleSceneTap (float x, float y)
{
    // A tap can end the scene or start a stage through the returned request.
    performSceneRequest (story.tapScene (x, y, storyLink));
}

void BimsyGame::beginSceneExit()
{
    story.beginSceneExit (storyLink);
}

float BimsyGame::getSceneSeconds() const
{
    return story.getScenePlayer().getSceneSeconds (nowMs());
}

void BimsyGame::performSceneRequest (game::SceneRequest request)
{
    // none does nothing; the other kinds either end the scene or leave it for the stage chosen in
    // its popup.
    switch (request.kind)
    {
        case game::SceneRequest::Kind::none: return;
        case game::SceneRequest::Kind::endScene: endScene(); return;
        case game::SceneRequest::Kind::playStageFromPopup: playStageFromScenePopup (request.stageIndex); return;
    }
}

void BimsyGame::endScene()
{
    // Copied, not referenced, because resetScene below clears the scene play, and the after-action
    // fields are read after that.
    const auto ended = story.getScenePlay();
    const bool endedDemo = story.getSceneDemo().demoKind >= 1;
    const auto* scene = story.findScene (ended.sceneIndex);
    // An ask scene was marked when its question was answered.
    if (scene == nullptr || scene->ask.isEmpty() || scene->isDemo())
        markSceneSeen();
    // A roulette scene also clears the roulette and closes the map popup it used.
    if (ended.rouletteMode > 0)
    {
        roulette.reset();
        stageMap.closePopup();
    }

    // The chip is reset whenever a scene ends: queued events cleared, drums-only and loop off; the
    // fever beat is switched off only after a demo.
    story.resetScene();
    rulesChip.clearQueuedEvents();
    rulesChip.setBeatDrumsOnly (false);
    rulesChip.setBeatLoop (false);
    if (endedDemo)
        rulesChip.setBeatFever (false);

    // A scene from the gallery stops here, leaving the resume stage and the after-action alone.
    if (ended.fromMemories)
        return;
    // Only the two title actions move the resume stage, and they do it before runAfterAction.
    if (ended.afterAction == game::afterTitle || ended.afterAction == game::afterTitleAndMap)
        updateResumeAfterScene (ended.afterStage);
    runAfterAction (ended.afterAction, ended.afterStage);
    repaint();
}

void BimsyGame::updateResumeAfterScene (int afterStage)
{
    // Traced: afterStage 0 falls back to the current stage. If a roulette stage lies ahead of it,
    // the stored resume stage is kept; otherwise the stage after it is taken, 0 at a lap's end.
    // The result is dropped if a roulette stage lies ahead of it or this is a map replay, and
    // saved only if it changed while not suspended.
    int stage = afterStage >= 1 ? afterStage : rules.play().stageNumber;
    stage = isRouletteStageAhead (stage) ? rules.progress().resumeStage : stageAfter (stage);
    if (isRouletteStageAhead (stage) || rules.play().replayFromMap)
        return;
    const int before = rules.progress().resumeStage;
    rules.controls().progress.setResumeStage (stage);
    if (rules.progress().resumeStage != before && ! suspended)
        saveStoryProgress();
}

void BimsyGame::runAfterAction (int action, int afterStage)
{
    // The next scene or stage is judged from the stage being played; only afterEnterStage uses
    // afterStage.
    const int stage = rules.play().stageNumber;
    switch (action)
    {
        case game::afterTitle:
        case game::afterTitleAndMap:
            // The best score is taken and saved, and the map closed, before leaving for the title;
            // for afterTitleAndMap the map is opened again after the title is set up.
            rules.controls().progress.takeBestScore();
            saveHiScore (false);
            closeMap();
            rules.leaveResultsForTitle (true);
            titleTapBlockedUntil = nowMs() + 400.0;
            if (action == game::afterTitleAndMap)
                openMap();
            return;
        // Each scene started here carries the same action, so when it ends this case runs again
        // and picks the next one; with none left, afterNextSceneOrStage goes to the following
        // stage and afterNextSceneOrResults to the results.
        case game::afterNextSceneOrStage:
        case game::afterNextSceneOrResults:
            // The scenes due after a stage follow one another, in the order they are picked.
            if (const int next = pickSceneForStage (stage, false); next >= 0)
                startScene (next, action, 0, false, false, false);
            else if (action == game::afterNextSceneOrStage)
                goToStage (stage + 1, false);
            else
                setPhase ((int) BimsyPhase::results);
            return;
        case game::afterEnterStage:
            // The quick-start choice was stored by goToStage before it started this scene.
            goToStage (afterStage, story.getQuickStartAfterScene());
            return;
        default:
            return;
    }
}

void BimsyGame::playStageFromScenePopup (int stageIndex)
{
    const auto& play = rules.play();
    // The same resume rule applies as after a title scene, using the stage being played: no change
    // ahead of a roulette stage or in a map replay, and a save only on change while not suspended.
    if (! isRouletteStageAhead (play.stageNumber) && ! play.replayFromMap)
    {
        const int before = rules.progress().resumeStage;
        rules.controls().progress.setResumeStage (stageAfter (play.stageNumber));
        if (rules.progress().resumeStage != before && ! suspended)
            saveStoryProgress();
    }
    markSceneSeen();
    // Outside map replays the best score is taken, and saved only when takeBestScore reports true.
    if (! play.replayFromMap && rules.controls().progress.takeBestScore())
        saveHiScore (false);

    // Roulette, scene, popup, cursor, preview and chip are all reset before playStageFromMap is
    // called.
    roulette.reset();
    story.resetScene();
    stageMap.closePopup();
    stageMap.setCursor (-1);
    previewOverlay.reset();
    rulesChip.clearQueuedEvents();
    rulesChip.setBeatDrumsOnly (false);
    rulesChip.setBeatLoop (false);
    playStageFromMap (stageIndex, 1);
}

// Returns true when a scene was started ahead of the stage, which then enters the stage through
// afterEnterStage; false when the stage was entered directly.
bool BimsyGame::goToStage (int stage, bool quickStart)
{
    if (rules.play().timeAttack)
    {
        // Every time attack deals the same boards, and no scene comes between its stages.
        rules.seedForTimeAttackStage (stage);
        rules.enterStage (stage, quickStart);
        return false;
    }

    // The resume stage points at the stage being entered unless a roulette stage lies ahead or
    // this is a map replay; saving follows the same change-and-not-suspended rule.
    if (! isRouletteStageAhead (stage) && ! rules.play().replayFromMap)
    {
        const int before = rules.progress().resumeStage;
        rules.controls().progress.setResumeStage (stage);
        if (rules.progress().resumeStage != before && ! suspended)
            saveStoryProgress();
    }

    if (const int scene = pickSceneForStage (stage, true); scene >= 0)
    {
        // Kept for the after-action, since entering the stage waits for the scene's end.
        story.setQuickStartAfterScene (quickStart);
        startScene (scene, game::afterEnterStage, stage, false, false, false);
        return true;
    }

    rules.enterStage (stage, quickStart);
    return false;
}

//==============================================================================
// Endings waiting.

int BimsyGame::getPendingEnding() const
{
    const auto& stars = rules.progress().stageStars;
    // Judged from the stars of the last stage of each lap, together with the scenes already seen.
    return game::getPendingEnding (stars[lapLength - 1], stars[2 * lapLength - 1], story.getSeenScenes());
}

bool BimsyGame::startPendingEnding()
{
    const int variant = getPendingEnding();
    // 0 means no ending is waiting, and the title tap then goes on to resume.
    if (variant == 0)
        return false;
    // The map's popup, cursor and preview are cleared and the finale reset to 0 before the ending
    // starts.
    stageMap.closePopup();
    stageMap.setCursor (-1);
    previewOverlay.reset();
    rulesLink.setEndingFinale (0);
    startEnding (variant, false);
    return true;
}

bool BimsyGame::canShowShareCard() const
{
    const auto& play = story.getScenePlay();
    // Allowed either on the title with the map open, or during an active scene at step 12 or in
    // roulette mode 2.
    return (stageMap.state().open && rules.play().phase == BimsyPhase::title)
        || (play.active && (play.step == 12 || play.rouletteMode == 2));
}

//==============================================================================
// The scene's song and sounds on the game's chip.

void BimsyGame::queueSceneSong (float songSeconds, float waitSeconds)
{
    const auto& play = story.getScenePlay();
    // Nothing is queued when sound is not allowed or the scene has no active song.
    if (! isSoundAllowed() || ! play.song.songActive())
        return;
    auto& chip = sound.chip();
    // The chip's lock is held across setting the beat origin and queueing every note, and the
    // music tag guard lasts for the same scope.
    const BimsyApu::ScopedLock hold (chip.getLock());
    BimsyApu::MusicTagGuard music (chip);
    chip.setBeatOrigin (game::getSongBeatOrigin (songSeconds, waitSeconds));
    for (const auto& note : game::makeSceneSongNotes (play.song, songSeconds, waitSeconds))
        chip.queueEvent (note.voice, note.event, note.delay);
}

void BimsyGame::resumeSceneSongSound()
{
    const float t = getSceneSeconds();
    // A negative scene time means the song has not begun: t = -0.5 queues from song time 0 after a
    // 0.5 s wait, while t = 2.0 queues from 2.0 with no wait.
    queueSceneSong (std::max (0.0f, t), std::max (0.0f, -t));
}

void BimsyGame::queueStoryNotes (const game::SceneNotes& notes, bool music)
{
    if (! isSoundAllowed())
        return;
    auto& chip = sound.chip();
    const BimsyApu::ScopedLock hold (chip.getLock());
    // The music guard is made only for music; being declared after the lock, it is destroyed
    // before the lock is released.
    std::optional<BimsyApu::MusicTagGuard> musicSide;
    if (music)
        musicSide.emplace (chip);
    for (const auto& note : notes)
        chip.queueEvent (note.voice, note.event, note.delay);
}

//==============================================================================
// StoryLink: the scene player's view of the overlay.

bool BimsyGame::StoryLink::isSoundAllowed() const
{
    return overlay.isSoundAllowed();
}

void BimsyGame::StoryLink::queueNotes (const game::SceneNotes& notes, bool music)
{
    overlay.queueStoryNotes (notes, music);
}

void BimsyGame::StoryLink::playCue (game::SceneCue cue)
{
    switch (cue)
    {
        // Each scene cue is played as the game cue of the same name, with no value.
        case game::SceneCue::tap: overlay.sound.playCue (game::GameCue::tap); return;
        case game::SceneCue::click: overlay.sound.playCue (game::GameCue::click); return;
        case game::SceneCue::sweep: overlay.sound.playCue (game::GameCue::sweep); return;
        case game::SceneCue::noiseTick: overlay.sound.playCue (game::GameCue::noiseTick); return;
        case game::SceneCue::rise: overlay.sound.playCue (game::GameCue::rise); return;
    }
}

game::ChipControl& BimsyGame::StoryLink::chip()
{
    return overlay.rulesChip;
}

void BimsyGame::StoryLink::queueSceneSong (double fromSongTime, double delay)
{
    // Song time and delay arrive in double seconds and are narrowed to float.
    overlay.queueSceneSong ((float) fromSongTime, (float) delay);
}

double BimsyGame::StoryLink::getHiResMs() const
{
    // The story's clock is the overlay's nowMs, while the rules read the environment clock.
    return overlay.nowMs();
}

juce::String BimsyGame::StoryLink::getRivalsText() const
{
    // "Everyone in the world" only while a host serves world rankings.
    const bool world = overlay.onWorldConnect != nullptr && overlay.onWorldFetch != nullptr && ! overlay.suspended;
    // Row 46 needs both handlers set and the overlay not suspended; otherwise row 47 is used.
    return overlay.getUiText (world ? 46 : 47);
}

bool BimsyGame::StoryLink::isShareCardOpen() const
{
    // Open, even while a QR panel covers it: the scene at its friends step waits for its close.
    return overlay.shareCard.state().open;
}


void BimsyGame::StoryLink::handleShareCardTap (float x, float y)
{
    overlay.handleShareCardTap (x, y);
}

game::RouletteView BimsyGame::StoryLink::getRoulette() const
{
    const auto& r = overlay.roulette.state();
    // Only four roulette fields are copied into the story's view.
    return { r.active, r.settled, r.settleClock, r.targetStage };
}

void BimsyGame::StoryLink::startSceneRoulette (bool)
{
    overlay.startSceneRoulette();
}

game::MapGeometry BimsyGame::StoryLink::getMapGeometry() const
{
    return overlay.makeMapGeometry();
}

void BimsyGame::StoryLink::pressMapButton (int id)
{
    // It acts at touch-up, when the finger lifts on it.
    overlay.stageMap.pressButton (id);
}

void BimsyGame::StoryLink::openStagePopup (int stageIndex)
{
    auto& map = overlay.stageMap;
    map.setCursor (-1);
    // The cursor is cleared first; the preview is built for stageIndex + 1 while the popup itself
    // takes stageIndex, and its opening is stamped with the game clock.
    map.openPopup (stageIndex, true, overlay.makeStagePreview (stageIndex + 1), overlay.rules.play().gameClock);
}

void BimsyGame::StoryLink::closeStagePopup()
{
    overlay.stageMap.closePopup();
}

float BimsyGame::StoryLink::getStagePopupAge() const
{
    // The age is in gameClock units, measured against the stamp set when the popup opened.
    return overlay.rules.play().gameClock - overlay.stageMap.state().popupOpenedAt;
}

bool BimsyGame::StoryLink::isStageOpen (int stageIndex) const
{
    return overlay.isStageOpen (stageIndex, 1);
}

void BimsyGame::StoryLink::markSceneSeen()
{
    overlay.markSceneSeen();
}

void BimsyGame::StoryLink::playDemoCue (game::DemoCue cue, int value)
{
    using game::DemoCue;
    using game::GameCue;
    auto& cues = overlay.sound.cues();
    switch (cue)
    {
        // Plain cues go through rulesLink.playCue with value 0; only chain and count carry the
        // demo's value.
        case DemoCue::tick: overlay.rulesLink.playCue (GameCue::tick, 0); return;
        case DemoCue::grab: overlay.rulesLink.playCue (GameCue::grab, 0); return;
        case DemoCue::release: overlay.rulesLink.playCue (GameCue::release, 0); return;
        case DemoCue::pos: overlay.rulesLink.playCue (GameCue::pos, 0); return;
        case DemoCue::chain: overlay.rulesLink.playCue (GameCue::chain, value); return;
        case DemoCue::drumRoll: overlay.rulesLink.playCue (GameCue::drumRoll, 0); return;
        case DemoCue::starBonus: overlay.rulesLink.playCue (GameCue::starBonus, 0); return;
        case DemoCue::fever: overlay.rulesLink.playCue (GameCue::fever, 0); return;
        case DemoCue::timeBonus: overlay.rulesLink.playCue (GameCue::timeBonus, 0); return;
        case DemoCue::count: overlay.rulesLink.playCue (GameCue::count, value); return;
        case DemoCue::thud:
            // Voices are reserved for 0.5 before the thud tones are queued; the clear jingle
            // reserves none.
            overlay.rulesChip.reserveVoices (0.5);
            for (const auto& tone : game::makeKingThudTones())
                overlay.rulesChip.queueTone (tone);
            return;
        case DemoCue::clearJingle:
            for (const auto& tone : game::makeKingClearJingleTones())
                overlay.rulesChip.queueTone (tone);
            return;
        case DemoCue::cascade:
        {
            // Eight cascade steps 0.08 apart, from 0 to 0.56, over a length of 1.11.
            const std::vector<double> delays { 0.0, 0.08, 0.16, 0.24, 0.32, 0.4, 0.48, 0.56 };
            cues.playCascadeSe (delays, 1.11);
            return;
        }
    }
}

juce::String BimsyGame::StoryLink::getUiText (int row) const
{
    return overlay.getUiText (row);
}

int BimsyGame::StoryLink::getTextWidth (const juce::String& line) const
{
    return overlay.getPixelTextWidth (line, 1);
}

int BimsyGame::StoryLink::getCaptionWidth (const juce::StringArray& lines) const
{
    return overlay.getCaptionWidth (lines);
}

juce::Rectangle<int> BimsyGame::StoryLink::getDemoAgainBox() const
{
    const auto menu = overlay.getDemoMenuLayout();
    return { menu.againX, menu.againY, menu.againW, menu.againH };
}

bool BimsyGame::StoryLink::isMemoriesScreenOpen() const
{
    // A replay from the gallery plays over it, which stays open underneath.
    return overlay.getMemories().open;
}

} // namespace morva
