#pragma once

#include "SceneHost.h"
#include "StoryRecords.h"

#include <vector>

namespace morva::game
{

/** What ending a scene does next (ScenePlayState::afterAction). */
enum SceneAfterAction : int
{
    afterNothing = 0,          ///< a MEMORIES replay
    afterTitle = 1,            ///< the best score written, the title (its opening skipped)
    afterNextSceneOrStage = 2, ///< the next scene due after the stage, else the next stage
    afterEnterStage = 3,       ///< the stage the scene was shown before
    afterNextSceneOrResults = 4,
    afterTitleAndMap = 5
};

/** What the player asks its owner to do once its call has returned: ending the scene or
    playing a stage resets the player, so it never happens inside it. */
struct SceneRequest
{
    enum class Kind
    {
        none,
        endScene,
        playStageFromPopup ///< the stage popup's play button over a roulette scene's done pages
    };

    Kind kind = Kind::none;
    int stageIndex = -1;
};

/** The page shows in full and waits: no song sung on it now, no delay left, every character
    shown and the window scrolled. */
bool isScenePageComplete (const ScenePlayState& state) noexcept;

/** Plays one story scene at a time: its entrance (walk-in, gathering, name card or the
    heroine's card), its pages typed or sung into the dialogue window, the ask page's answer
    buttons, its closing and the friends card, and a roulette scene's spin and done pages.

    It owns the scene-play state, which the painters read; the page layout (ScenePage.h) works
    on that state for it, and the cast (SceneCast.h) and the song (SceneSong.h) within it
    change through their own methods. It keeps a demo
    scene's record for the demo's timeline (DemoTimeline.h), the one part that changes it. Everything it
    needs of the world comes through a SceneHost; the end of a scene and a stage played from
    the popup come back as a SceneRequest. Message thread. */
class ScenePlayer
{
public:
    const ScenePlayState& state() const noexcept { return s; }
    /** The demo scene's record, which only its timeline changes ("no demo" outside one). */
    const DemoState& demoState() const noexcept { return demo; }

    /** The game language, 0 ja .. 4 es: it sets the typing speed and how songs show text. */
    void setLanguage (int languageIndex) noexcept { language = languageIndex; }

    /** Starts a scene. `stage` is the stage a before-scene belongs to (a scene shown after a
        stage belongs to currentStage). */
    SceneRequest start (const StoryScene& scene, int sceneIndex, int afterAction, int stage, int currentStage,
                        bool fromMemories, std::int64_t friendsTotal, SceneHost& host);

    /** One frame; nothing while no scene is active. */
    SceneRequest update (const StoryScene* scene, float dt, SceneHost& host);
    /** A touch-down while the scene is active, in logical screen coordinates. */
    SceneRequest tap (const StoryScene* scene, float x, float y, SceneHost& host);
    /** A bottom button of the map released on the done pages over it: 5 the friends card, 6 back
        to the title, 2 on to the next stage; the scene closes for the last two. */
    void pressDonePageButton (int button, SceneHost& host);
    /** Closes the scene: its window goes, the beat stops and the after-action follows. */
    void beginExit (SceneHost& host);
    /** No scene: the state back to its defaults. */
    void reset()
    {
        s = {};
        demo = {};
    }

    /** Seconds of song time now; negative before the song begins. */
    float getSceneSeconds (double hiResMs) const noexcept { return s.song.getSongSeconds (hiResMs); }
    /** The song's time is kept while the pause menu shows, and taken up again when it closes
        (no time passes for the song). */
    void holdSong (double hiResMs) noexcept { s.song.holdSong (hiResMs); }
    void resumeSong (double hiResMs) noexcept { s.song.resumeSong (hiResMs); }

    /** The page shows in full and is waiting. */
    bool isPageComplete() const noexcept;

private:
    void setStep (int step) noexcept;
    void beginPage (const StoryScene& scene, SceneHost& host);
    void startRoulette (SceneHost& host);
    void startBeatWhenDue (const StoryScene& scene, SceneHost& host);
    void quietenChip (SceneHost& host, bool feverToo);
    bool isNameCardScene() const noexcept;

    SceneRequest runStep (const StoryScene& scene, float dt, SceneHost& host);
    float entranceLength() const noexcept;
    float settleLength (const StoryScene& scene) const noexcept;
    SceneRequest finishAnswer (const StoryScene& scene, SceneHost& host);
    SceneRequest closeScene (const StoryScene& scene, SceneHost& host);
    void takeOverFromRoulette (const StoryScene& scene, SceneHost& host);

    SceneRequest updatePage (const StoryScene& scene, float dt, SceneHost& host);
    void followSong (const StoryScene& scene, SceneHost& host);
    void typePage (float dt, SceneHost& host);
    SceneRequest readCompletePage (const StoryScene& scene, float dt, SceneHost& host);

    void skipEntrance (const StoryScene& scene, SceneHost& host);
    void tapAnswerButton (const StoryScene& scene, int x, int y, SceneHost& host);
    SceneRequest tapPage (const StoryScene& scene, float x, float y, SceneHost& host);
    SceneRequest tapStagePopup (int x, int y, SceneHost& host);
    bool tapOverMap (int x, int y, SceneHost& host);
    bool isOverMap (const StoryScene& scene) const noexcept;
    bool hasValidRouletteStage (SceneHost& host) const;
    void openStagePopup (SceneHost& host);
    void completePage() noexcept;

    ScenePlayState s;
    DemoState demo;
    int language = 1;
};

} // namespace morva::game
