#include "GameStory.h"

#include "SceneScript.h"

#include <algorithm>

namespace morva::game
{

GameStory::GameStory (std::int64_t seed) : random (seed)
{
}

void GameStory::setScriptText (juce::String text)
{
    scriptText = std::move (text);
}

void GameStory::loadBaseScenes()
{
    scenes = parseSceneScript (scriptText);
}

void GameStory::mergeTranslation (const juce::String& translationText)
{
    mergeSceneTexts (scenes, parseSceneScript (translationText));
}

bool GameStory::restScenePlayIfLost()
{
    if (scenePlay.sceneIndex < (int) scenes.size())
        return false;
    scenePlay = {};
    return true;
}

void GameStory::restoreProgress (juce::StringArray seen, std::vector<int> unlocked, juce::String lastPooled)
{
    seenScenes = std::move (seen);
    unlockedStages = std::move (unlocked);
    lastPooledScene = std::move (lastPooled);
}

bool GameStory::markSeen (const juce::String& key)
{
    return seenScenes.addIfNotAlreadyThere (key);
}

int GameStory::findSceneStage (const juce::String& id) const
{
    for (const auto& scene : scenes)
        if (scene.id == id && scene.stage > 0)
            return scene.stage;
    return 0;
}

bool GameStory::isUnlockedByRoulette (int stage) const noexcept
{
    return std::find (unlockedStages.begin(), unlockedStages.end(), stage) != unlockedStages.end();
}

int GameStory::pickSceneForStage (int /*stage*/, bool /*before*/) const
{
    return -1;
}

void GameStory::stopAllScenes()
{
    scenePlay = {};
    endingIntro = {};
    endingScene = {};
}

void GameStory::enterTitle()
{
    endingScene.active = false;
    endingPending = false;
    enterStage();
}

void GameStory::enterStage()
{
    colourRestore = {};
    colourRestoreImage = {};
    colourRestoreIndex = -1;
}

} // namespace morva::game
