// The story's and the painters' operations as the game core calls them. In their first form
// they keep the game playable without a story: no scene is ever due, no show runs, texts are
// empty and the frame is the paper.

#include "BimsyOverlay.h"


namespace morva
{
using game::BimsyPhase;

void BimsyOverlay::loadScenes()
{
    story.loadScenes (language);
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
void BimsyOverlay::paintMenuScreens (juce::Graphics&) {}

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
    return 9;
}

bool BimsyOverlay::isStoryStarted() const
{
    return story.hasSeen ("story10");
}

void BimsyOverlay::addPopupText (const juce::String& text, float x, float y, juce::uint32 colour, float life)
{
    game::GameEffect e;
    e.kind = game::GameEffect::popupText;
    e.text = text.toStdString();
    e.x = x;
    e.y = y;
    e.life = life;
    e.colour = colour;
    rules.addEffect (std::move (e));
}

void BimsyOverlay::playCountUpSe() {}
void BimsyOverlay::playSuperKingSe() {}
void BimsyOverlay::playPageFlipSe() {}
void BimsyOverlay::playEndingChimeSe() {}

juce::String BimsyOverlay::getUiText (int) const
{
    return {};
}

void BimsyOverlay::drawRoundButton (juce::Graphics&, const ResultButton&, bool) {}
void BimsyOverlay::drawPixelText (juce::Graphics&, const juce::String&, int, int, juce::uint32, int) {}
int BimsyOverlay::getPixelTextWidth (const juce::String&, int) const { return 0; }
void BimsyOverlay::drawBubbleFrame (juce::Graphics&, int, int, int, int) {}

int BimsyOverlay::getCaptionWidth (const juce::StringArray& lines) const
{
    int widest = 0;
    for (const auto& line : lines)
        widest = std::max (widest, getPixelTextWidth (line, 2));
    const int width = std::max (32, widest + 8);
    return width + (width & 1);
}

juce::Rectangle<int> BimsyOverlay::getCaptionBounds (const SceneCaption& caption) const
{
    const int h = 40 * std::max (caption.lines.size(), 1);
    const int width = getCaptionWidth (caption.lines);
    const bool placed = caption.placement >= 1 && caption.placement <= 3;
    const int x = placed ? 52 : (320 - width) / 2;
    const int y = caption.placement == 1 ? 40 : caption.placement == 2 ? 456 - h : caption.placement == 3 ? 140 : 196;
    return { x, y, width, h + 10 };
}

} // namespace morva
