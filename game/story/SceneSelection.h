#pragma once

#include "StoryRecords.h"

#include <array>
#include <vector>

/*  Which scene of the story is due before or after a stage, the keys a played scene leaves
    in the seen list, and the scenes MEMORIES offers for replay. Plain functions over the
    scene list, the seen list and the few facts of the game they read.

    Seen keys: a scene's id; id + "@" + stage for a repeating scene (every= > 0);
    "pool@" + stage for a stage whose random slot was used; id + "#" + threshold for a rescue
    threshold that was shown. Other parts add the markers below.
*/

namespace morva::game
{

/** The seen list's markers that are no scene of the story. */
namespace seenMarkers
{
inline constexpr const char* mapRoulette = "map_roulette";       ///< the map's roulette was offered
inline constexpr const char* mapPage2 = "map_page2";             ///< the second map page was shown
inline constexpr const char* practiceOpened = "practice_opened"; ///< the PRACTICE list was opened
inline constexpr const char* ending2 = "ending2";                 ///< the second lap's ending was seen
inline constexpr std::array<const char*, 4> all { mapRoulette, mapPage2, practiceOpened, ending2 };
} // namespace seenMarkers

/** What the choice of a scene reads of the game. */
struct SelectionFacts
{
    bool timeAttack = false;
    bool lessonMode = false;
    bool pageEnding = false;          ///< a stage played from a map page whose ending was seen
    std::int64_t friendsSaved = 0;    ///< the total of the eight tallies
    bool rouletteHasStage = false;    ///< the map roulette could still open a stage
};

/** The seen list and the last pool scene, as one scene's play changes them. */
struct SeenRecords
{
    juce::StringArray& seen;
    juce::String& lastPoolScene;
};

juce::String getSceneSeenKey (const StoryScene& scene, int stage);
juce::String getRescueSeenKey (const StoryScene& scene, int threshold);
juce::String getPoolSeenKey (int stage);
/** Whether the seen list of a game with these scenes can hold the key: a marker, a scene's id,
    or one of the keys above made of a scene's id (or "pool") and a number as the game writes
    it (digits without a leading zero; a stage 1..512). Any scene of the list counts, whatever
    it repeats or counts, so a key that a script which changed since left behind still reads. */
bool isSeenKeyOf (const std::vector<StoryScene>& scenes, const juce::String& key);
/** Whether one of the scenes has this id. */
bool hasSceneWithId (const std::vector<StoryScene>& scenes, const juce::String& id);

/** 1 for stages up to 256, 2 beyond. */
int lapOfStage (int stage) noexcept;

/** The stage offers a random pool scene: 1..511 but not 256, and no fixed after-scene falls
    on it (whether seen or not). */
bool isPoolStage (const std::vector<StoryScene>& scenes, int stage);

/** Every cast member the scene names was introduced (its "chara_" scene seen); always true
    in the second lap. */
bool areCastsIntroduced (const StoryScene& scene, const juce::StringArray& seen, int stage);

/** The index of the scene due before (before) or after a stage, or -1. Only the random pool
    pick draws from `random`; nothing else changes. */
int pickSceneForStage (const std::vector<StoryScene>& scenes, const juce::StringArray& seen, const juce::String& lastPoolScene,
                       const SelectionFacts& facts, int stage, bool before, juce::Random& random);

/** Records a played scene (not a replay): its seen key, the stage's pool slot, the rescue
    thresholds the total shown has passed, the last pool scene. */
void markSceneSeen (const std::vector<StoryScene>& scenes, const ScenePlayState& play, SeenRecords records);

/** A scene MEMORIES lists once seen and replays: one placed on a stage, the ending and the
    colour-restore scene (not the lessons' captions). */
bool isMemoryScene (const StoryScene& scene);

/** The scenes MEMORIES lists: the seen ones, ordered by stage (the ending and the
    colour-restore scene as stage 256), a stage's before-scenes first. */
std::vector<int> getMemoryScenes (const std::vector<StoryScene>& scenes, const juce::StringArray& seen);

/** A MEMORIES row: a cast's introduction by the cast's name; otherwise the scene's name, or
    of a name written as "note (title)" the part the row should read. */
juce::String getMemoryTitle (const StoryScene& scene);

/** The ending a finished lap still owes: 1 when the last stage of the first lap holds a star
    and "ending" was not seen, else 2 for the second lap and "ending2", else 0. */
int getPendingEnding (std::int8_t lastStageOfLap1, std::int8_t lastStageOfLap2, const juce::StringArray& seen);

/** An introduction of one cast member: one known chara, no demo, no song, not lore, a rumour
    or a "Here again!" scene. */
bool isCastIntro (const StoryScene& scene);

} // namespace morva::game
