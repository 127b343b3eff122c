// Which scene is due before and after a stage, over a small script written for the test: the
// first story scene caught up, the roulette scene every ten stages, pool slots and the rule
// that repeats wait for stage 69, "Here again!" scenes never twice in a row, rescue
// milestones; the keys a played scene leaves; MEMORIES' order and row titles.

#include "RecordingSceneHost.h"

#include "game/core/CastNames.h"
#include "game/story/SceneSelection.h"

#include <gtest/gtest.h>

#include <set>

namespace morva::game::testing
{
namespace
{
// One section per scene id, with the keys the selection reads. The stages are set so each test
// meets one rule: 10 for the first story scene, 15 and every 10 after for the roulette, 31 for the
// rescue milestone, 33 to 60 for pool scenes, and 270 for a pool scene of the second lap.
const char* const fixtureScript = R"(
[story10]
stage=10
card=1
name=10面(Beginning)
page.hime=Hello
[roulette]
stage=15
every=10
roulette=1
page.hime=Spin!
done=Open!
[tip_a]
stage=2
when=before
type=b
demo=stack
name=Tip (Stacks)
[chara_kelp]
stage=3
chara=kelp
page.kelp=Hi
[chara_pidge]
stage=5
chara=pidge
page.pidge=Hi
[tip_b]
stage=3
when=before
type=b
demo=chain
[hint_x]
stage=12
name=(Hint) first
page.hime=hint
[milestone]
stage=31
rescue=500,1000,2000
minna=1
name=Note (Milestone)
page.hime=wow {N}
[pool_kelp]
stage=33
pool=1
chara=kelp
name=Rumour (Kelp's)
page.kelp=..
[lore40]
stage=40
pool=1
name=Legend (Long Ago)
page.hime=long ago
[pool_pidge]
stage=45
pool=1
chara=pidge
page.pidge=..
[again_kelp]
stage=60
pool=1
chara=kelp
page.kelp=again
[again_pidge]
stage=60
pool=1
chara=pidge
page.pidge=again
[ending]
page.hime=The end
[color256]
page.hime=Colours
[lap2_pool]
stage=270
pool=1
page.hime=lap two
)";

// Holds the state pickSceneForStage reads and markSceneSeen writes. The Random is seeded with 42,
// so each run draws the same scenes.
class SceneSelection : public ::testing::Test
{
protected:
    // Parsed afresh for each test. Some tests replace it with a script of their own.
    std::vector<StoryScene> scenes = readFixture (fixtureScript);
    juce::StringArray seen;
    // The id of the last pool scene played, as markSceneSeen leaves it and as the repeat rules
    // read it.
    juce::String lastPool;
    SelectionFacts facts;
    juce::Random random { 42 };

    int pick (int stage, bool before = false)
    {
        // Returns a scene index, or a negative number when no scene is due.
        return pickSceneForStage (scenes, seen, lastPool, facts, stage, before, random);
    }
    juce::String pickId (int stage, bool before = false)
    {
        const int i = pick (stage, before);
        return i < 0 ? juce::String ("-") : scenes[(size_t) i].id;
    }
    // Adds raw keys, so tests can also mark slots such as "pool@36" directly.
    void see (std::initializer_list<const char*> keys)
    {
        for (auto* k : keys)
            seen.add (k);
    }
    /** Everything of the first stretch of the story seen: the pool is what is left. */
    void seeFirstStretch() { see ({ "story10", "tip_a", "tip_b", "chara_kelp", "chara_pidge", "hint_x" }); }

    /** Marks a scene played at a stage, as the scene player would. */
    void play (const char* id, int stage, std::int64_t friends = 0)
    {
        // An active play state that is not a replay. markSceneSeen writes into seen and lastPool
        // through the pair passed in. The friends total decides which rescue thresholds are
        // recorded.
        ScenePlayState s;
        s.active = true;
        s.sceneIndex = indexOfScene (scenes, id);
        s.sceneStage = stage;
        s.friendsTotal = friends;
        markSceneSeen (scenes, s, { seen, lastPool });
    }
};

TEST_F (SceneSelection, TheFirstStorySceneIsCaughtUpAfterAnyStageOfTheFirstLapUntilSeen)
{
    // At stage 9 the stage-3 introduction is due first.
    EXPECT_EQ (pickId (9), "chara_kelp") << "before stage 10 the intros are caught up";
    EXPECT_EQ (pickId (10), "story10");
    EXPECT_EQ (pickId (14), "story10") << "a player who skipped ahead still gets it first";
    // The first story scene is only ever offered after a stage, never before one.
    EXPECT_EQ (pickId (10, true), "-") << "never before a stage";
    // By stage 300 the first lap is over, so it is no longer caught up.
    EXPECT_NE (pickId (300), "story10");
    see ({ "story10" });
    EXPECT_NE (pickId (14), "story10");
}

TEST_F (SceneSelection, TheRouletteSceneFallsEveryTenStagesFromFifteenWhileItHasAStageToOpen)
{
    seeFirstStretch();
    // The roulette is offered only while facts.rouletteHasStage is set.
    facts.rouletteHasStage = true;
    EXPECT_EQ (pickId (25), "roulette");
    play ("roulette", 25);
    // The roulette leaves a key with its stage, so it can come again at 35, 45 and so on.
    EXPECT_TRUE (seen.contains ("roulette@25"));
    EXPECT_FALSE (seen.contains ("pool@25")) << "a stage with a fixed scene has no pool slot";
    EXPECT_EQ (pickId (25), "-") << "once per stage";
    EXPECT_EQ (pickId (35), "roulette");
    // The roulette falls on 15 + 10k, so 25 and 35 are its stages and 20 is not.
    EXPECT_EQ (pickId (20), "-") << "20 is not 15 + 10 k, and no pool scene has come yet";

    facts.rouletteHasStage = false;
    // With nothing to open, the roulette is skipped and the stage stays empty.
    EXPECT_EQ (pickId (35), "-") << "nothing to open: skipped, and stage 35 is no pool stage";
    EXPECT_FALSE (isPoolStage (scenes, 35));
}

TEST_F (SceneSelection, PoolStagesAreThoseNoFixedAfterSceneFallsOnSeenOrNot)
{
    seeFirstStretch();
    struct Case
    {
        int stage;
        bool pool;
    };
    // Stages 3, 10, 12 and 15 hold fixed scenes of the script, and 245 is the roulette's 15 + 10 x
    // 23. Stage 0 is never a pool stage.
    for (auto c : { Case { 1, true }, Case { 3, false }, Case { 10, false }, Case { 12, false }, Case { 15, false },
                    Case { 16, true }, Case { 245, false }, Case { 256, false }, Case { 257, true }, Case { 511, true },
                    Case { 512, false }, Case { 0, false } })
        EXPECT_EQ (isPoolStage (scenes, c.stage), c.pool) << "stage " << c.stage;
    // A rescue milestone does not take a stage away from the pool, so stage 31 is still a pool
    // stage.
    EXPECT_TRUE (isPoolStage (scenes, 31)) << "a rescue milestone is no fixed scene";
}

TEST_F (SceneSelection, SkippedTipsAndIntroductionsAreCaughtUpOnPoolStagesSmallestStageFirst)
{
    see ({ "story10" });
    // Caught up in order of stage: chara_kelp at 3, chara_pidge at 5, then hint_x at 12.
    EXPECT_EQ (pickId (34), "chara_kelp");
    see ({ "chara_kelp" });
    EXPECT_EQ (pickId (34), "chara_pidge");
    see ({ "chara_pidge" });
    EXPECT_EQ (pickId (34), "hint_x");
    // "pool@36" marks stage 36's slot as already used.
    see ({ "hint_x", "pool@36" });
    EXPECT_EQ (pickId (36), "-") << "the stage's slot is used";
}

TEST_F (SceneSelection, SeenPoolScenesComeBackOnlyFromStage69AndNeverTheLastOneAgain)
{
    seeFirstStretch();
    see ({ "pool_kelp", "lore40", "pool_pidge" });
    // At stage 50 every pool scene that has come is seen, so nothing repeats before 69.
    EXPECT_EQ (pickId (50), "-") << "every pool scene that has come is seen: no repeat before 69";

    see ({ "again_kelp", "again_pidge" });
    lastPool = "pool_kelp";
    std::set<juce::String> picked;
    // Sixty draws at stage 70: none may be the last pool scene, each must be a pool scene, and the
    // set of picks shows the draw varies.
    for (int i = 0; i < 60; ++i)
    {
        const auto id = pickId (70);
        ASSERT_NE (id, "pool_kelp");
        ASSERT_TRUE (scenes[(size_t) indexOfScene (scenes, id.toRawUTF8())].pool) << id;
        picked.insert (id);
    }
    EXPECT_GE (picked.size(), 3u) << "the repeat is drawn at random";
}

TEST_F (SceneSelection, TheOnlyIntroducedPoolSceneComesBackEvenWhenItWasTheLastOne)
{
    scenes = readFixture (R"(
[story10]
stage=10
[pool_kelp]
stage=33
pool=1
chara=kelp
[pool_pidge]
stage=45
pool=1
chara=pidge
[chara_pidge]
stage=100
chara=pidge
)");
    // chara_kelp introduces pool_kelp. pool_pidge waits for chara_pidge, which comes at stage 100
    // and has not been seen.
    see ({ "story10", "chara_kelp", "pool_kelp" });
    lastPool = "pool_kelp";
    // Stage 60 is before 69, so the seen pool_kelp cannot repeat yet.
    EXPECT_EQ (pickId (60), "-");
    EXPECT_EQ (pickId (70), "pool_kelp") << "both lists empty: the first introduced pool scene";
}

TEST_F (SceneSelection, AfterAHereAgainSceneAnotherKindOfSceneFollowsWheneverOneIsThere)
{
    seeFirstStretch();
    see ({ "pool_kelp", "pool_pidge", "again_kelp" });
    lastPool = "again_kelp";
    // With lastPool an again_ scene, the unseen lore40 is chosen every time ahead of the unseen
    // again_pidge.
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ (pickId (70), "lore40") << "the unseen again_pidge waits";

    see ({ "lore40" });
    for (int i = 0; i < 40; ++i)
        ASSERT_FALSE (pickId (70).startsWith ("again_")) << "seen scenes too come before a second again_";

    // A script with only again_ pool scenes, where no other kind is left to come between them.
    scenes = readFixture ("[story10]\nstage=10\n[again_a]\nstage=60\npool=1\n[again_b]\nstage=60\npool=1\n");
    EXPECT_TRUE (pickId (70).startsWith ("again_")) << "with only again_ scenes left, one follows another";
}

TEST_F (SceneSelection, ARescueMilestoneShowsOnceForEveryThresholdsPassedTogether)
{
    seeFirstStretch();
    // 1500 friends passes the 500 and 1000 thresholds but not 2000.
    facts.friendsSaved = 1500;
    // The milestone's stage is 31, so stage 30 is too early.
    EXPECT_EQ (pickId (30), "-") << "its stage has not come";
    EXPECT_EQ (pickId (32), "milestone");
    // One play records every threshold already passed, plus the stage's pool slot, since the
    // milestone uses that slot.
    play ("milestone", 32, 1500);
    EXPECT_TRUE (seen.contains ("milestone#500"));
    EXPECT_TRUE (seen.contains ("milestone#1000"));
    EXPECT_FALSE (seen.contains ("milestone#2000"));
    EXPECT_TRUE (seen.contains ("pool@32"));
    EXPECT_NE (pickId (34), "milestone");

    facts.friendsSaved = 2500;
    // Passing 2000 brings it back, for the one threshold left.
    EXPECT_EQ (pickId (34), "milestone");
    // Stage 35 is a roulette stage (15 + 10 x 2), so it is not a pool stage.
    EXPECT_EQ (pickId (35), "-") << "a milestone waits for a pool stage";

    // facts.timeAttack stops every scene.
    facts.timeAttack = true;
    EXPECT_EQ (pickId (34), "-") << "no scene in a time attack";
}

TEST_F (SceneSelection, APoolSceneFromTheFirstLapComesBackInTheSecondButNotItsTipsAndLore)
{
    seeFirstStretch();
    see ({ "lap2_pool" });
    lastPool = "lap2_pool";
    std::set<juce::String> picked;
    // Eighty draws at stage 280, with lap2_pool as the last pool scene, so the draw is not barred
    // from repeating.
    for (int i = 0; i < 80; ++i)
        picked.insert (pickId (280));
    // lore40, a pool scene with no cast, never comes back in the second lap. The last pool scene
    // never comes back either.
    EXPECT_FALSE (picked.count ("lore40"));
    EXPECT_FALSE (picked.count ("lap2_pool"));
    EXPECT_TRUE (picked.count ("pool_kelp") && picked.count ("again_pidge")) << "seen or not, casts count as introduced";
}

TEST_F (SceneSelection, AReplayRecordsNothing)
{
    // A replay from MEMORIES is marked with fromMemories, and markSceneSeen must then leave both
    // lists untouched.
    ScenePlayState s;
    s.active = true;
    s.fromMemories = true;
    s.sceneIndex = indexOfScene (scenes, "lore40");
    s.sceneStage = 40;
    markSceneSeen (scenes, s, { seen, lastPool });
    EXPECT_TRUE (seen.isEmpty());
    EXPECT_TRUE (lastPool.isEmpty());

    play ("lore40", 40);
    // A normal play of a pool scene records its id and its stage's slot, and becomes lastPool.
    EXPECT_EQ (seen, juce::StringArray ({ "lore40", "pool@40" }));
    EXPECT_EQ (lastPool, "lore40");
}

TEST_F (SceneSelection, EveryKeyAPlayedSceneLeavesIsOneTheSeenListHoldsAndNoOther)
{
    // The keys as play leaves them: a scene, a repeating one by its stage, a pool slot, rescue
    // thresholds; and the markers other parts of the game add.
    play ("story10", 10);
    play ("roulette", 25);
    play ("lore40", 40);
    play ("milestone", 32, 2500);
    play ("lap2_pool", 511);
    // Adds the markers that other parts of the game put in the same list.
    for (const auto* marker : seenMarkers::all)
        seen.add (marker);
    for (const auto* kind : { "story10", "roulette@25", "milestone#2000", "pool@32" })
        ASSERT_TRUE (seen.contains (kind)) << kind << " not in " << seen.joinIntoString (", ");
    // Each key that play or the markers left must be recognised as a seen key of this script.
    for (const auto& key : seen)
        EXPECT_TRUE (isSeenKeyOf (scenes, key)) << key;

    // What a flipped byte or a hand leaves: no scene of the story, or a number the game never
    // writes.
    for (const auto* key : { "story1O", "Story10", "story10 ", "", "roulette@0", "roulette@513", "roulette@07", "roulette@+5",
                             "roulette@", "pool@", "pool", "nosuch@25", "milestone#", "milestone#-500", "milestone#0500",
                             "nosuch#500", "@25", "#500", "map_page3" })
        EXPECT_FALSE (isSeenKeyOf (scenes, key)) << "\"" << key << "\"";
}

TEST_F (SceneSelection, MemoriesListSeenScenesByStageBeforeScenesFirstEndingsAt256)
{
    // The list mixes scene keys, two roulette stage keys, a pool slot and two scenes with no
    // stage.
    see ({ "ending", "chara_kelp", "roulette@25", "roulette@35", "tip_b", "color256", "story10", "lap2_pool", "pool@33" });
    std::vector<juce::String> ids;
    for (int i : getMemoryScenes (scenes, seen))
        ids.push_back (scenes[(size_t) i].id);
    // The order is by stage: tip_b, a before scene at 3, ahead of chara_kelp at 3, then story10 at
    // 10, and the roulette once at 15 for both of its keys. Scenes with no stage sort as 256,
    // ahead of lap2_pool at 270. "pool@33" adds no row.
    EXPECT_EQ (ids, (std::vector<juce::String> { "tip_b", "chara_kelp", "story10", "roulette", "ending", "color256",
                                                 "lap2_pool" }));
}

TEST_F (SceneSelection, MemoryTitlesReadTheCastsNameOrThePartOfANameTheRowShows)
{
    struct Case
    {
        const char* id;
        juce::String title;
    };
    // A name with a part in parentheses gives that part: "Note (Milestone)" gives "Milestone", and
    // "Tip (Stacks)" gives "Tip ". A name that starts with the parenthesis stays whole. Scenes
    // with a cast use the cast's display name.
    for (const auto& c : { Case { "story10", "Beginning" }, Case { "tip_a", "Tip " }, Case { "hint_x", "(Hint) first" },
                           Case { "milestone", "Milestone" }, Case { "lore40", "Long Ago" },
                           Case { "pool_kelp", juce::String::fromUTF8 (getCastDisplayName (7)) },
                           Case { "chara_pidge", juce::String::fromUTF8 (getCastDisplayName (1)) } })
        EXPECT_EQ (getMemoryTitle (findFixtureScene (scenes, c.id)), c.title) << c.id;
}

} // namespace
} // namespace morva::game::testing
