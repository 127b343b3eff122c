// The shows as the overlay runs them: the ending celebration (the ending scene that follows it
// is BimsyGameEnding.cpp), the colour-restore show of stage 256 and the
// Super King POS show's big word. The story runs the timelines; the rules own the board, the
// score and the phase; the painters in paint/ draw them.

#include "BimsyGame.h"

#include "paint/ColourRestorePainter.h"
#include "paint/EndingCelebrationPainter.h"
#include "map/StagePicture.h"
#include "paint/SuperBonusPainter.h"
#include "story/ShowNotes.h"
#include "text/BonusText.h"

namespace morva
{
using game::BimsyPhase;

namespace
{
constexpr int lapLength = game::ProgressRecords::stagesPerLap;
}

//==============================================================================
// ShowLink: the shows' view of the overlay.

template <typename Host>
bool BimsyGame::ShowLinkOf<Host>::isSoundAllowed() const
{
    return overlay.isSoundAllowed();
}

template <typename Host>
void BimsyGame::ShowLinkOf<Host>::queueNotes (const game::SceneNotes& notes, bool music)
{
    overlay.queueStoryNotes (notes, music);
}

template <typename Host>
void BimsyGame::ShowLinkOf<Host>::playCue (game::ShowCue cue, int value)
{
    // Maps each show cue onto the game cue of the same name. Only star passes its value on,
    // converted to float.
    switch (cue)
    {
        case game::ShowCue::tap: overlay.sound.playCue (game::GameCue::tap); return;
        case game::ShowCue::click: overlay.sound.playCue (game::GameCue::click); return;
        case game::ShowCue::sweep: overlay.sound.playCue (game::GameCue::sweep); return;
        case game::ShowCue::noiseTick: overlay.sound.playCue (game::GameCue::noiseTick); return;
        case game::ShowCue::rise: overlay.sound.playCue (game::GameCue::rise); return;
        case game::ShowCue::success: overlay.sound.playCue (game::GameCue::success); return;
        case game::ShowCue::bell: overlay.sound.playCue (game::GameCue::bell); return;
        case game::ShowCue::star: overlay.sound.playCue (game::GameCue::star, (float) value); return;
    }
}

template <typename Host>
game::ChipControl& BimsyGame::ShowLinkOf<Host>::chip()
{
    return overlay.rulesChip;
}

template <typename Host>
void BimsyGame::ShowLinkOf<Host>::sendGameEvent (int code, float value)
{
    overlay.sendGameEvent (code, value);
}

// The template's members are defined only in this file, so these two explicit instantiations are
// the only hosts that link. Any other Host type would fail at link time.
template struct BimsyGame::ShowLinkOf<game::ShowHost>;
template struct BimsyGame::ShowLinkOf<game::EndingSceneHost>;

game::StagePicture BimsyGame::getStagePicture() const
{
    return { &sprites.mapPiece(), &sprites.mapPiecePoints() };
}

// Returns true when a running show took the touch, which stops touchDown from routing it further.
// During the ending intro every touch is taken, but only the close tap skips the celebration.
bool BimsyGame::handleShowTouch (float x, float y)
{
    if (story.getEndingIntro().active)
    {
        if (story.isEndingCloseTap (x, y))
            skipEndingCelebration();
        return true;
    }
    if (story.getColourRestore().active)
    {
        story.tapColourRestore (x, y, showLink);
        return true;
    }
    // No show is running, so the caller goes on to the title and play screens.
    return false;
}

void BimsyGame::returnToMemories()
{
    // The gallery reopens on the title, with the taps of the show's last moment held back.
    closeMap();
    rules.leaveResultsForTitle (true);
    memories.reopen();
    // Blocks title taps for 400 ms from now, so a tap that ended the show does not also press a
    // title button.
    titleTapBlockedUntil = nowMs() + 400.0;
}

//==============================================================================
// The ending celebration.

void BimsyGame::startEnding (int variant, bool fromMemories)
{
    // Does nothing while an ending intro or ending scene is already running, so a second request
    // cannot restart it.
    if (story.getEndingIntro().active || story.getEndingScene().active)
        return;
    story.startEndingCelebration (variant, fromMemories, story.getEndingFinale(), showLink);
    // Before the celebration, the share card is dismissed and held input is released.
    dismissShareCard();
    releaseHolds();
    // A replay and a stage replayed from a finished map page keep the best score as it was.
    if (! fromMemories && ! rules.play().replayFromMap && rules.controls().progress.takeBestScore())
        saveHiScore (false);
    repaint();
}

bool BimsyGame::updateEndingIntro (float dt)
{
    if (! story.getEndingIntro().active)
        return false;
    // Each frame the celebration's step reports two moments. titleBeneath sets up the title under
    // the picture, and handOver starts the ending scene with the step's variant.
    const auto step = story.updateEndingCelebration (dt, getStagePicture(), showLink);
    if (step.titleBeneath)
        putTitleBeneathCelebration();
    if (step.handOver)
        startEndingScene (step.fromMemories, step.variant);
    return true;
}

// Clears the map, its cursor, popup and button, and the memories gallery, then moves the rules to
// the title. This way the title is what remains once the celebration ends.
void BimsyGame::putTitleBeneathCelebration()
{
    closeMap();
    stageMap.setCursor (-1);
    stageMap.closePopup();
    stageMap.pressButton (-1);
    memories.close();
    rules.leaveResultsForTitle (true);
}

void BimsyGame::skipEndingCelebration()
{
    // Stops the timeline and silences the chip's queued events and beat loop before returning to
    // the gallery, so none of the celebration's sound carries over.
    story.stopEndingCelebration();
    rulesChip.clearQueuedEvents();
    rulesChip.setBeatLoop (false);
    returnToMemories();
    sound.playCue (game::GameCue::tap);
}

int BimsyGame::getEndingPictureDrop() const
{
    return game::getEndingPictureDrop (story.getEndingIntro().timer);
}

int BimsyGame::getEndingFlickerState (int part) const
{
    return game::getEndingFlickerState (story.getEndingIntro().timer, part);
}

void BimsyGame::drawEndingCelebration (juce::Graphics& g) const
{
    game::drawEndingCelebration (g, makeView());
}

void BimsyGame::drawStagePicture (juce::Graphics& g, int left, int top, int bounce, bool eyesClosed,
                                     const int sparkleState[2], int dropY, int fadeLevel, int highlightIndex,
                                     int highlightLift) const
{
    const game::StagePicturePose pose { bounce, eyesClosed, { sparkleState[0], sparkleState[1] }, dropY,
                                        fadeLevel, highlightIndex, highlightLift };
    game::drawStagePicture (g, sprites.mapPiece(), sprites.mapPiecePoints(), left, top, pose);
}

void BimsyGame::playEndingChimeSe()
{
    queueStoryNotes (game::makeEndingChime(), false);
}

//==============================================================================
// The colour-restore show.

void BimsyGame::startColourRestore (bool replay)
{
    // Held input is released and the board is settled before the story takes the pieces, because
    // the show starts from rules.play().pieces as they are at that moment.
    releaseHolds();
    rules.settleBoardForColourRestore();
    story.startColourRestore (replay, rules.play().pieces, showLink);
    repaint();
}

void BimsyGame::replayColourRestore()
{
    // A replay first closes the map, resets the scene and roulette, silences the chip and prepares
    // the rules, then starts the show with replay set.
    closeMap();
    story.resetScene();
    roulette.reset();
    rulesChip.clearQueuedEvents();
    rulesChip.stopSong();
    rulesChip.setBeatLoop (false);
    rules.prepareColourRestoreReplay();
    startColourRestore (true);
}

bool BimsyGame::updateColourRestore (float dt)
{
    if (! story.getColourRestore().active)
        return false;
    const auto step = story.updateColourRestore (dt, language, showLink);
    if (step.markSeen)
        markColourRestoreSeen();
    if (step.finish)
        finishColourRestore();
    return true;
}

bool BimsyGame::setColourRestorePage (int page)
{
    return story.setColourRestorePage (page);
}

void BimsyGame::markColourRestoreSeen()
{
    // Nothing is marked or saved when the story gives no seen mark, or while the game is
    // suspended.
    if (! story.takeColourRestoreSeenMark() || suspended)
        return;
    story.markSeen ("color256");
    saveStoryProgress();
}

void BimsyGame::finishColourRestore()
{
    const bool replay = story.getColourRestore().replay;
    // Only a first showing marks the show as seen here; a replay leaves the seen mark alone.
    if (! replay)
        markColourRestoreSeen();
    story.stopColourRestore();
    rulesChip.setTrackVolumes (15);
    rules.restoreWorldColours();
    sprites.makeFadedCastFrames (1.0f);

    // A replay goes back to the memories gallery with the music stopped. A first showing returns
    // to play, starting the background music only if no song is already playing and turning the
    // beat loop on.
    if (replay)
    {
        rulesChip.clearQueuedEvents();
        rulesChip.stopSong();
        rulesChip.setBeatLoop (false);
        returnToMemories();
        return;
    }
    setPhase ((int) BimsyPhase::play);
    if (! rulesChip.isSongPlaying())
        rulesChip.startBgm (0.0);
    rulesChip.setBeatLoop (true);
}

int BimsyGame::getColourRestoreHop (int pieceId) const
{
    return game::getColourRestoreHop (story.getColourRestore(), pieceId);
}

void BimsyGame::drawColourRestore (juce::Graphics& g) const
{
    game::drawColourRestore (g, frames.current(), makeView());
}

//==============================================================================
// The Super King POS show's big word and painter (its timeline is the rules').

game::BonusTextLayout BimsyGame::getBonusTextDots() const
{
    // The big word is laid out in glyph dots from the interface text row 14 in the current
    // language.
    return game::makeBonusTextLayout (glyphs, getUiText (14));
}

void BimsyGame::drawSuperBonusShow (juce::Graphics& g, float t) const
{
    game::drawSuperBonusShow (g, makeView(), t);
}

void BimsyGame::startSuperBonusShow()
{
    rules.controls().king.startSuperBonusShow();
    repaint();
}

} // namespace morva
