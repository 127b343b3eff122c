#pragma once

#include "ColourRestoreShow.h"
#include "EndingCelebration.h"
#include "EndingScene.h"
#include "ScenePlayer.h"
#include "SceneSelection.h"
#include "StoryRecords.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace morva::game
{

/** The story: the scene list read from the script, the scenes already seen, the stages the
    roulette opened, and the state of the scene player and the shows. The overlay
    asks it what to play and feeds it frames and taps; painters read its records.

    The scene player (ScenePlayer) plays one scene at a time; the choice of a scene and its
    seen keys are SceneSelection's. The ending celebration (EndingCelebration) and the
    colour-restore show (ColourRestoreShow) and the ending scene (EndingScene) run their own
    timelines. The map and its roulette are parts of their own (map/). */
class GameStory
{
public:
    explicit GameStory (std::int64_t seed);

    /** The base script, as stored. */
    void setScriptText (juce::String text);
    const juce::String& getScriptText() const noexcept { return scriptText; }

    /** Replaces the scene list with the scenes of the base script. */
    void loadBaseScenes();
    /** Lays the texts of a translated script over the scene list. */
    void mergeTranslation (const juce::String& translationText);
    /** Puts the scene player at rest when its scene is no longer in the list; true when it
        did (the caller then silences the scene's music). No scene playing is left alone. */
    bool restScenePlayIfLost();
    const std::vector<StoryScene>& getScenes() const noexcept { return scenes; }

    const juce::StringArray& getSeenScenes() const noexcept { return seenScenes; }
    /** The story's saved progress: the scenes seen, the stages the roulette opened and the last
        scene of the random pool. */
    void restoreProgress (juce::StringArray seen, std::vector<int> unlocked, juce::String lastPooled);
    const juce::String& getLastPooledScene() const noexcept { return lastPooledScene; }
    /** Marks a scene (or a marker such as "practice_opened") seen; true when it was new. */
    bool markSeen (const juce::String& key);
    /** The stage of the first scene of that id placed on a stage, or 0. */
    int findSceneStage (const juce::String& id) const;
    bool hasSeen (const juce::String& key) const { return seenScenes.contains (key); }
    const std::vector<int>& getUnlockedStages() const noexcept { return unlockedStages; }
    bool isUnlockedByRoulette (int stage) const noexcept;
    /** A stage (number) the roulette opened; true when it was not opened before. */
    bool unlockStage (int stage);

    /** Index of the scene due before (true) or after (false) a stage, or -1; a random pick of
        the pool draws from the scene generator. */
    int pickSceneForStage (int stage, bool before, const SelectionFacts& facts);
    bool isPoolStage (int stage) const { return game::isPoolStage (scenes, stage); }
    /** The playing scene's seen keys go into the seen list (a replay adds none). */
    void markSceneSeen();
    std::vector<int> getMemoryScenes() const { return game::getMemoryScenes (scenes, seenScenes); }
    /** The scene at an index, or null. */
    const StoryScene* findScene (int index) const noexcept;

    //==============================================================================
    // The scene player.

    const ScenePlayState& getScenePlay() const noexcept { return player.state(); }
    const DemoState& getSceneDemo() const noexcept { return player.demoState(); }
    const ScenePlayer& getScenePlayer() const noexcept { return player; }
    void setLanguage (int language) noexcept { player.setLanguage (language); }
    SceneRequest startScene (int index, int afterAction, int stage, int currentStage, bool fromMemories,
                             std::int64_t friendsTotal, SceneHost& host);
    SceneRequest updateScene (float dt, SceneHost& host);
    SceneRequest tapScene (float x, float y, SceneHost& host);
    void beginSceneExit (SceneHost& host) { player.beginExit (host); }
    SceneRequest pressDonePageButton (int button, SceneHost& host)
    {
        player.pressDonePageButton (button, host);
        return {};
    }
    /** No scene playing. */
    void resetScene() { player.reset(); }
    void holdSceneSong (double hiResMs) { player.holdSong (hiResMs); }
    void resumeSceneSong (double hiResMs) { player.resumeSong (hiResMs); }
    const EndingIntroState& getEndingIntro() const noexcept { return celebration.state(); }
    const ColourRestoreState& getColourRestore() const noexcept { return colourRestore.state(); }
    const EndingSceneState& getEndingScene() const noexcept { return endingScene.state(); }
    const EndingScene& getEndingScenePlayer() const noexcept { return endingScene; }
    bool isEndingPending() const noexcept { return endingPending; }
    /** The medals a lap's last stage held before the clear that reached its ending: the
        celebration's finale. The start of a pending ending and the map's play set it to 0. */
    void setEndingFinale (int stars) noexcept { endingFinale = stars; }
    int getEndingFinale() const noexcept { return endingFinale; }

    //==============================================================================
    // The shows.

    void startEndingCelebration (int variant, bool fromMemories, int lastStageMedals, ShowHost& host)
    {
        celebration.start (variant, fromMemories, lastStageMedals, host);
    }
    CelebrationStep updateEndingCelebration (float dt, const StagePicture& picture, ShowHost& host)
    {
        return celebration.update (dt, picture, host);
    }
    bool isEndingCloseTap (float x, float y) const noexcept { return celebration.isCloseTap (x, y); }
    void stopEndingCelebration() { celebration.stop(); }

    void startColourRestore (bool replay, const std::vector<Piece>& pieces, ShowHost& host)
    {
        colourRestore.start (replay, scenes, pieces, host);
    }
    ColourRestoreStep updateColourRestore (float dt, int language, ShowHost& host)
    {
        return colourRestore.update (dt, scenes, language, host);
    }
    void tapColourRestore (float x, float y, ShowHost& host) { colourRestore.tap (x, y, scenes, host); }
    bool setColourRestorePage (int page) { return colourRestore.setPage (page, scenes); }
    /** Once per show: true when "color256" is to be marked seen now (never for a replay). */
    bool takeColourRestoreSeenMark() noexcept { return colourRestore.takeSeenMark(); }
    void stopColourRestore() { colourRestore.stop(); }

    void startEndingScene (bool fromMemories, int variant, EndingSceneHost& host)
    {
        endingScene.start (fromMemories, variant, scenes, host);
    }
    void updateEndingScene (float dt, EndingSceneHost& host) { endingScene.update (dt, scenes, host); }
    /** The step of an ending-scene frame held to the scene song. */
    float followEndingSong (float dt, const SceneSongReading& song) { return endingScene.followSong (dt, song); }
    EndingTap tapEndingScene (float x, float y, EndingSceneHost& host) { return endingScene.tap (x, y, scenes, host); }
    void markEndingSceneSeen (EndingSceneHost& host) { endingScene.markSeen (host); }
    void stopEndingScene() { endingScene.stop(); }

    /** Every scene and show stopped, as a return to the title leaves them. */
    void stopAllScenes();
    /** The title resets: no ending pending, no colour-restore show. */
    void enterTitle();
    /** A stage is set up: no colour-restore show. */
    void enterStage();

    /** Whether the stage entered after the running scene skips its intro's lead-in. */
    void setQuickStartAfterScene (bool quick) noexcept { quickStartAfterScene = quick; }
    bool getQuickStartAfterScene() const noexcept { return quickStartAfterScene; }

    juce::Random& sceneRandom() noexcept { return random; }

private:
    juce::String scriptText;
    std::vector<StoryScene> scenes;
    juce::StringArray seenScenes;
    std::vector<int> unlockedStages;
    juce::String lastPooledScene;
    ScenePlayer player;
    EndingCelebration celebration;
    ColourRestoreShow colourRestore;
    EndingScene endingScene;
    bool endingPending = false;
    int endingFinale = 0;
    bool quickStartAfterScene = false;
    juce::Random random;
};

} // namespace morva::game
