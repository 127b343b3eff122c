// The ending scene as the overlay runs it: the story runs its timeline (story/EndingScene.h),
// paint/EndingScenePainter.h draws it; here it meets the chip, the records and the screenshot.

#include "BimsyGame.h"

#include "paint/EndingScenePainter.h"
#include "story/EndingSceneNotes.h"
#include "text/PixelText.h"

namespace morva
{
namespace
{
// Stages in one lap, taken from the progress records; lapLength + 1 is the first stage past the
// first lap.
constexpr int lapLength = game::ProgressRecords::stagesPerLap;
}

//==============================================================================
// EndingLink: the ending scene's view of the overlay.

bool BimsyGame::EndingLink::isSoundOutputOn() const
{
    const auto& sound = overlay.sound;
    // Output counts as on only when at least one switch is on and the device is open, so an open
    // device with both switches off still reads as off.
    return (sound.isMusicOn() || sound.areEffectsOn()) && sound.isDeviceOpen();
}

bool BimsyGame::EndingLink::isMusicOn() const
{
    return overlay.sound.isMusicOn();
}

game::SceneSongReading BimsyGame::EndingLink::readSceneSong() const
{
    auto& chip = overlay.sound.chip();
    // The status fields and the block counter are all read under one hold of the chip's lock.
    const BimsyApu::ScopedLock hold (chip.getLock());
    const auto status = chip.getSongStatus();
    game::SceneSongReading reading;
    // Only the scene song counts; any other song playing reads as not playing.
    reading.sceneSongPlaying = status.playing && status.mode == game::SongSequencer::sceneSong;
    reading.inEnding = status.inEnding;
    reading.positionMs = status.positionMs;
    reading.secondsPlayed = status.sceneSeconds;
    reading.callbackCount = chip.getBlockCounter();
    return reading;
}

void BimsyGame::EndingLink::startSceneSong()
{
    auto& chip = overlay.sound.chip();
    const BimsyApu::ScopedLock hold (chip.getLock());
    // The rules chip's queued events are dropped before the scene song starts from 0 ms, and its
    // beat loop is switched on only after the start.
    overlay.rulesChip.clearQueuedEvents();
    chip.startSceneSong (0.0, false);
    overlay.rulesChip.setBeatLoop (true);
}

void BimsyGame::EndingLink::requestSceneSongEnd()
{
    auto& chip = overlay.sound.chip();
    const BimsyApu::ScopedLock hold (chip.getLock());
    const auto status = chip.getSongStatus();
    // The end is asked for only while the scene song plays and has not yet entered its ending, so
    // repeated calls ask only once.
    if (status.playing && status.mode == game::SongSequencer::sceneSong && ! status.inEnding)
        chip.requestSongEnd();
}

bool BimsyGame::EndingLink::saveEndingScreenshot()
{
    // A fresh ending picture is rendered and handed to the overlay's saver; the result is whatever
    // the saver reports.
    return overlay.saveScreenshot (overlay.renderEndingScreenshot(), false);
}

void BimsyGame::EndingLink::recordEndingSeen (int variant)
{
    // A suspended overlay records nothing, so a suspended game such as the map's hidden preview
    // writes no progress.
    if (overlay.suspended)
        return;
    // Variant 2 sets its own marker; every other variant sets the "ending" marker.
    overlay.story.markSeen (variant == 2 ? game::seenMarkers::ending2 : "ending");
    // Outside variant 2, a resume stage still within the first lap moves to the first stage of the
    // next lap, e.g. resume stage 5 becomes lapLength + 1; one already past the lap is kept.
    if (variant != 2 && overlay.rules.progress().resumeStage <= lapLength)
        overlay.rules.controls().progress.setResumeStage (lapLength + 1);
    overlay.saveStoryProgress();
}

void BimsyGame::EndingLink::playShutter()
{
    overlay.queueStoryNotes (game::makeShutterSound(), false);
}

int BimsyGame::EndingLink::getTextWidth (const juce::String& line) const
{
    return overlay.getPixelTextWidth (line, 1);
}

int BimsyGame::EndingLink::getLanguage() const
{
    return overlay.language;
}

//==============================================================================
// The scene's life.

void BimsyGame::startEndingScene (bool fromMemories, int variant)
{
    // A start while the scene is already active is ignored, so the running scene is not restarted.
    if (story.getEndingScene().active)
        return;
    story.startEndingScene (fromMemories, variant, endingLink);
    // Pointer holds are dropped so a press made before the scene does not carry into it.
    releaseHolds();
    // A best score is saved only for a real play-through, not a replay from MEMORIES or the map,
    // and only when takeBestScore reports one.
    if (! fromMemories && ! rules.play().replayFromMap && rules.controls().progress.takeBestScore())
        saveHiScore (false);
    repaint();
}

float BimsyGame::followEndingSong (float dt)
{
    const auto& scene = story.getEndingScene();
    // Before lightTime, under the menu, or with no sound output, the scene runs on the frame time
    // unchanged; otherwise the story derives the step from the chip's reading while the scene song
    // plays.
    if (scene.clock < game::EndingScene::lightTime || isMenuOpen() || ! endingLink.isSoundOutputOn())
        return dt;
    const auto song = endingLink.readSceneSong();
    return song.sceneSongPlaying ? story.followEndingSong (dt, song) : dt;
}

bool BimsyGame::updateEndingScene (float dt)
{
    if (! story.getEndingScene().active)
        return false;
    story.updateEndingScene (dt, endingLink);
    return true;
}

void BimsyGame::handleEndingTap (float x, float y)
{
    // Only a tap the story reports as close ends the scene; every other tap stays with the story.
    if (story.tapEndingScene (x, y, endingLink) != game::EndingTap::close)
        return;
    closeEnding();
    sound.playCue (game::GameCue::tap);
}

void BimsyGame::markEndingSeen()
{
    story.markEndingSceneSeen (endingLink);
}

void BimsyGame::closeEnding()
{
    if (! story.getEndingScene().active)
        return;
    // Marked seen before the scene is stopped, while its state still reads as active.
    markEndingSeen();
    const auto& scene = story.getEndingScene();
    // Read before stopEndingScene so the branches below don't depend on the scene state after it
    // stops.
    const bool fromMemories = scene.fromMemories;
    const int variant = scene.variant;
    story.stopEndingScene();

    // The rules chip is silenced and its beat loop stopped, undoing what startSceneSong switched
    // on.
    rulesChip.clearQueuedEvents();
    rulesChip.stopSong();
    rulesChip.setBeatLoop (false);
    // A replay from MEMORIES changes no progress and goes back to the gallery.
    if (fromMemories)
    {
        returnToMemories();
        return;
    }

    if (! rules.play().replayFromMap)
    {
        const int before = rules.progress().resumeStage;
        // Variant 2 resets the resume stage to 0; other variants point it at the first stage of
        // the next lap. It is saved only when it changed, and never while suspended.
        rules.controls().progress.setResumeStage (variant == 2 ? 0 : lapLength + 1);
        if (rules.progress().resumeStage != before && ! suspended)
            saveStoryProgress();
    }
    closeMap();
    rules.leaveResultsForTitle (false);
    rules.startTitleCountUp();
    // Title taps are refused for 600 ms so the tap that closed the ending does not reach the
    // title.
    titleTapBlockedUntil = nowMs() + 600.0;
}

//==============================================================================
// Its pictures and sounds.

void BimsyGame::drawEndingScene (juce::Graphics& g) const
{
    game::drawEndingScene (g, makeView());
}

void BimsyGame::drawEndingButtons (juce::Graphics& g) const
{
    game::drawEndingButtons (g, makeView());
}

juce::Image BimsyGame::renderEndingScreenshot() const
{
    return game::renderEndingScreenshot (makeView());
}

} // namespace morva
