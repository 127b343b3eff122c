// The overlay as the rules see it: each thing the rules ask of the world routed to the part that
// owns it; the title's taps; the title logo and the small numbers of the play screen.

#include "BimsyOverlay.h"

#include "core/GameNumbers.h"

namespace morva
{
using game::BimsyPhase;

bool BimsyOverlay::RulesLink::isSoundOutputOpen() const
{
    // A device really playing, not merely a manager: nothing is queued for a closed output.
    return overlay.sound.canPlayJingle();
}

void BimsyOverlay::RulesLink::playCue (game::GameCue cue, int value)
{
    auto& cues = overlay.sound.cues();
    // Most cues go straight to the sound's cue set. countUp and superKing go through the overlay's
    // own methods instead. Only countUpTick, chain, star, count and arpeggio read value, and
    // arpeggio reads it as a float.
    switch (cue)
    {
        case game::GameCue::tap: cues.playTapSe(); break;
        case game::GameCue::grab: cues.playGrabSe(); break;
        case game::GameCue::release: cues.playReleaseSe(); break;
        case game::GameCue::countUpTick: cues.playCountUpTickSe (value); break;
        case game::GameCue::success: cues.playSuccessSe(); break;
        case game::GameCue::chime: cues.playChimeSe(); break;
        case game::GameCue::chain: cues.playChainSe (value); break;
        case game::GameCue::buzz: cues.playBuzzSe(); break;
        case game::GameCue::fanfare: cues.playFanfareSe(); break;
        case game::GameCue::star: cues.playStarSe (value); break;
        case game::GameCue::drumRoll: cues.playDrumRollSe(); break;
        case game::GameCue::pos: cues.playPosSe(); break;
        case game::GameCue::tick: cues.playTickSe(); break;
        case game::GameCue::timeBonus: cues.playTimeBonusSe(); break;
        case game::GameCue::starBonus: cues.playStarBonusSe(); break;
        case game::GameCue::fever: cues.playFeverSe(); break;
        case game::GameCue::count: cues.playCountSe (value); break;
        case game::GameCue::arpeggio: cues.playArpeggioNoteSe ((float) value); break;
        case game::GameCue::beep: cues.playBeepSe(); break;
        case game::GameCue::countUp: overlay.playCountUpSe(); break;
        case game::GameCue::superKing: overlay.playSuperKingSe(); break;
        case game::GameCue::sweep: cues.playSweepSe(); break;
        case game::GameCue::rise: cues.playRiseSe(); break;
    }
}

void BimsyOverlay::RulesLink::playCascade (const std::vector<double>& times, double length)
{
    overlay.sound.cues().playCascadeSe (times, length);
}

void BimsyOverlay::RulesLink::playKingShowJingle (double offset, bool skipExtras)
{
    overlay.sound.cues().playKingShowJingle (offset, skipExtras);
}

void BimsyOverlay::RulesLink::goToStage (int stage, bool quickStart)
{
    // The rules change stage through the same overlay operation that tools call.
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
    // The rules only ever start a first run here, never a replay.
    overlay.startColourRestore (false);
}

void BimsyOverlay::RulesLink::updateColourRestore (float dt)
{
    overlay.updateColourRestore (dt);
}

void BimsyOverlay::RulesLink::stageSetUp (float spriteSaturation)
{
    // The cast frames are rebuilt at the stage's saturation before the story enters the stage.
    overlay.sprites.makeFadedCastFrames (spriteSaturation);
    overlay.story.enterStage();
}

void BimsyOverlay::RulesLink::phaseEntered (BimsyPhase, BimsyPhase entered)
{
    // The phase that was left is ignored. The remote offer hears of every phase change, and the
    // story hears only of entering the title.
    overlay.remoteOffer.phaseChanged();
    if (entered == BimsyPhase::title)
        overlay.story.enterTitle();
}

double BimsyOverlay::RulesLink::getHiResMs() const
{
    // Time comes from the environment's clock, so an isolated game runs on whatever clock it was
    // given.
    return overlay.env.clock->getHiResMs();
}

game::BonusTextLayout BimsyOverlay::RulesLink::getBonusTextLayout() const
{
    return overlay.getBonusTextDots();
}

std::string BimsyOverlay::RulesLink::getSuperKingText() const
{
    const auto text = overlay.getUiText (13);
    // An empty UI row 13 falls back to the English text.
    return text.isEmpty() ? std::string ("Super King POS!") : text.toStdString();
}

int BimsyOverlay::RulesLink::getKingTipStage() const
{
    return overlay.getKingTipStage();
}

bool BimsyOverlay::RulesLink::isRouletteStageAhead (int stage) const
{
    return overlay.isRouletteStageAhead (stage);
}

bool BimsyOverlay::RulesLink::isStoryReplayRunning() const
{
    const auto& scene = overlay.story.getScenePlay();
    const auto& restore = overlay.story.getColourRestore();
    // A story replay is either a scene played from the gallery or a colour restore running as a
    // replay.
    return (scene.active && scene.fromMemories) || (restore.active && restore.replay);
}

void BimsyOverlay::RulesLink::setEndingFinale (int stars)
{
    overlay.story.setEndingFinale (stars);
}

bool BimsyOverlay::RulesLink::isSuspended() const
{
    return overlay.suspended;
}

void BimsyOverlay::RulesLink::sendGameEvent (int code, float value)
{
    overlay.sendGameEvent (code, value);
}

bool BimsyOverlay::RulesLink::wantsRumble() const
{
    // Whether to rumble depends on the hook being set and on the suspension; gameEvents makes that
    // decision.
    return overlay.gameEvents.wantsRumble (overlay.onGameEvent, overlay.suspended);
}

void BimsyOverlay::RulesLink::sendRumbleStop()
{
    // Sends code 36 with value 0 straight to the hook, not through sendGameEvent.
    if (overlay.onGameEvent != nullptr)
        overlay.onGameEvent (36, 0.0f);
}

// The lessons are part of the rules; their events come back to them through here, so that a
// harness of the rules alone can watch them.
void BimsyOverlay::RulesLink::onLessonEvent (int code, int value)
{
    overlay.rules.lessonEvent (code, value);
}

bool BimsyOverlay::RulesLink::isPointOnLessonUi (float x, float y) const
{
    return overlay.isPointOnLessonUi (x, y);
}

bool BimsyOverlay::RulesLink::refusesKingGulp() const
{
    // The rules' own lesson check answers this.
    return overlay.rules.checkKingLessonCharge();
}

void BimsyOverlay::RulesLink::completeLessonStage()
{
    overlay.rules.completeLessonStage();
}

bool BimsyOverlay::RulesLink::saveRescueTallies (const game::ProgressRecords&)
{
    // The records passed in are not read here.
    return overlay.saveRescueTallies();
}

void BimsyOverlay::RulesLink::saveRecord (game::RecordFile file, const game::ProgressRecords&)
{
    // Each record file maps to one save. The high score is saved with false.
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

void BimsyOverlay::RulesLink::startTimeAttack()
{
    overlay.startTimeAttack();
}

void BimsyOverlay::RulesLink::finishTimeAttack (bool cleared)
{
    overlay.finishTimeAttack (cleared);
}

game::LessonBoard BimsyOverlay::RulesLink::getLessonBoard (int lesson) const
{
    // The lesson board is built from the lesson number alone, with no overlay state.
    return game::makeLessonBoard (lesson);
}

std::vector<std::string> BimsyOverlay::RulesLink::getCaptionLines (const std::string& sceneId, const std::string& key) const
{
    std::vector<std::string> lines;
    // Only the first scene whose id matches is read. Its caption for key is split into lines and
    // empty lines are dropped, so "a\n\nb" gives {"a", "b"}. An unknown scene or key gives an
    // empty list.
    for (const auto& scene : overlay.story.getScenes())
    {
        if (scene.id != juce::String (sceneId))
            continue;
        if (const auto it = scene.captions.find (juce::String (key)); it != scene.captions.end())
            for (const auto& line : juce::StringArray::fromLines (it->second))
                if (line.isNotEmpty())
                    lines.push_back (line.toStdString());
        break;
    }
    return lines;
}

//==============================================================================
void BimsyOverlay::sendGameEvent (int code, float value)
{
    // Every overlay event passes through gameEvents together with the suspension flag.
    gameEvents.send (onGameEvent, suspended, code, value);
}

void BimsyOverlay::handleTitleTouch (float x, float y)
{
    // Before phaseClock reaches 2.4 s, a press jumps the clock to 3.0 and does nothing else.
    if (rules.play().phaseClock < 2.4f)
    {
        rules.setPhaseClock (3.0f); // the first press only skips the title's entrance
        return;
    }
    if (isTitleTapBlocked())
        return;
    // With the map open, taps go to the share card when it shows and to the map otherwise.
    if (stageMap.state().open)
    {
        isShareCardShowing() ? handleShareCardTap (x, y) : handleMapTap (x, y);
        return;
    }
    if (handleTitleScreens (x, y))
        return;

    // With progress, the map button is x 90..230, y 290..324 and the start button is x 60..260, y
    // 254..288; these boxes do not overlap. A tap outside both does nothing. For example, (160,
    // 270) resumes at the first uncleared stage unless a pending ending starts first. Without
    // progress, any tap that gets this far starts the game.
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
    // The logo's pixel map is built from the clean logo sprite.
    titleLogo.build (sprites.logoClean());
}

bool BimsyOverlay::isLogoEffectActive() const
{
    return titleLogo.rules().isEffectActive (rules.progress());
}

juce::Image BimsyOverlay::pickTitleLogoImage()
{
    const auto& play = rules.play();
    // Which logo image shows depends on both clocks, whether the effect is active and the effect
    // mode.
    return titleLogo.pick (sprites, play.gameClock, play.phaseClock, isLogoEffectActive(), play.logoEffectMode);
}

juce::int64 BimsyOverlay::getCountUpScore() const
{
    const auto& play = rules.play();
    // Off the title the timer is -1, so the count-up score is worked out from the high score with
    // no running count.
    const float timer = play.phase == BimsyPhase::title ? play.titleCountUpTimer : -1.0f;
    return game::getCountUpScore (rules.progress().hiScore, timer);
}

float BimsyOverlay::getFriendScale() const
{
    // The friends' scale follows the number of rescue targets.
    return game::getFriendScale ((int) rules.play().rescueTargets.size());
}

} // namespace morva
