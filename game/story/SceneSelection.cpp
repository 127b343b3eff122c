/*
 * Decides which scene of the story plays before or after a stage, and records what a played scene
 * leaves in the seen list. pickSceneForStage walks the scenes in script order for the first story
 * scene, a due rescue milestone or a due fixed scene. Failing those, and only after a stage that
 * is a pool stage with its pool slot unused, it takes a skipped tip or introduction and then a
 * random pool scene. markSceneSeen writes the same keys the due checks read back, so both sides
 * must build keys with the same helpers. The MEMORIES helpers list and title seen scenes from
 * those keys.
 */
#include "SceneSelection.h"

#include "SceneCast.h"
#include "core/CastNames.h"

#include <algorithm>
#include <limits>

namespace morva::game
{
namespace
{
// Stages per lap: 1..256 are the first lap and 257..512 the second. isPoolStage excludes 256 and
// anything above 511.
constexpr int lapLength = 256;

bool sameLap (int a, int b) noexcept
{
    return lapOfStage (a) == lapOfStage (b);
}

bool hasRescue (const StoryScene& s) noexcept
{
    return ! s.rescue.empty();
}

/** A fixed after-scene that may fall on stages (seen or not). */
bool isFixedAfterScene (const StoryScene& s) noexcept
{
    // Pool scenes and before-scenes are never fixed after-scenes. A rescue scene counts only when
    // typeB is set, so plain rescue milestones never block a stage's pool slot.
    return ! s.pool && ! s.whenBefore && (! hasRescue (s) || s.typeB);
}

bool fallsOn (const StoryScene& s, int stage) noexcept
{
    // Example: stage 10 with every 5 falls on 10, 15, 20 and so on. With every at 0 or less, a
    // scene falls on its own stage only.
    return stage == s.stage || (s.every > 0 && stage > s.stage && (stage - s.stage) % s.every == 0);
}

bool isStoryStarted (const juce::StringArray& seen)
{
    return seen.contains ("story10");
}

bool isMilestoneDue (const std::vector<StoryScene>& scenes, const StoryScene& s, const juce::StringArray& seen,
                     const SelectionFacts& facts, int stage)
{
    // Due only once story10 was seen, on a pool stage at or after the scene's own, while some
    // threshold at or below the saved total lacks its id#h key. Example: rescue {10, 30} with 12
    // saved is due until id#10 is seen.
    if (! isStoryStarted (seen) || s.stage <= 0 || stage < s.stage || ! isPoolStage (scenes, stage))
        return false;
    return std::any_of (s.rescue.begin(), s.rescue.end(), [&] (int h)
                        { return h <= facts.friendsSaved && ! seen.contains (getRescueSeenKey (s, h)); });
}

bool isFixedSceneDue (const StoryScene& s, const juce::StringArray& seen, const SelectionFacts& facts, int stage, bool before)
{
    // A repeating scene is checked against this stage's id@stage key, so each repeat is seen
    // separately. A scene never carries over into the other lap.
    if (s.pool || s.whenBefore != before || s.stage <= 0 || stage < s.stage || ! sameLap (stage, s.stage)
        || ! fallsOn (s, stage) || seen.contains (getSceneSeenKey (s, stage)))
        return false;
    if (! s.roulette || s.isDemo())
        return true;
    // The roulette is offered only while it has a stage left to open.
    return isStoryStarted (seen) && facts.rouletteHasStage && stage <= lapLength;
}

/** A tip or an introduction the player went past without seeing it. */
int findSkippedScene (const std::vector<StoryScene>& scenes, const juce::StringArray& seen, int stage)
{
    // Among the candidates this keeps the one with the lowest stage, so the earliest skipped scene
    // comes first. hint_ranking is the only one taken across laps.
    int found = -1;
    for (int i = 0; i < (int) scenes.size(); ++i)
    {
        const auto& s = scenes[(size_t) i];
        const int kind = s.getWindowKind();
        if (isFixedAfterScene (s) && s.every <= 0 && s.stage > 0 && s.stage < stage && ! seen.contains (s.id)
            && (sameLap (s.stage, stage) || s.id == "hint_ranking") && (kind == 2 || kind == 3)
            && (found < 0 || s.stage < scenes[(size_t) found].stage))
            found = i;
    }
    return found;
}

int pickRandom (const std::vector<int>& list, juce::Random& random)
{
    return list[(size_t) random.nextInt ((int) list.size())];
}

std::vector<int> withoutAgainScenes (const std::vector<StoryScene>& scenes, std::vector<int> list)
{
    list.erase (std::remove_if (list.begin(), list.end(), [&] (int i) { return scenes[(size_t) i].id.startsWith ("again_"); }),
                list.end());
    return list;
}

int pickPoolScene (const std::vector<StoryScene>& scenes, const juce::StringArray& seen, const juce::String& lastPool,
                   int stage, juce::Random& random)
{
    // The pool opens at the lowest stage of any pool scene in this lap. Before that stage no pool
    // scene is picked.
    int firstPoolStage = -1;
    for (const auto& s : scenes)
        if (s.pool && s.stage > 0 && sameLap (s.stage, stage) && (firstPoolStage < 0 || s.stage < firstPoolStage))
            firstPoolStage = s.stage;
    if (firstPoolStage < 0 || stage < firstPoolStage)
        return -1;

    // fresh holds this lap's unseen pool scenes. repeat holds seen ones other than the last pool
    // scene, and in the second lap also the first lap's pool scenes, so the same scene does not
    // play twice in a row.
    std::vector<int> fresh, repeat;
    for (int i = 0; i < (int) scenes.size(); ++i)
    {
        const auto& s = scenes[(size_t) i];
        // Scenes placed beyond this stage, or naming a cast member not yet introduced, are never
        // offered.
        if (! s.pool || s.stage <= 0 || s.stage > stage || ! areCastsIntroduced (s, seen, stage))
            continue;
        if (sameLap (s.stage, stage))
        {
            if (! seen.contains (s.id))
                fresh.push_back (i);
            else if (s.id != lastPool)
                repeat.push_back (i);
        }
        else if (stage > lapLength && s.getWindowKind() != 2 && ! isLoreSceneId (s.id) && s.id != lastPool)
        {
            // The first lap's pool comes back in the second lap, without its tips and lore.
            repeat.push_back (i);
        }
    }

    // Seen pool scenes come back only from stage 69 on.
    if (fresh.empty() && stage <= 68)
        return -1;

    // Two "Here again!" scenes never follow each other while anything else is there.
    if (lastPool.startsWith ("again_"))
    {
        const auto otherFresh = withoutAgainScenes (scenes, fresh);
        const auto otherRepeat = withoutAgainScenes (scenes, repeat);
        if (! otherFresh.empty())
            return pickRandom (otherFresh, random);
        if (! otherRepeat.empty())
            return pickRandom (otherRepeat, random);
    }
    if (! fresh.empty())
        return pickRandom (fresh, random);
    if (! repeat.empty())
        return pickRandom (repeat, random);

    // Past stage 68 with both lists empty, the only candidate left can be the last pool scene
    // itself. The first eligible pool scene of this lap is then returned, even if it just played.
    for (int i = 0; i < (int) scenes.size(); ++i)
    {
        const auto& s = scenes[(size_t) i];
        if (s.pool && s.stage > 0 && s.stage <= stage && sameLap (s.stage, stage) && areCastsIntroduced (s, seen, stage))
            return i;
    }
    return -1;
}
} // namespace

juce::String getSceneSeenKey (const StoryScene& scene, int stage)
{
    // Example: id tip with every 0 gives tip; with every 5 at stage 15 it gives tip@15.
    return scene.every <= 0 ? scene.id : scene.id + "@" + juce::String (stage);
}

juce::String getRescueSeenKey (const StoryScene& scene, int threshold)
{
    return scene.id + "#" + juce::String (threshold);
}

juce::String getPoolSeenKey (int stage)
{
    return "pool@" + juce::String (stage);
}

bool hasSceneWithId (const std::vector<StoryScene>& scenes, const juce::String& id)
{
    return std::any_of (scenes.begin(), scenes.end(), [&id] (const StoryScene& s) { return s.id == id; });
}

bool isSeenKeyOf (const std::vector<StoryScene>& scenes, const juce::String& key)
{
    // Markers must match exactly. Otherwise the number after '@' must be a stage up to 512, and
    // the number after '#' any positive int. Examples: x@007, x@0 and pool#3 are all rejected.
    if (std::any_of (seenMarkers::all.begin(), seenMarkers::all.end(), [&key] (const char* m) { return key == m; }))
        return true;
    // A number as juce::String (int) writes one: no sign, no leading zero, within int.
    const auto isNumber = [] (const juce::String& text, int highest)
    {
        // Nine digits at most keep getIntValue within int before the comparison with highest.
        return text.isNotEmpty() && text.length() <= 9 && text.containsOnly ("0123456789") && text[0] != '0'
               && text.getIntValue() <= highest;
    };
    if (const int at = key.indexOfChar ('@'); at >= 0)
    {
        const auto head = key.substring (0, at);
        return (head == "pool" || hasSceneWithId (scenes, head)) && isNumber (key.substring (at + 1), 2 * lapLength);
    }
    if (const int hash = key.indexOfChar ('#'); hash >= 0)
        return hasSceneWithId (scenes, key.substring (0, hash)) && isNumber (key.substring (hash + 1), std::numeric_limits<int>::max());
    return hasSceneWithId (scenes, key);
}

int lapOfStage (int stage) noexcept
{
    return stage <= lapLength ? 1 : 2;
}

bool isPoolStage (const std::vector<StoryScene>& scenes, int stage)
{
    // Example: 256 and 512 are never pool stages. 257 is one unless a fixed after-scene of the
    // second lap falls on it.
    if (stage < 1 || stage > 2 * lapLength - 1 || stage == lapLength)
        return false;
    return std::none_of (scenes.begin(), scenes.end(), [stage] (const StoryScene& s)
                         { return isFixedAfterScene (s) && s.stage > 0 && sameLap (s.stage, stage) && s.stage <= stage
                                   && fallsOn (s, stage); });
}

bool areCastsIntroduced (const StoryScene& scene, const juce::StringArray& seen, int stage)
{
    // All casts count as introduced in the second lap, so the chara_ check limits first-lap stages
    // only.
    if (stage > lapLength)
        return true;
    for (const auto& name : scene.getCharaList())
        if (! seen.contains ("chara_" + name))
            return false;
    return true;
}

int pickSceneForStage (const std::vector<StoryScene>& scenes, const juce::StringArray& seen, const juce::String& lastPool,
                       const SelectionFacts& facts, int stage, bool before, juce::Random& random)
{
    if (facts.timeAttack || facts.lessonMode || facts.pageEnding)
        return -1;

    // The first due scene in script order wins, so script order decides between several due
    // scenes.
    for (int i = 0; i < (int) scenes.size(); ++i)
    {
        const auto& s = scenes[(size_t) i];
        // The first story scene follows any stage from its own on until it is seen.
        if (! before && s.id == "story10" && s.stage > 0 && stage >= s.stage && stage <= lapLength && ! isStoryStarted (seen))
            return i;
        // Non-typeB rescue after-scenes are only ever milestones here. Pool ones are left to the
        // pool pick. typeB and before rescue scenes fall through to the fixed-scene check.
        if (hasRescue (s) && ! s.whenBefore && (s.pool || ! s.typeB))
        {
            if (! s.pool && ! before && isMilestoneDue (scenes, s, seen, facts, stage))
                return i;
            continue;
        }
        if (isFixedSceneDue (s, seen, facts, stage, before))
            return i;
    }

    // The slot is used at most once per stage, because markSceneSeen writes pool@stage after any
    // after-scene played on a pool stage.
    if (before || ! isPoolStage (scenes, stage) || seen.contains (getPoolSeenKey (stage)))
        return -1;
    if (const int skipped = findSkippedScene (scenes, seen, stage); skipped >= 0)
        return skipped;
    return pickPoolScene (scenes, seen, lastPool, stage, random);
}

void markSceneSeen (const std::vector<StoryScene>& scenes, const ScenePlayState& play, SeenRecords records)
{
    // Replays from MEMORIES and out-of-range indices change nothing.
    if (play.fromMemories || play.sceneIndex < 0 || play.sceneIndex >= (int) scenes.size())
        return;
    const auto& scene = scenes[(size_t) play.sceneIndex];
    records.seen.addIfNotAlreadyThere (getSceneSeenKey (scene, play.sceneStage));
    // Any after-scene on a pool stage uses up the slot, not only a pool scene, so a milestone
    // there also ends that stage's pool pick.
    if (! scene.whenBefore && isPoolStage (scenes, play.sceneStage))
        records.seen.addIfNotAlreadyThere (getPoolSeenKey (play.sceneStage));

    // One milestone settles every threshold its total has passed.
    if (scene.minna || (hasRescue (scene) && ! scene.whenBefore && ! scene.pool && ! scene.typeB))
        for (const auto& other : scenes)
            for (int h : other.rescue)
                if (h <= play.friendsTotal)
                    records.seen.addIfNotAlreadyThere (getRescueSeenKey (other, h));

    // Read by the next pool pick, both to avoid repeating this scene and to keep two again_ scenes
    // apart.
    if (scene.pool)
        records.lastPoolScene = scene.id;
}

bool isMemoryScene (const StoryScene& scene)
{
    // Of the scenes without a stage, only the ending and color256 appear in MEMORIES.
    return scene.stage > 0 || scene.id == "ending" || scene.id == "color256";
}

std::vector<int> getMemoryScenes (const std::vector<StoryScene>& scenes, const juce::StringArray& seen)
{
    std::vector<int> list;
    for (int i = 0; i < (int) scenes.size(); ++i)
    {
        const auto& s = scenes[(size_t) i];
        if (! isMemoryScene (s))
            continue;
        // A repeating scene is listed once when any of its id@stage keys is seen.
        bool listed = seen.contains (s.id);
        if (! listed && s.every >= 1)
            for (const auto& key : seen)
                listed = listed || key.startsWith (s.id + "@");
        if (listed)
            list.push_back (i);
    }
    // The ending and color256 sort as stage 256. stable_sort keeps script order among equal keys,
    // with before-scenes ahead of after-scenes on the same stage.
    auto key = [&] (int i)
    {
        const auto& s = scenes[(size_t) i];
        return s.id == "ending" || s.id == "color256" ? lapLength : s.stage;
    };
    std::stable_sort (list.begin(), list.end(), [&] (int a, int b)
                      {
                          if (key (a) != key (b))
                              return key (a) < key (b);
                          return scenes[(size_t) a].whenBefore && ! scenes[(size_t) b].whenBefore;
                      });
    return list;
}

bool isCastIntro (const StoryScene& s)
{
    return s.chara.isNotEmpty() && ! s.isDemo() && s.getCharaList().size() == 1 && ! s.hasSong() && ! isLoreSceneId (s.id)
        && ! s.id.startsWith ("again_");
}

juce::String getMemoryTitle (const StoryScene& scene)
{
    // When getSceneMainCast finds no cast, a cast introduction falls through to the name rules
    // below.
    if (isCastIntro (scene))
        if (const int kind = getSceneMainCast (scene); kind >= 0)
            return juce::String::fromUTF8 (castDisplayNames[(size_t) kind]);

    const auto t = scene.name.isNotEmpty() ? scene.name : scene.id;
    const int open = t.indexOfChar ('(');
    const int close = t.lastIndexOfChar (')');
    // With no '(', a '(' at position 0, or no ')' after it, the whole name is the title.
    if (open <= 0 || close <= open)
        return t;
    const auto before = t.substring (0, open);
    // The bracketed part is the title when the text before it holds character 0x9762, or for pool
    // scenes and rescue milestones. Otherwise the text before the bracket is. Example: a pool
    // scene named note (Title) reads Title.
    const bool titleInside = before.containsChar ((juce::juce_wchar) 0x9762) || scene.pool
                          || (hasRescue (scene) && ! scene.whenBefore && ! scene.typeB);
    return titleInside ? t.substring (open + 1, close) : before;
}

int getPendingEnding (std::int8_t lastStageOfLap1, std::int8_t lastStageOfLap2, const juce::StringArray& seen)
{
    // The first lap's ending is owed first. The second is reported only once the first was seen or
    // is not owed.
    if (lastStageOfLap1 > 0 && ! seen.contains ("ending"))
        return 1;
    if (lastStageOfLap2 > 0 && ! seen.contains (seenMarkers::ending2))
        return 2;
    return 0;
}

} // namespace morva::game
