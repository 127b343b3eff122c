// The overlay's own small menus and switches: the music and effect switches with their levels,
// the volume popup beside the sound button, the pause menu, and the way back to the title.

#include "BimsyGame.h"

#include "menus/MenuPainters.h"

#include <cmath>
#include <optional>

namespace morva
{
using game::BimsyPhase;

namespace
{
// Channel ids shared with the volume popup's channelAt.
constexpr int musicChannel = 0, effectsChannel = 1;
} // namespace

//==============================================================================
// Switches and levels.

void BimsyGame::setVolumeLevel (int channel, int level)
{
    // Levels are clamped to 0..15. An off channel counts as 0, so 0 on an off channel, or the
    // stored level on an on one, changes nothing.
    level = juce::jlimit (0, 15, level);
    const bool music = channel == musicChannel;
    const bool on = music ? sound.isMusicOn() : sound.areEffectsOn();
    const int stored = music ? sound.getMusicLevel() : sound.getEffectsLevel();
    if (level == (on ? stored : 0))
        return;

    if (level > 0)
    {
        // Only the chosen channel's level changes; the other is written back as it was.
        sound.setLevels (music ? level : sound.getMusicLevel(), music ? sound.getEffectsLevel() : level);
        // An off channel is switched on through the same toggles as the buttons, so what they
        // restart runs too.
        if (! on)
            music ? toggleBgm() : toggleSe();
        if (! music)
            sound.playCue (game::GameCue::beep); // so the new level can be heard
    }
    else if (on)
    {
        // Off, keeping the level for the next time it comes on.
        music ? toggleBgm() : toggleSe();
    }
    repaint();
}

void BimsyGame::toggleBgm()
{
    // Silent means both switches were off before this change; onSoundSwitchedOn uses it to restart
    // what was playing.
    const bool wasSilent = ! sound.isMusicOn() && ! sound.areEffectsOn();
    sound.setSwitches (! sound.isMusicOn(), sound.areEffectsOn());
    if (sound.isMusicOn())
        onSoundSwitchedOn (wasSilent, true);
    repaint();
}

void BimsyGame::toggleSe()
{
    const bool wasSilent = ! sound.isMusicOn() && ! sound.areEffectsOn();
    sound.setSwitches (sound.isMusicOn(), ! sound.areEffectsOn());
    if (sound.areEffectsOn())
        onSoundSwitchedOn (wasSilent, false);
    repaint();
}

void BimsyGame::onSoundSwitchedOn (bool wasSilent, bool asMusic)
{
    const auto& play = rules.play();
    const bool superShow = play.superBonusShow && play.bonusShowTimer > 0.0f;
    const auto& ending = story.getEndingScene();
    const bool sceneSong = story.getScenePlay().active && story.getScenePlay().song.songActive();

    if (wasSilent)
    {
        if (superShow && ! isMenuOpen())
        {
            // The king jingle restarts at the show's elapsed time, its length minus the time left.
            sound.cues().playKingShowJingle ((double) (rules.parts().king.state().bonusShowLength - play.bonusShowTimer), false);
            return;
        }
        if (ending.active)
        {
            // Before 5.3 s of the ending clock nothing is restarted.
            if (ending.clock < 5.3f)
                return;
            auto& chip = sound.chip();
            if (ending.finaleBarTime >= 0.0f)
            {
                // Finale bar at 60 s and clock 63 s give 3000 + 43200 = 46200 ms; from 53700 ms on
                // the song is stopped instead.
                const double position = (ending.clock - ending.finaleBarTime) * 1000.0 + 43200.0;
                if (position >= 53700.0)
                {
                    chip.stopSong();
                    chip.setBeatLoop (false);
                    return;
                }
                chip.startSceneSong (position, true);
            }
            else
            {
                // Clock 60 s gives 54700 ms; past 43200 it wraps to fmod(49900, 38400) + 4800 =
                // 16300 ms, so it stays between 4800 and 43200.
                double position = (ending.clock - 5.3) * 1000.0;
                if (position >= 43200.0)
                    position = std::fmod (position - 4800.0, 38400.0) + 4800.0;
                chip.startSceneSong (position, false);
                // A finale already asked for is asked for again after the restart.
                if (ending.finaleRequestTime >= 0.0f)
                    chip.requestSongEnd();
            }
            // The beat loop stays off while the menu is open.
            chip.setBeatLoop (! isMenuOpen());
            return;
        }
        if (sceneSong && ! isMenuOpen())
        {
            resumeSceneSongSound();
            return;
        }
    }
    else if (superShow || ending.active || sceneSong)
    {
        return;
    }

    // The confirming chime, on the side that was switched on.
    std::optional<BimsyApu::MusicTagGuard> musicSide;
    if (asMusic)
    {
        musicSide.emplace (sound.chip());
        sound.chip().setMusicTag (true);
    }
    sound.playCue (game::GameCue::chime);
}

//==============================================================================
// The volume popup.

void BimsyGame::openVolumePopup()
{
    volumePopup.open (nowMs(), game::ScreenLayout (getWidth(), getHeight()), getWidth(), getHeight());
    repaint();
}

void BimsyGame::closeVolumePopup()
{
    volumePopup.close (nowMs());
    // Volumes are saved on closing.
    saveVolumes();
    repaint();
}

int BimsyGame::volumeLevelAtY (float y) const
{
    return volumePopup.levelAtY (y, getSideStripMetrics().cell);
}

bool BimsyGame::handleVolumePopupPress (juce::Point<float> p)
{
    const float cell = getSideStripMetrics().cell;
    if (! volumePopup.contains (p, cell))
        return false;
    const int channel = volumePopup.channelAt (p, cell);
    if (channel < 0)
        return true; // inside the panel, between the channels: nothing
    const bool music = channel == musicChannel;
    const bool on = music ? sound.isMusicOn() : sound.areEffectsOn();
    const int level = music ? sound.getMusicLevel() : sound.getEffectsLevel();

    if (volumePopup.isOnIconRow (p, cell))
    {
        // The icon row mutes an on channel that has a level; otherwise it switches it on at its
        // stored level, at least 1, so a stored 0 comes back as 1.
        setVolumeLevel (channel, on && level > 0 ? 0 : juce::jlimit (1, 15, level));
        saveVolumes();
        return true;
    }
    // The drag keeps the level shown at its start, 0 when off, for finishVolumeDrag to restore.
    volumePopup.beginDrag (channel, on ? level : 0);
    setVolumeLevel (channel, volumeLevelAtY (p.y));
    return true;
}

void BimsyGame::dragVolume (juce::Point<float> p)
{
    setVolumeLevel (volumePopup.getDragChannel(), volumeLevelAtY (p.y));
}

void BimsyGame::finishVolumeDrag()
{
    const int channel = volumePopup.getDragChannel();
    const int startLevel = volumePopup.endDrag();
    const bool music = channel == musicChannel;
    const bool on = music ? sound.isMusicOn() : sound.areEffectsOn();
    const int level = music ? sound.getMusicLevel() : sound.getEffectsLevel();
    // Dragged down to silence: the level it had comes back with the next unmute.
    if ((! on || level == 0) && startLevel > 0)
        sound.setLevels (music ? startLevel : sound.getMusicLevel(), music ? sound.getEffectsLevel() : startLevel);
    saveVolumes();
    repaint();
}

void BimsyGame::drawVolumePopup (juce::Graphics& g)
{
    const int step = volumePopup.updateStep (nowMs());
    // An off channel shows level 0 and unlit; an on channel at level 0 is also unlit.
    const auto channel = [] (bool on, int level) { return game::VolumePopup::Channel { on ? level : 0, on && level > 0 }; };
    game::VolumePopup::paint (g, volumePopup.state(), getSideStripMetrics().cell, step,
                              channel (sound.isMusicOn(), sound.getMusicLevel()),
                              channel (sound.areEffectsOn(), sound.getEffectsLevel()));
}

void BimsyGame::playCursorSe()
{
    if (! isSoundAllowed())
        return;
    auto& chip = sound.chip();
    const BimsyApu::ScopedLock hold (chip.getLock());
    // Queued under the chip's lock, like the other chip calls here.
    chip.queueTone (2, 1568.0, 0.0, 0.025, 0.03f, 0.25f, 0.0f);
}

//==============================================================================
// The pause menu.

bool BimsyGame::isStageInPlay() const
{
    const auto phase = rules.play().phase;
    // A stage is in play during deal or play, unless a scene or the colour restore is active.
    return (phase == BimsyPhase::deal || phase == BimsyPhase::play) && ! story.getScenePlay().active
        && ! story.getColourRestore().active;
}

std::vector<game::MenuButton> BimsyGame::getMenuButtons() const
{
    return game::PauseMenu::getButtons (isStageInPlay());
}

void BimsyGame::openMenu()
{
    // Opening an open menu is ignored.
    if (isMenuOpen())
        return;
    releaseHolds();
    flushEvent36();
    pauseMenu.openAt (nowMs());

    // Everything that plays stands still under the menu.
    rulesChip.setBeatLoop (false);
    const auto& play = rules.play();
    // Queued chip events are cleared only while a show, scene song, ending intro, colour restore
    // or ending scene runs.
    const bool showRunning = play.bonusShowTimer > 0.0f || (story.getScenePlay().active && story.getScenePlay().song.songActive())
                          || story.getEndingIntro().active || story.getColourRestore().active || story.getEndingScene().active;
    if (story.getScenePlay().active && story.getScenePlay().song.songActive())
        story.holdSceneSong (nowMs());
    if (showRunning)
        rulesChip.clearQueuedEvents();
    repaint();
}

void BimsyGame::closeMenu()
{
    // Read before close() so the open time is at hand for shifting the super show clock.
    const double openedAt = pauseMenu.getOpenedAt();
    // Closing a menu that isn't open does nothing.
    if (! pauseMenu.close())
        return;
    onLessonEvent (14, 0);

    const auto& play = rules.play();
    if (play.superBonusShow && play.bonusShowTimer > 0.0f)
    {
        // The super show clock shifts by the time the menu was open: opened at 1000 ms and closed
        // at 3500 ms shifts it by 2500 ms.
        rules.controls().king.shiftSuperShowClock (nowMs() - openedAt);
        sound.cues().playKingShowJingle ((double) (rules.parts().king.state().bonusShowLength - play.bonusShowTimer), false);
    }
    else if (play.bonusShowTimer > 0.0f && rules.parts().king.state().bonusShowLength - play.bonusShowTimer < 1.8f)
    {
        // A regular bonus show in its first 1.8 s gets its count-up cue again.
        sound.playCue (game::GameCue::countUp);
    }
    if (story.getScenePlay().active && story.getScenePlay().song.songActive())
    {
        // The song goes on from where the menu stopped it: no time passes for it.
        story.resumeSceneSong (nowMs());
        resumeSceneSongSound();
    }
    rules.controls().king.resumeAfterMenu();
    // The beat loop comes back only where shouldChipRunAfterMenu allows it.
    rulesChip.setBeatLoop (shouldChipRunAfterMenu());
    repaint();
}

bool BimsyGame::shouldChipRunAfterMenu() const
{
    const auto& play = rules.play();
    if (story.getEndingIntro().active)
        return false;
    if (story.getColourRestore().active)
        return story.getScenePlay().song.songActive();
    if (const auto& ending = story.getEndingScene(); ending.active)
        return ending.clock >= 5.3f && (ending.finaleBarTime < 0.0f || ending.clock < ending.finaleBarTime + 5.7f);
    // In play, a gulp or bonus show keeps the chip stopped.
    if (play.phase == BimsyPhase::play && (play.gulpTimer > 0.0f || play.bonusShowTimer > 0.0f))
        return false;
    const bool song = rulesChip.isSongPlaying();
    switch (play.phase)
    {
        case BimsyPhase::start:
        case BimsyPhase::intro: return song;
        case BimsyPhase::clear: return play.timeAttack && song;
        case BimsyPhase::deal:
        case BimsyPhase::play: return true;
        case BimsyPhase::title:
        case BimsyPhase::timeUp:
        case BimsyPhase::results:
        // Title, time up, results and any other phase run it only for an active scene with its
        // beat on.
        default: return story.getScenePlay().active && story.getScenePlay().beatOn;
    }
}

void BimsyGame::pressMenuAt (float x, float y)
{
    if (pauseMenu.press (x, y, nowMs(), isStageInPlay(), onGameEvent != nullptr))
        repaint();
}

void BimsyGame::releaseMenuAt (float x, float y)
{
    const auto release = pauseMenu.release (x, y, isStageInPlay());
    switch (release.kind)
    {
        case game::PauseMenu::Release::closeMenu:
            sound.playCue (game::GameCue::tap);
            closeMenu();
            // Play taps are blocked for 250 ms so the closing tap does not land on the board.
            playTapBlockedUntil = nowMs() + 250.0;
            break;
        case game::PauseMenu::Release::runAction:
            runMenuAction (release.id);
            break;
        case game::PauseMenu::Release::toggleVibration:
            setHapticsEnabled (! isHapticsEnabled());
            break;
        case game::PauseMenu::Release::repaint:
            repaint();
            break;
        case game::PauseMenu::Release::nothing:
            break;
    }
}

void BimsyGame::runMenuAction (int id)
{
    if (id == game::PauseMenu::resume)
    {
        sound.playCue (game::GameCue::tap);
        closeMenu();
        playTapBlockedUntil = nowMs() + 250.0;
        return;
    }

    // Quit and retry leave the music as the menu left it.
    pauseMenu.close();
    // Any pending king release is dropped before quitting or retrying.
    rules.controls().king.dropRelease();
    const auto& play = rules.play();
    // In a lesson, retry restarts the same lesson and quit ends it; the stage handling below is
    // skipped.
    if (play.lesson.lessonMode)
    {
        if (id == game::PauseMenu::retry)
        {
            sound.playCue (game::GameCue::tap);
            requestLessonStart (play.lesson.lessonNumber);
        }
        else
        {
            endLesson();
        }
        return;
    }
    // Retry restarts the time attack or the stage; anything else quits.
    if (id == game::PauseMenu::retry)
        play.timeAttack ? startTimeAttack() : retryStage();
    else
        quitFromMenu();
    repaint();
}

void BimsyGame::quitFromMenu()
{
    const bool timeAttack = rules.play().timeAttack;
    // The flag is read first, then cleared; the read value steers the rest.
    if (timeAttack)
        rules.setTimeAttack (false);
    sound.playCue (game::GameCue::chime);

    if (! timeAttack)
    {
        if (rules.controls().progress.takeStageStartScore())
            saveHiScore (true);
        // The resume stage is stored only when the stage is not a roulette stage still ahead.
        if (const int stage = rules.play().stageNumber; ! isRouletteStageAhead (stage))
        {
            rules.controls().progress.setResumeStage (stage);
            saveStoryProgress();
        }
    }

    rules.leaveResultsForTitle (true);
    // Title taps are blocked for 400 ms after a quit.
    titleTapBlockedUntil = nowMs() + 400.0;
    // A quit time attack opens the ranking on page 1; a quit stage opens the map when there is
    // progress.
    if (timeAttack)
    {
        rankingView.open();
        rankingView.showPage (1);
    }
    else if (hasProgress())
    {
        openMap();
    }
}

//==============================================================================
void BimsyGame::releaseHolds()
{
    // Tracked touches, rule holds and ranking presses are all cleared; the ranking calls pass -1
    // positions so no control is hit.
    touchTracker = {};
    rules.releaseHolds();
    rankingView.releaseControl (-1, -1, 0);
    rankingView.releaseNameKey (-1, -1);
}

void BimsyGame::returnToTitle()
{
    const auto& play = rules.play();
    const bool run = play.timeAttack || play.lesson.lessonMode || story.getColourRestore().active;
    // The shown stage is saved as the resume stage only for a plain stage from intro on, with no
    // scene, time attack, lesson, colour restore, roulette stage ahead or map replay.
    if (! story.getScenePlay().active && (int) play.phase >= (int) BimsyPhase::intro && ! run
        && ! isRouletteStageAhead (play.stageNumber) && ! play.replayFromMap)
    {
        rules.controls().progress.setResumeStage (getShownStageNumber());
        saveStoryProgress();
    }

    rankingView.close();
    memories.close();
    dismissShareCard();
    rules.abandonRun();
    rules.setPracticeMenuOpen (false);
    story.stopAllScenes();
    closeMap();
    pauseMenu.close();
    hidePhoneQr();
    remoteOffer.dismiss();
    touchTracker = {};

    // The phase is set first, so the phase clock set right after applies to the title.
    setPhase ((int) BimsyPhase::title);
    rules.setPhaseClock (3.0f); // the title's opening is not played again
    repaint();
}

} // namespace morva
