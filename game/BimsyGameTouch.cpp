// Where a touch goes: the overlay's own layers (phone panel, scenes, endings, the title) first,
// then the rules' play screens; on release the results buttons act, and the rules resolve the
// press on the board. Also RETRY and the time-attack run's least form.

#include "BimsyGame.h"

#include <cmath>

namespace morva
{
using game::BimsyPhase;

namespace
{
/** Every touch is a point of the 320 x 480 screen before the game looks at it: a phone can send
    anything, and positions are truncated to whole pixels further on. */
float clampOntoScreen (float v, float size) noexcept
{
    // NaN becomes 0 and any other value is clamped to [0, size]. For example, y = -5 gives 0 and y
    // = 500 gives 480.
    return std::isnan (v) ? 0.0f : juce::jlimit (0.0f, size, v);
}

constexpr float screenWidth = 320.0f, screenHeight = 480.0f;
constexpr int lapLength = game::ProgressRecords::stagesPerLap;
} // namespace

void BimsyGame::touchDown (float x, float y)
{
    // Coordinates are clamped before anything records the press, so every layer below sees an
    // on-screen point.
    x = clampOntoScreen (x, screenWidth);
    y = clampOntoScreen (y, screenHeight);
    rules.controls().touches.pressPointer (x, y);

    // While the phone panel shows, a touch only hides it and goes no further.
    if (phone.isPanelShown())
    {
        hidePhoneQr();
        return;
    }
    if (story.getScenePlay().active)
    {
        handleSceneTap (x, y);
        return;
    }
    // The ending celebration and the colour-restore show take every tap while they run.
    if (story.getEndingScene().active)
    {
        handleEndingTap (x, y);
        return;
    }
    // A running show, or a lesson whose start timer is running (value 0 or above), takes the
    // touch.
    if (handleShowTouch (x, y) || rules.parts().lessons.menuState().lessonStartTimer >= 0.0f)
        return;
    if (rules.play().phase == BimsyPhase::title)
    {
        handleTitleTouch (x, y);
        return;
    }
    pressPlayScreens (x, y);
}

void BimsyGame::pressPlayScreens (float x, float y)
{
    const auto& play = rules.play();
    const auto phase = play.phase;
    // On a lesson's clear screen the press is cleared first. A lesson button can be pressed only
    // once the success timer reaches 0.8, and only within 32 px of its centre on both axes, which
    // makes a 64 x 64 square.
    if (play.lesson.lessonMode && phase == BimsyPhase::clear)
    {
        rules.controls().lessons.pressButton (-1);
        if (play.lesson.lessonSuccessTimer >= 0.8f)
            for (const auto& b : getLessonResultButtons())
                if (std::abs (x - (float) b.x) <= 32.0f && std::abs (y - (float) b.y) <= 32.0f)
                    rules.controls().lessons.pressButton (b.id);
        return;
    }

    // On the clear and results screens the press is only recorded; releaseResultsButton acts on it
    // when the touch lifts.
    if (phase == BimsyPhase::clear || phase == BimsyPhase::results)
    {
        rules.controls().results.press (x, y);
        return;
    }
    if (phase != BimsyPhase::deal && phase != BimsyPhase::play)
        return;

    const int ix = (int) x, iy = (int) y;
    // A band of 96 x 44 px at the top centre, x 124 to 219 and y 0 to 43, opens the menu during
    // deal and play.
    if (ix >= 124 && ix < 220 && iy >= 0 && iy < 44)
    {
        openMenu();
        rulesLink.onLessonEvent (13, 0);
        return;
    }
    // The board ignores presses until playTapBlockedUntil has passed.
    if (env.clock->getHiResMs() < playTapBlockedUntil)
        return;
    rules.pressBoard (x, y);
}

void BimsyGame::touchDrag (float x, float y)
{
    rules.controls().touches.drag (clampOntoScreen (x, screenWidth), clampOntoScreen (y, screenHeight));
}

void BimsyGame::touchUp()
{
    // The pointer is released in the rules first; then exactly one layer handles the release, in
    // this order.
    rules.releasePointer();
    if (rules.parts().lessons.menuState().lessonStartTimer >= 0.0f)
    {
        rules.controls().lessons.pressButton (-1);
        rules.controls().touches.forgetPress();
        return;
    }
    if (rules.parts().lessons.menuState().lessonButtonPressed >= 0)
    {
        releaseLessonButton();
        return;
    }
    // Short-circuit evaluation means the map button is released only if the memories button did
    // not take the release.
    if (releaseMemoriesButton() || releaseMapButton())
        return;
    releaseResultsButton();
    if (rankingView.state().open && rules.play().phase == BimsyPhase::title && ! story.getScenePlay().active)
    {
        releaseRankingView();
        return;
    }
    rules.controls().touches.release();
}

//==============================================================================
void BimsyGame::releaseResultsButton()
{
    // A button acts only when the press and the release are both on it.
    const int button = rules.controls().results.takePressedButton();
    const auto& play = rules.play();
    // The release is ignored unless the screen is results, the result is ready for taps, and the
    // pointer still lies on the button that was pressed.
    if (button < 0 || play.phase != BimsyPhase::results || ! rules.parts().results.isResultReadyForTap()
        || rules.parts().results.getResultButtonAt (play.pointerX, play.pointerY) != button)
        return;

    const int stage = play.stageNumber;
    // lapEnd is true for the last stage of the first or second lap, that is stage lapLength or
    // stage 2 x lapLength.
    const bool lapEnd = stage == lapLength || stage == 2 * lapLength;
    // Button 1 retries. A map replay goes back to the map on button 0, on time up or at a lap end.
    // Otherwise button 0 leaves for the title and any other button goes on to the next stage.
    if (button == 1)
        retryStage();
    else if (play.replayFromMap && (button == 0 || play.timeUp || lapEnd))
        leaveResultsForMap();
    else if (button == 0)
        leaveResultsForTitle();
    else
        leaveResultsForNext (button);
}

void BimsyGame::leaveResultsForMap()
{
    // replayFromMap is cleared before leaving, so later results are no longer treated as a map
    // replay.
    rules.setReplayFromMap (false);
    playCue (game::GameCue::chime);
    rules.leaveResultsForTitle (true);
    titleTapBlockedUntil = env.clock->getHiResMs() + 400.0;
    openMap();
}

void BimsyGame::leaveResultsForTitle()
{
    const auto& play = rules.play();
    const int stage = play.stageNumber;
    const bool lapEnd = stage == lapLength || stage == 2 * lapLength;
    const bool timeUp = play.timeUp;

    // The resume stage is updated only when no roulette stage lies ahead. It is saved only when it
    // changed and the game is not suspended.
    if (! isRouletteStageAhead (stage))
    {
        const int before = rules.progress().resumeStage;
        rules.controls().progress.setResumeStage (getShownStageNumber());
        if (rules.progress().resumeStage != before && ! suspended)
            saveStoryProgress();
    }

    // A time-up run skips both the stage's scene and the ending and goes straight to the title.
    if (! timeUp)
    {
        // No scene is picked at a lap end or when backToMap is set; an already-seen scene is
        // passed over.
        const int scene = lapEnd || play.backToMap ? -1 : pickSceneForStage (stage, false);
        if (scene >= 0 && ! story.hasSeen (story.getScenes()[(size_t) scene].id))
        {
            playCue (game::GameCue::chime);
            startScene (scene, hasProgress() ? 5 : 1, stage, false, false, false);
            return;
        }
        // At a lap end the ending plays once per lap: variant 1 after the first lap and variant 2
        // after the second, each guarded by its own seen marker.
        if (lapEnd && ! story.hasSeen (stage == lapLength ? "ending" : game::seenMarkers::ending2))
        {
            startEnding (stage == lapLength ? 1 : 2, false);
            return;
        }
    }

    playCue (game::GameCue::chime);
    if (rules.controls().progress.takeBestScore())
        saveHiScore (false);
    // Reaching here means no scene or ending took over. A best score is saved first, and with
    // progress the map opens over the title.
    rules.leaveResultsForTitle (! timeUp);
    titleTapBlockedUntil = env.clock->getHiResMs() + 400.0;
    if (hasProgress())
    {
        rules.setPhaseClock (3.0f);
        openMap();
    }
}

void BimsyGame::leaveResultsForNext (int button)
{
    const int stage = rules.play().stageNumber;
    // After the last stage of a lap, the ending plays whichever next button was pressed.
    if (stage == lapLength || stage == 2 * lapLength)
    {
        startEnding (stage == lapLength ? 1 : 2, false);
        return;
    }

    const bool mapNext = button == 3;
    const int scene = pickSceneForStage (stage, false);
    // The chime plays when going to the map or to a scene. Going straight to the next stage
    // restarts the background music from 0 instead.
    if (! mapNext && scene < 0)
        rulesChip.startBgm (0.0);
    else
        playCue (game::GameCue::chime);

    if (mapNext)
    {
        rules.leaveResultsForTitle (true);
        openMap();
    }
    else if (scene >= 0)
    {
        startScene (scene, 2, stage, false, false, false);
    }
    else
    {
        goToStage (stage + 1, false);
    }
}

void BimsyGame::playCue (game::GameCue cue)
{
    // The cue plays only when sound is allowed for the current play state.
    if (game::isSoundAllowed (rulesLink, rules.play()))
        rulesLink.playCue (cue, 0);
}

//==============================================================================
void BimsyGame::retryStage()
{
    rules.retryStage();
}


} // namespace morva
