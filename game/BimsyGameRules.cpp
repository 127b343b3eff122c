// The overlay as the rules see it: each thing the rules ask of the world routed to the part that
// owns it; the title's taps; the title logo and the small numbers of the play screen.

#include "BimsyGame.h"

#include "core/GameNumbers.h"

namespace morva
{
using game::BimsyPhase;

// The answer comes from whether the sound part can play a jingle right now, not from whether a
// sound manager exists.
bool BimsyGame::RulesLink::isSoundOutputOpen() const
{
    // A device really playing, not merely a manager: nothing is queued for a closed output.
    return overlay.sound.canPlayJingle();
}

void BimsyGame::RulesLink::playCue (game::GameCue cue, int value)
{
    // The rules pass an int and the sound part takes a float, so a value of 3 arrives as 3.0.
    overlay.sound.playCue (cue, (float) value);
}

void BimsyGame::RulesLink::playCascade (const std::vector<double>& times, double length)
{
    overlay.sound.cues().playCascadeSe (times, length);
}

void BimsyGame::RulesLink::playKingShowJingle (double offset, bool skipExtras)
{
    overlay.sound.cues().playKingShowJingle (offset, skipExtras);
}

void BimsyGame::RulesLink::goToStage (int stage, bool quickStart)
{
    overlay.goToStage (stage, quickStart);
}

bool BimsyGame::RulesLink::hasSeenScene (const std::string& id) const
{
    // Scene ids are std::string on the rules' side and juce::String in the story, so each id is
    // converted on every call.
    return overlay.story.hasSeen (juce::String (id));
}

bool BimsyGame::RulesLink::isColourRestoreRunning() const
{
    return overlay.story.getColourRestore().active;
}

void BimsyGame::RulesLink::startColourRestore()
{
    overlay.startColourRestore (false);
}

void BimsyGame::RulesLink::updateColourRestore (float dt)
{
    overlay.updateColourRestore (dt);
}

void BimsyGame::RulesLink::stageSetUp (float spriteSaturation)
{
    // The faded cast frames are made from the given saturation before the story is told a stage
    // has begun.
    overlay.sprites.makeFadedCastFrames (spriteSaturation);
    overlay.story.enterStage();
}

void BimsyGame::RulesLink::phaseEntered (BimsyPhase, BimsyPhase entered)
{
    // The remote offer hears of every phase change; only entering the title also tells the story.
    overlay.remoteOffer.phaseChanged();
    if (entered == BimsyPhase::title)
        overlay.story.enterTitle();
}

double BimsyGame::RulesLink::getHiResMs() const
{
    return overlay.env.clock->getHiResMs();
}

game::BonusTextLayout BimsyGame::RulesLink::getBonusTextLayout() const
{
    return overlay.getBonusTextDots();
}

std::string BimsyGame::RulesLink::getSuperKingText() const
{
    const auto text = overlay.getUiText (13);
    // Falls back to a fixed English line when row 13 of the UI text is empty, so the rules always
    // get a non-empty string.
    return text.isEmpty() ? std::string ("Super King POS!") : text.toStdString();
}

int BimsyGame::RulesLink::getKingTipStage() const
{
    return overlay.getKingTipStage();
}

bool BimsyGame::RulesLink::isRouletteStageAhead (int stage) const
{
    return overlay.isRouletteStageAhead (stage);
}

bool BimsyGame::RulesLink::isStoryReplayRunning() const
{
    const auto& scene = overlay.story.getScenePlay();
    const auto& restore = overlay.story.getColourRestore();
    // A replay is either a scene opened from the memories gallery or a colour restore running as a
    // replay; an ordinary scene or restore does not count.
    return (scene.active && scene.fromMemories) || (restore.active && restore.replay);
}

void BimsyGame::RulesLink::setEndingFinale (int stars)
{
    overlay.story.setEndingFinale (stars);
}

bool BimsyGame::RulesLink::isSuspended() const
{
    return overlay.suspended;
}

void BimsyGame::RulesLink::sendGameEvent (int code, float value)
{
    overlay.sendGameEvent (code, value);
}

bool BimsyGame::RulesLink::wantsRumble() const
{
    // The current handler and the suspended flag are both passed, so the answer can depend on
    // either.
    return overlay.gameEvents.wantsRumble (overlay.onGameEvent, overlay.suspended);
}

void BimsyGame::RulesLink::sendRumbleStop()
{
    // Sent straight to the handler rather than through sendGameEvent, so only a missing handler
    // stops it; the suspended flag is not consulted here.
    if (overlay.onGameEvent != nullptr)
        overlay.onGameEvent (36, 0.0f);
}

// The lessons are part of the rules; their events come back to them through here, so that a
// harness of the rules alone can watch them.
void BimsyGame::RulesLink::onLessonEvent (int code, int value)
{
    overlay.rules.controls().lessons.onEvent (code, value);
}

bool BimsyGame::RulesLink::isPointOnLessonUi (float x, float y) const
{
    return overlay.isPointOnLessonUi (x, y);
}

bool BimsyGame::RulesLink::refusesKingGulp() const
{
    // A true result from the lessons' king-charge check is what the rules take as refusing the
    // gulp.
    return overlay.rules.controls().lessons.checkKingCharge();
}

void BimsyGame::RulesLink::completeLessonStage()
{
    overlay.rules.completeLessonStage();
}

bool BimsyGame::RulesLink::saveRescueTallies (const game::ProgressRecords&)
{
    return overlay.saveRescueTallies();
}

void BimsyGame::RulesLink::saveRecord (game::RecordFile file, const game::ProgressRecords&)
{
    // Each record file maps to exactly one overlay save; the high score is saved with false, as it
    // is after a scene.
    switch (file)
    {
        case game::RecordFile::hiScore: overlay.saveHiScore (false); break;
        case game::RecordFile::starsFirstLap: overlay.saveStars(); break;
        case game::RecordFile::starsSecondLap: overlay.saveStars2(); break;
        case game::RecordFile::bestTimes: overlay.saveBestTimes(); break;
        case game::RecordFile::storyProgress: overlay.saveStoryProgress(); break;
        case game::RecordFile::crown: overlay.files.saveCrown(); break;
    }
}

void BimsyGame::RulesLink::startTimeAttack()
{
    overlay.startTimeAttack();
}

void BimsyGame::RulesLink::finishTimeAttack (bool cleared)
{
    overlay.finishTimeAttack (cleared);
}

game::LessonBoard BimsyGame::RulesLink::getLessonBoard (int lesson) const
{
    // The board is built fresh from the lesson number on each call; the overlay keeps none.
    return game::makeLessonBoard (lesson);
}

std::vector<std::string> BimsyGame::RulesLink::getCaptionLines (const std::string& sceneId, const std::string& key) const
{
    std::vector<std::string> lines;
    // Only the first scene whose id matches is read; the loop stops there even if that scene lacks
    // the key, and an unknown id or key gives an empty list.
    for (const auto& scene : overlay.story.getScenes())
    {
        if (scene.id != juce::String (sceneId))
            continue;
        // Blank lines in a caption are dropped, so a caption of "A", an empty line and "B" gives
        // two lines.
        if (const auto it = scene.captions.find (juce::String (key)); it != scene.captions.end())
            for (const auto& line : juce::StringArray::fromLines (it->second))
                if (line.isNotEmpty())
                    lines.push_back (line.toStdString());
        break;
    }
    return lines;
}

//==============================================================================
void BimsyGame::sendGameEvent (int code, float value)
{
    // Unlike the rumble stop, every event here passes the suspended flag along with the handler.
    gameEvents.send (onGameEvent, suspended, code, value);
}

void BimsyGame::handleTitleTouch (float x, float y)
{
    // Taps during the first 2.4 seconds of the title phase only jump its clock to 3.0, past that
    // mark, so the next tap is handled normally.
    if (rules.play().phaseClock < 2.4f)
    {
        rules.setPhaseClock (3.0f); // the first press only skips the title's entrance
        return;
    }
    // From here the order matters: a blocked tap does nothing, an open map takes the tap itself or
    // gives it to the share card over it, and the title's own screens get a chance before the
    // buttons below.
    if (isTitleTapBlocked())
        return;
    if (stageMap.state().open)
    {
        isShareCardShowing() ? handleShareCardTap (x, y) : handleMapTap (x, y);
        return;
    }
    if (handleTitleScreens (x, y))
        return;

    // With no progress, any tap that gets this far starts play. With progress, the box 90–230 by
    // 290–324 opens the map; a tap outside the box 60–260 by 254–288 does nothing, and one inside
    // it starts a waiting ending if there is one, or else resumes. For example (160, 300) opens
    // the map and (160, 270) resumes.
    if (hasProgress())
    {
        if (x > 90.0f && x < 230.0f && y > 290.0f && y < 324.0f)
        {
            openMap();
            return;
        }
        if (! (x > 60.0f && x < 260.0f && y > 254.0f && y < 288.0f) || startPendingEnding())
            return;
        // The resume stage is requested first, then play starts from the title just as in the
        // no-progress case.
        rules.requestResume (getFirstUnclearedStage());
    }
    rules.startFromTitle();
}

//==============================================================================
void BimsyGame::buildLogoPixelMap()
{
    titleLogo.build (sprites.logoClean());
}

bool BimsyGame::isLogoEffectActive() const
{
    return titleLogo.rules().isEffectActive (rules.progress());
}

juce::Image BimsyGame::pickTitleLogoImage()
{
    const auto& play = rules.play();
    // The logo depends on both clocks, on whether the effect is on and on the phases' logo effect
    // mode, so it is picked again for each painted frame.
    return titleLogo.pick (sprites, play.gameClock, play.phaseClock, isLogoEffectActive(), rules.parts().phases.logoEffectMode);
}

juce::int64 BimsyGame::getCountUpScore() const
{
    const auto& play = rules.play();
    // The count-up timer is read only on the title; in every other phase -1 is passed to
    // game::getCountUpScore instead.
    const float timer = play.phase == BimsyPhase::title ? rules.parts().phases.titleCountUpTimer : -1.0f;
    return game::getCountUpScore (rules.progress().hiScore, timer);
}

float BimsyGame::getFriendScale() const
{
    // The scale follows how many rescue targets the current play holds.
    return game::getFriendScale ((int) rules.play().rescueTargets.size());
}

} // namespace morva
