/*
 * Holds the story's data: the script text, the parsed scenes, and the saved progress made of seen
 * keys, roulette-opened stages and the last pooled scene. It also owns the scene player and the
 * three shows, and forwards frames and taps to them with the current scene list. The scenes must
 * be loaded before a translation is merged over them, and before any scene is started or picked by
 * index.
 */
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
    // Any index below the list size returns false here, negative ones included. Only an index that
    // a shorter reloaded list no longer reaches resets the player.
    if (player.state().sceneIndex < (int) scenes.size())
        return false;
    player.reset();
    return true;
}

void GameStory::restoreProgress (juce::StringArray seen, std::vector<int> unlocked, juce::String lastPooled)
{
    // Each of the three is replaced whole, not merged with what was already there.
    seenScenes = std::move (seen);
    unlockedStages = std::move (unlocked);
    lastPooledScene = std::move (lastPooled);
}

bool GameStory::markSeen (const juce::String& key)
{
    // A key that is already in the list is not added again, and the call returns false.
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

bool GameStory::unlockStage (int stage)
{
    // A stage that was already opened is refused, so the list stays free of duplicates.
    if (isUnlockedByRoulette (stage))
        return false;
    unlockedStages.push_back (stage);
    return true;
}

int GameStory::pickSceneForStage (int stage, bool before, const SelectionFacts& facts)
{
    // Picks from the pool draw on the generator seeded by the constructor, so the same seed and
    // the same calls give the same picks.
    return game::pickSceneForStage (scenes, seenScenes, lastPooledScene, facts, stage, before, random);
}

void GameStory::markSceneSeen()
{
    game::markSceneSeen (scenes, player.state(), { seenScenes, lastPooledScene });
}

const StoryScene* GameStory::findScene (int index) const noexcept
{
    return index >= 0 && index < (int) scenes.size() ? &scenes[(size_t) index] : nullptr;
}

SceneRequest GameStory::startScene (int index, int afterAction, int stage, int currentStage, bool fromMemories,
                                    std::int64_t friendsTotal, SceneHost& host)
{
    const auto* scene = findScene (index);
    // With a bad index the player is left untouched, and an empty request comes back.
    if (scene == nullptr)
        return {};
    return player.start (*scene, index, afterAction, stage, currentStage, fromMemories, friendsTotal, host);
}

SceneRequest GameStory::updateScene (float dt, SceneHost& host)
{
    // The lookup may give null when the index is out of range. The player is still called with it.
    return player.update (findScene (player.state().sceneIndex), dt, host);
}

SceneRequest GameStory::tapScene (float x, float y, SceneHost& host)
{
    return player.tap (findScene (player.state().sceneIndex), x, y, host);
}

void GameStory::stopAllScenes()
{
    player.reset();
    celebration.stop();
    endingScene.stop();
}

void GameStory::enterTitle()
{
    endingScene.stop();
    endingPending = false;
    // enterStage also stops the colour-restore show, so the title clears it along with the ending.
    enterStage();
}

void GameStory::enterStage()
{
    colourRestore.stop();
}

} // namespace morva::game
