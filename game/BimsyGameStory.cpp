// The story's operations as the game core calls them, read from the stored scripts (the map
// and its roulette are BimsyGameMap.cpp, the shows BimsyGameShows.cpp, the scene player
// BimsyGameScenes.cpp).

#include "BimsyGame.h"

#include "core/ProgressRules.h"
#include "paint/RoundButton.h"
#include "paint/TitleScreen.h"
#include "share/Screenshot.h"
#include "story/StoredScripts.h"

namespace morva
{
using game::BimsyPhase;

void BimsyGame::loadScenes()
{
    story.loadBaseScenes();
    if (language != game::japanese)
        loadLocalizedScenes();

    // A reload that loses the playing scene stops it and its music.
    if (story.restScenePlayIfLost())
        sound.chip().clearQueuedEvents();
}

void BimsyGame::loadLocalizedScenes()
{
    if (const auto text = game::readStoredText (game::storedScriptName (language)))
        story.mergeTranslation (*text);
}

bool BimsyGame::saveScreenshot (const juce::Image& image, bool reveal)
{
    return game::saveGameScreenshot (image, { env.picturesFolder, env.localTime, env.revealFile }, reveal);
}

bool BimsyGame::hasProgress() const
{
    return isStoryStarted() || game::hasFirstLapStar (rules.progress());
}

int BimsyGame::getShownStageNumber() const
{
    return game::getShownStageNumber (rules.play());
}


int BimsyGame::getFirstUnclearedStage() const
{
    return game::getFirstUnclearedStage (rules.progress(), isEndingReached());
}

int BimsyGame::getTitleStartButtonY() const
{
    return game::getTitleStartButtonY (hasProgress());
}

int BimsyGame::getKingTipStage() const
{
    const int stage = story.findSceneStage ("tip_king");
    return stage > 0 ? stage : 9;
}

bool BimsyGame::isStoryStarted() const
{
    return story.hasSeen ("story10");
}

} // namespace morva
