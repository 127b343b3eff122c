// The overlay as the rules see it: each thing the rules ask of the world routed to the part that
// owns it; the title's taps; the title logo and the small numbers of the play screen.

#include "BimsyOverlay.h"

#include "core/GameNumbers.h"

namespace morva
{
using game::BimsyPhase;

bool BimsyOverlay::RulesLink::isSoundOutputOpen() const
{
    const auto& sound = overlay.sound;
    return (sound.isMusicOn() || sound.areEffectsOn()) && sound.hasDevice();
}

void BimsyOverlay::RulesLink::playCue (game::GameCue, int)
{
    // No cue has a recipe yet; the output never opens, so the rules ask for none.
}

void BimsyOverlay::RulesLink::goToStage (int stage, bool quickStart)
{
    overlay.goToStage (stage, quickStart);
}

bool BimsyOverlay::RulesLink::hasSeenScene (const std::string& id) const
{
    return overlay.story.hasSeen (juce::String (id));
}

bool BimsyOverlay::RulesLink::isColourRestoreRunning() const
{
    return overlay.story.getColourRestore().active;
}

void BimsyOverlay::RulesLink::startColourRestore()
{
    overlay.startColourRestore (false);
}

void BimsyOverlay::RulesLink::updateColourRestore (float dt)
{
    overlay.updateColourRestore (dt);
}

void BimsyOverlay::RulesLink::stageSetUp (float spriteSaturation)
{
    overlay.sprites.makeFadedCastFrames (spriteSaturation);
    overlay.story.enterStage();
}

void BimsyOverlay::RulesLink::phaseEntered (BimsyPhase, BimsyPhase entered)
{
    overlay.remoteOffer.phaseChanged();
    if (entered == BimsyPhase::title)
        overlay.story.enterTitle();
}

bool BimsyOverlay::RulesLink::isSuspended() const
{
    return overlay.suspended;
}

void BimsyOverlay::RulesLink::sendGameEvent (int code, float value)
{
    overlay.sendGameEvent (code, value);
}

void BimsyOverlay::RulesLink::onLessonEvent (int, int)
{
    // No lesson can be started yet, so no event has a step to move.
}

bool BimsyOverlay::RulesLink::saveRescueTallies (const game::ProgressRecords&)
{
    return false; // the tallies have no file yet: they stay owed
}

void BimsyOverlay::RulesLink::finishTimeAttack (bool)
{
    // No time-attack run can be started yet, so none ends.
}

game::LessonBoard BimsyOverlay::RulesLink::getLessonBoard (int) const
{
    return {}; // no lesson can be started yet
}

//==============================================================================
void BimsyOverlay::sendGameEvent (int code, float value)
{
    gameEvents.send (onGameEvent, suspended, code, value);
}

void BimsyOverlay::handleTitleTouch (float x, float y)
{
    if (rules.play().phaseClock < 2.4f)
    {
        rules.setPhaseClock (3.0f); // the first press only skips the title's entrance
        return;
    }
    if (isTitleTapBlocked())
        return;
    if (story.isMapOpen())
    {
        isShareCardShowing() ? handleShareCardTap (x, y) : handleMapTap (x, y);
        return;
    }

    if (hasProgress())
    {
        if (x > 90.0f && x < 230.0f && y > 290.0f && y < 324.0f)
        {
            openMap();
            return;
        }
        if (! (x > 60.0f && x < 260.0f && y > 254.0f && y < 288.0f) || startPendingEnding())
            return;
        rules.requestResume (getFirstUnclearedStage());
    }
    rules.startFromTitle();
}

//==============================================================================
void BimsyOverlay::buildLogoPixelMap()
{
    titleLogo.build (sprites.logoClean());
}

bool BimsyOverlay::isLogoEffectActive() const
{
    return titleLogo.rules().isEffectActive (rules.progress());
}

juce::Image BimsyOverlay::pickTitleLogoImage()
{
    const auto& play = rules.play();
    return titleLogo.pick (sprites, play.gameClock, play.phaseClock, isLogoEffectActive(), play.logoEffectMode);
}

juce::int64 BimsyOverlay::getCountUpScore() const
{
    const auto& play = rules.play();
    const float timer = play.phase == BimsyPhase::title ? play.titleCountUpTimer : -1.0f;
    return game::getCountUpScore (rules.progress().hiScore, timer);
}

float BimsyOverlay::getFriendScale() const
{
    return game::getFriendScale ((int) rules.play().rescueTargets.size());
}

} // namespace morva
