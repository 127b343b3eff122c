// The story's operations as the game core calls them: the scenes are read from the stored
// scripts; choosing and playing them come later, so no scene is ever due and no show runs.

#include "BimsyOverlay.h"

#include "paint/RoundButton.h"
#include "story/StoredScripts.h"

namespace morva
{
using game::BimsyPhase;

void BimsyOverlay::loadScenes()
{
    story.loadBaseScenes();
    if (language != game::japanese)
        loadLocalizedScenes();

    // A reload that loses the playing scene stops it and its music.
    if (story.restScenePlayIfLost())
        sound.chip().clearQueuedEvents();
}

void BimsyOverlay::loadLocalizedScenes()
{
    if (const auto text = game::readStoredText (game::storedScriptName (language)))
        story.mergeTranslation (*text);
}

bool BimsyOverlay::isShareCardShowing() const { return false; }
void BimsyOverlay::paintShareCard (juce::Graphics&, juce::Rectangle<float>) {}
bool BimsyOverlay::canShowShareCard() const { return false; }
void BimsyOverlay::closeShareCard() {}
void BimsyOverlay::openShareCard() {}

juce::Image BimsyOverlay::renderShareCardImage()
{
    return juce::Image (juce::Image::ARGB, 320, 480, true, juce::SoftwareImageType());
}

bool BimsyOverlay::saveScreenshot (const juce::Image&, bool)
{
    return false;
}

juce::String& BimsyOverlay::getScreenshotFolder()
{
    static juce::String folder;
    return folder;
}

void BimsyOverlay::queueSceneSong (float, float) {}
float BimsyOverlay::getSceneSeconds() const { return 0.0f; }

void BimsyOverlay::openMap()
{
    story.openMap();
}

bool BimsyOverlay::hasProgress() const
{
    const auto& scenes = story.getScenes();
    return (! scenes.empty() && story.hasSeen (scenes.front().id)) || rules.hasFirstLapStar();
}

bool BimsyOverlay::isRouletteStageAhead (int stage) const
{
    return stage >= 2 && stage <= game::ProgressRecords::stagesPerLap && story.isUnlockedByRoulette (stage)
        && stage > rules.getFirstUnclearedStage (false);
}

int BimsyOverlay::getShownStageNumber() const
{
    return rules.getShownStageNumber();
}

bool BimsyOverlay::goToStage (int stage, bool quickStart)
{
    if (rules.play().timeAttack)
    {
        rules.seedForTimeAttackStage (stage);
        rules.enterStage (stage, quickStart);
        return false;
    }

    if (! isRouletteStageAhead (stage) && ! rules.play().replayFromMap)
    {
        rules.setResumeStage (stage);
        saveStoryProgress();
    }

    if (const int scene = pickSceneForStage (stage, true); scene >= 0)
    {
        story.setQuickStartAfterScene (quickStart);
        startScene (scene, 3, stage, false, false, false);
        return true;
    }

    rules.enterStage (stage, quickStart);
    return false;
}

bool BimsyOverlay::updateScene (float) { return false; }
void BimsyOverlay::updateRoulette (float) {}
bool BimsyOverlay::updateEndingIntro (float) { return false; }
bool BimsyOverlay::updateEndingScene (float) { return false; }
void BimsyOverlay::updateColourRestore (float) {}
void BimsyOverlay::startColourRestore (bool) {}
bool BimsyOverlay::setColourRestorePage (int) { return false; }
void BimsyOverlay::updateSuperBonusShow (float, float) {}

void BimsyOverlay::handleSceneTap (float, float) {}
void BimsyOverlay::handleEndingTap (float, float) {}
void BimsyOverlay::handleMapTap (float, float) {}
void BimsyOverlay::handleMemoriesTap (float, float) {}
void BimsyOverlay::handleShareCardTap (float, float) {}

bool BimsyOverlay::startPendingEnding() { return false; }
void BimsyOverlay::startEnding (int, bool) {}
void BimsyOverlay::startScene (int, int, int, bool, bool, bool) {}

int BimsyOverlay::pickSceneForStage (int stage, bool before) const
{
    return story.pickSceneForStage (stage, before);
}

void BimsyOverlay::beginSceneExit() {}
void BimsyOverlay::playStageFromMap (int, int) {}
int BimsyOverlay::getNextStageOnMapPage() const { return -1; }

int BimsyOverlay::getFirstUnclearedStage() const
{
    return rules.getFirstUnclearedStage (isEndingReached());
}

bool BimsyOverlay::hasMemories() const
{
    std::vector<int> scenes;
    return ! getMemoryScenes (scenes).empty();
}

std::vector<int>& BimsyOverlay::getMemoryScenes (std::vector<int>& out) const
{
    out.clear();
    return out;
}

int BimsyOverlay::getTitleStartButtonY() const
{
    return hasProgress() ? 328 : 300;
}

int BimsyOverlay::getKingTipStage() const
{
    const int stage = story.findSceneStage ("tip_king");
    return stage > 0 ? stage : 9;
}

bool BimsyOverlay::isStoryStarted() const
{
    return story.hasSeen ("story10");
}

void BimsyOverlay::playPageFlipSe() {}
void BimsyOverlay::playEndingChimeSe() {}


} // namespace morva
