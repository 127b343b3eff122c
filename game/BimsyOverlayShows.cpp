// The shows as the overlay runs them: the ending celebration (the ending scene that follows it
// is BimsyOverlayEnding.cpp), the colour-restore show of stage 256 and the
// Super King POS show's big word. The story runs the timelines; the rules own the board, the
// score and the phase; the painters in paint/ draw them.

#include "BimsyOverlay.h"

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
bool BimsyOverlay::ShowLinkOf<Host>::isSoundAllowed() const
{
    return overlay.isSoundAllowed();
}

template <typename Host>
void BimsyOverlay::ShowLinkOf<Host>::queueNotes (const game::SceneNotes& notes, bool music)
{
    overlay.queueStoryNotes (notes, music);
}

template <typename Host>
void BimsyOverlay::ShowLinkOf<Host>::playCue (game::ShowCue cue, int value)
{
    // Each show cue maps to one overlay sound. Only star reads value.
    switch (cue)
    {
        case game::ShowCue::tap: overlay.playTapSe(); return;
        case game::ShowCue::click: overlay.playClickSe(); return;
        case game::ShowCue::sweep: overlay.playSweepSe(); return;
        case game::ShowCue::noiseTick: overlay.playNoiseTickSe(); return;
        case game::ShowCue::rise: overlay.playRiseSe(); return;
        case game::ShowCue::success: overlay.playSuccessSe(); return;
        case game::ShowCue::bell: overlay.playBellSe(); return;
        case game::ShowCue::star: overlay.playStarSe (value); return;
    }
}

template <typename Host>
game::ChipControl& BimsyOverlay::ShowLinkOf<Host>::chip()
{
    // The shows drive the same chip as the rules.
    return overlay.rulesChip;
}

template <typename Host>
void BimsyOverlay::ShowLinkOf<Host>::sendGameEvent (int code, float value)
{
    overlay.sendGameEvent (code, value);
}

// The template's members are defined only in this file, so these two explicit instantiations are
// the forms that other files can link against.
template struct BimsyOverlay::ShowLinkOf<game::ShowHost>;
template struct BimsyOverlay::ShowLinkOf<game::EndingSceneHost>;

game::StagePicture BimsyOverlay::getStagePicture() const
{
    // The picture holds pointers into sprites, so it is valid only while the sprites are.
    return { &sprites.mapPiece(), &sprites.mapPiecePoints() };
}

bool BimsyOverlay::handleShowTouch (float x, float y)
{
    // While the ending celebration runs, it takes every touch, and only a close tap skips it. A
    // running colour restore also takes every touch. Otherwise false lets the caller handle the
    // touch.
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
    return false;
}

void BimsyOverlay::returnToMemories()
{
    // The gallery reopens on the title, with the taps of the show's last moment held back.
    closeMap();
    // Results are left for the title, the gallery reopens, and then the title's taps are blocked
    // for 400 ms from now.
    rules.leaveResultsForTitle (true);
    memories.reopen();
    titleTapBlockedUntil = nowMs() + 400.0;
}

//==============================================================================
// The ending celebration.

void BimsyOverlay::startEnding (int variant, bool fromMemories)
{
    // A celebration or ending scene that is already running is not restarted.
    if (story.getEndingIntro().active || story.getEndingScene().active)
        return;
    // The share card is dismissed and holds are released after the celebration starts, so no card
    // or held touch carries into it.
    story.startEndingCelebration (variant, fromMemories, story.getEndingFinale(), showLink);
    dismissShareCard();
    releaseHolds();
    // A replay and a stage replayed from a finished map page keep the best score as it was.
    if (! fromMemories && ! rules.play().replayFromMap && rules.takeBestScore())
        saveHiScore (false);
    repaint();
}

bool BimsyOverlay::updateEndingIntro (float dt)
{
    if (! story.getEndingIntro().active)
        return false;
    // One step can ask for the title beneath the celebration, the hand-over to the ending scene,
    // or both, in that order. The function returns true for every frame the celebration was
    // active.
    const auto step = story.updateEndingCelebration (dt, getStagePicture(), showLink);
    if (step.titleBeneath)
        putTitleBeneathCelebration();
    if (step.handOver)
        startEndingScene (step.fromMemories, step.variant);
    return true;
}

void BimsyOverlay::putTitleBeneathCelebration()
{
    closeMap();
    // The map cursor and pressed button are set to -1, and the popup and gallery are closed, so
    // nothing from the map shows through under the celebration.
    stageMap.setCursor (-1);
    stageMap.closePopup();
    stageMap.pressButton (-1);
    memories.close();
    rules.leaveResultsForTitle (true);
}

void BimsyOverlay::skipEndingCelebration()
{
    story.stopEndingCelebration();
    // The chip's queued events and beat loop are cleared before going back to the gallery, so none
    // of the celebration's sound plays on.
    rulesChip.clearQueuedEvents();
    rulesChip.setBeatLoop (false);
    returnToMemories();
    playTapSe();
}

int BimsyOverlay::getEndingPictureDrop() const
{
    // The picture drop and the flicker state below are both worked out from the celebration's
    // timer.
    return game::getEndingPictureDrop (story.getEndingIntro().timer);
}

int BimsyOverlay::getEndingFlickerState (int part) const
{
    return game::getEndingFlickerState (story.getEndingIntro().timer, part);
}

void BimsyOverlay::drawEndingCelebration (juce::Graphics& g) const
{
    game::drawEndingCelebration (g, makeView());
}

void BimsyOverlay::drawStagePicture (juce::Graphics& g, int left, int top, int bounce, bool eyesClosed,
                                     const int sparkleState[2], int dropY, int fadeLevel, int highlightIndex,
                                     int highlightLift) const
{
    // Only the first two entries of sparkleState are read.
    const game::StagePicturePose pose { bounce, eyesClosed, { sparkleState[0], sparkleState[1] }, dropY,
                                        fadeLevel, highlightIndex, highlightLift };
    game::drawStagePicture (g, sprites.mapPiece(), sprites.mapPiecePoints(), left, top, pose);
}

void BimsyOverlay::playEndingChimeSe()
{
    // The chime is queued as notes, not as music.
    queueStoryNotes (game::makeEndingChime(), false);
}

//==============================================================================
// The colour-restore show.

void BimsyOverlay::startColourRestore (bool replay)
{
    // Holds are released and the board is settled before the story reads the board's pieces.
    releaseHolds();
    rules.settleBoardForColourRestore();
    story.startColourRestore (replay, rules.play().pieces, showLink);
    repaint();
}

void BimsyOverlay::replayColourRestore()
{
    // A replay first closes the map, resets the scene and roulette, and silences the chip, then
    // starts the show with replay set.
    closeMap();
    story.resetScene();
    roulette.reset();
    rulesChip.clearQueuedEvents();
    rulesChip.stopSong();
    rulesChip.setBeatLoop (false);
    rules.prepareColourRestoreReplay();
    startColourRestore (true);
}

bool BimsyOverlay::updateColourRestore (float dt)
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

bool BimsyOverlay::setColourRestorePage (int page)
{
    return story.setColourRestorePage (page);
}

void BimsyOverlay::markColourRestoreSeen()
{
    // The seen mark is taken only once. A suspended game neither marks nor saves it.
    if (! story.takeColourRestoreSeenMark() || suspended)
        return;
    story.markSeen ("color256");
    saveStoryProgress();
}

void BimsyOverlay::finishColourRestore()
{
    // The replay flag is read before the show is stopped.
    const bool replay = story.getColourRestore().replay;
    if (! replay)
        markColourRestoreSeen();
    story.stopColourRestore();
    // The chip's track volumes, the world's colours and full cast saturation are restored on both
    // paths.
    rulesChip.setTrackVolumes (15);
    rules.restoreWorldColours();
    sprites.makeFadedCastFrames (1.0f);

    // A replay silences the chip and goes back to the gallery. A first run enters play, starts the
    // background music at 0.0 only if no song is playing, and turns the beat loop on.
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

int BimsyOverlay::getColourRestoreHop (int pieceId) const
{
    return game::getColourRestoreHop (story.getColourRestore(), pieceId);
}

void BimsyOverlay::drawColourRestore (juce::Graphics& g) const
{
    game::drawColourRestore (g, frames.current(), makeView());
}

//==============================================================================
// The Super King POS show's big word and painter (its timeline is the rules').

game::BonusTextLayout BimsyOverlay::getBonusTextDots() const
{
    // The big word is UI text row 14, laid out in the game's glyph font.
    return game::makeBonusTextLayout (glyphs, getUiText (14));
}

void BimsyOverlay::drawSuperBonusShow (juce::Graphics& g, float t) const
{
    game::drawSuperBonusShow (g, makeView(), t);
}

void BimsyOverlay::startSuperBonusShow()
{
    // The rules run the show's timeline. The repaint shows its first frame.
    rules.startSuperBonusShow();
    repaint();
}

} // namespace morva
