// The game's files read and written for real in a temporary folder: what each file gives for
// what it may hold, what is written back byte for byte, two games saving into one folder, a
// reader racing a writer, a folder that cannot be written, and damaged files: what the game
// takes from them, what it writes after them and the copies it keeps of them.

#include "game/BimsyOverlayViews.h"
#include "game/files/GameDataFolder.h"
#include "game/files/DamagedCopies.h"
#include "game/files/GameSaveFiles.h"
#include "game/story/SceneScript.h"
#include "game/story/SceneSelection.h"
#include "game/story/StoredScripts.h"
#include "PreferenceFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>
#include <optional>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using morva::game::GameSaveFiles;
using namespace morva::game::savefile;

namespace
{
// 26 digits, more than a 64-bit number holds. The best score reads it as INT64_MAX.
constexpr const char* past64Bits = "99999999999999999999999999";

/** The names of the story that the plug-in's game loads, as its game tells them. */
StoryNames namesOfTheStoredStory()
{
    // Parsed once for the process and shared by every call. The script is empty if the stored text
    // cannot be read.
    static const auto scenes = morva::game::parseSceneScript (
        morva::game::readStoredText (morva::game::storedScriptName (0)).value_or (juce::String()));
    // The first predicate answers whether a key is a seen key of the stored story, the second
    // whether a scene id exists. The story loader drops seen and last entries that fail them, as
    // the story cases show.
    return { [] (const juce::String& key) { return morva::game::isSeenKeyOf (scenes, key); },
             [] (const juce::String& id) { return morva::game::hasSceneWithId (scenes, id); } };
}

// Each test gets a folder of its own. SetUp makes it; TearDown clears the game's folder override,
// gives back the write rights a test may have taken, and deletes the folder.
class SaveFiles : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override
    {
        morva::setGameDataFolderOverride ({});
        ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
        folder.deleteRecursively();
    }

    /** Writes a file's bytes exactly, or removes it for nullptr. */
    void put (const char* name, const char* content) const
    {
        // Deleted first, so that nullptr leaves the file missing.
        const auto f = folder.getChildFile (name);
        f.deleteFile();
        if (content != nullptr && *content == 0)
            f.create(); // an empty file, which replaceWithData would delete
        else if (content != nullptr)
            f.replaceWithData (content, std::strlen (content));
    }
    juce::String bytes (const char* name) const { return folder.getChildFile (name).loadFileAsString(); }

    /** Another game of this build on the folder. */
    GameSaveFiles files() const { return GameSaveFiles (folder, true, namesOfTheStoredStory()); }

    /** Whether a save over the file set it aside first, as it does a damaged one; the copies
        are cleared before and after. */
    template <typename Save>
    bool setAsideBySaving (const char* name, Save&& save) const
    {
        // The copies folder is emptied before the save, so copy 1 exists only if this one save
        // made it. It is emptied again after, so the next case starts without copies.
        const auto copies = folder.getChildFile (morva::game::DamagedCopies::folderName);
        copies.deleteRecursively();
        // The save must succeed whether or not it set the file aside.
        EXPECT_TRUE (save (files())) << name;
        const bool setAside = morva::game::DamagedCopies (folder).getCopy (name, 1).existsAsFile();
        copies.deleteRecursively();
        return setAside;
    }

    /** The plug-in's own game on this folder (it writes), without its timer. */
    std::unique_ptr<morva::BimsyOverlay> pluginGame() const
    {
        // Set before the game is made, so the game reads and writes this folder from its first
        // load.
        morva::setGameDataFolderOverride (folder);
        auto game = std::make_unique<morva::BimsyOverlay>();
        // Stopped at once, so no timer callback runs while the test checks the files.
        game->stopTimer();
        return game;
    }

    // A unique, unused name. SetUp makes the folder there.
    const juce::File folder = juce::File::createTempFile ("bimsy_files");
};

// head padded with '0' up to length characters, then tail. stars ("31", 256, "M") is 3, 1, 254
// zeros and M: 257 bytes, a lap's 256 places and its mark.
juce::String stars (const char* head, int length, const char* tail = "")
{
    juce::String s (head);
    while (s.length() < length)
        s << "0";
    return s + tail;
}
} // namespace

// loadHiScore takes the first line that holds a whole number and nothing else. Any other content
// gives 0.
TEST_F (SaveFiles, BestScore)
{
    // maxFileBytes + 10 digits. Reading stops at the bound, and the number cut there is not taken.
    const std::string pastTheBound ((size_t) GameSaveFiles::maxFileBytes + 10, '7');
    struct Case { const char* what; const char* content; std::int64_t expected; };
    const Case cases[] {
        { "missing", nullptr, 0 },
        { "digits past the bound: a number cut there is none", pastTheBound.c_str(), 0 },
        { "empty", "", 0 },
        { "garbage", "lots", 0 },
        { "a line end after it", "123456789012\r\n", 123456789012 },
        { "a blank before it, which the game never writes", " 123456789012", 0 },
        { "a blank after it: 12345 may have been 123450", "12345 ", 0 },
        { "a number with more after it is none: 77x9 may have been 7789", "77x9", 0 },
        { "the first line that is a number", "lots\r\n88\r\n99", 88 },
        { "past 64 bits: the largest", past64Bits, INT64_MAX },
        { "negative: none", "-5", 0 },
    };
    for (const auto& c : cases)
    {
        put (GameSaveFiles::hiScoreFileName, c.content);
        EXPECT_EQ (files().loadHiScore(), c.expected) << c.what;
    }

    // Past 32 bits, written as it is, without a line end.
    put (GameSaveFiles::hiScoreFileName, nullptr);
    ASSERT_TRUE (files().saveHiScore (5000000000));
    EXPECT_EQ (bytes (GameSaveFiles::hiScoreFileName), "5000000000");
    // A lower score from another game never takes the better one back.
    ASSERT_TRUE (files().saveHiScore (12));
    EXPECT_EQ (bytes (GameSaveFiles::hiScoreFileName), "5000000000");
}

TEST_F (SaveFiles, Volume)
{
    struct Case { const char* what; const char* content; int music, effects; };
    // In the repeated-key case, "bgm 6 2" and "se 3 0 0" are skipped. That makes "se 12 0" and
    // "bgm 9 1" the first valid lines, so they stand, and "bgm 4 1" is ignored.
    const Case cases[] {
        { "missing", nullptr, 10, 10 },
        { "empty", "", 10, 10 },
        { "CR LF", "bgm 6 1\r\nse 12 0\r\n", 6, 12 },
        { "LF", "bgm 6 1\nse 12 0\n", 6, 12 },
        { "0 is 1, 99 is 15", "bgm 0\nse 99\n", 1, 15 },
        { "past 64 bits, both ways", "bgm -99999999999999999999999\nse 99999999999999999999999\n", 1, 15 },
        { "keys in capitals and unknown keys are skipped", "BGM 3\nvolume 4\nse 5\n", 10, 5 },
        { "a line without its level", "bgm\nse 2\n", 10, 2 },
        { "a level with more after it", "bgm 6x\nse 2\n", 10, 2 },
        { "a last line cut short: se 1 may have been se 12", "bgm 6 1\r\nse 1", 6, 10 },
        { "a flag other than 0 or 1 and a field too many are skipped; a key repeated, the first stands",
          "bgm 6 2\nse 3 0 0\nse 12 0\nbgm 9 1\nbgm 4 1\n", 9, 12 },
        { "blanks the game never writes", "bgm 6 \nse  12\n se 3\nbgm\t9\n", 10, 10 },
        { "garbage", "\xff\xfe nonsense", 10, 10 },
    };
    for (const auto& c : cases)
    {
        put (GameSaveFiles::volumeFileName, c.content);
        const auto levels = files().loadVolume();
        EXPECT_EQ (levels.music, c.music) << c.what;
        EXPECT_EQ (levels.effects, c.effects) << c.what;
    }

    // The second and fourth arguments become the flags after each level.
    ASSERT_TRUE (files().saveVolume (10, true, 12, false));
    EXPECT_EQ (bytes (GameSaveFiles::volumeFileName), "bgm 10 1\r\nse 12 0\r\n");

    // The switches are never read back: every new game starts silent at the saved levels.
    put (GameSaveFiles::volumeFileName, "bgm 4 0\r\nse 7 0\r\n");
    // The plug-in's game takes the levels, but starts with music and effects off whatever the
    // flags say.
    auto game = pluginGame();
    EXPECT_FALSE (game->getSound().isMusicOn() || game->getSound().areEffectsOn());
    EXPECT_EQ (game->getSound().getMusicLevel(), 4);
    EXPECT_EQ (game->getSound().getEffectsLevel(), 7);
}

// A lap's file is 256 digit places followed by 'M'. form tells which shape was found; damaged says
// whether the next save set the file aside first.
TEST_F (SaveFiles, Stars)
{
    // damaged: something was skipped, so the file is set aside before it is written over.
    struct Case { const char* what; juce::String content; StarsForm form; int first, second, last; bool damaged; };
    // In the old scale each place is one higher, so "32...3" reads 2, 1 and 2. In "7a ", place 0
    // '7' and place 1 'a' both give 0, while place 255 still reads 2.
    const Case cases[] {
        { "missing", {}, StarsForm::missing, 0, 0, 0, false },
        { "with its mark", stars ("31", 256, "M") + "", StarsForm::current, 3, 1, 0, false },
        { "256 digits, no mark: the old scale", stars ("32", 255, "3"), StarsForm::legacy, 2, 1, 2, true },
        { "cut short: read as it stands", stars ("32", 100), StarsForm::other, 3, 2, 0, true },
        { "a letter in the mark's place", stars ("32", 256, "X"), StarsForm::other, 3, 2, 0, true },
        { "7 and a letter are no count: none, and the places after them are read", stars ("7a ", 255, "2M"), StarsForm::current, 0, 0, 2, true },
        { "CR LF after the mark", stars ("2", 256, "M\r\n"), StarsForm::current, 2, 0, 0, false },
        { "LF after the mark", stars ("2", 256, "M\n"), StarsForm::current, 2, 0, 0, false },
        { "a blank after the mark, which the game never writes", stars ("2", 256, "M "), StarsForm::current, 2, 0, 0, true },
        { "a byte lost before the mark: no place is its stage's, none taken", stars ("32", 254, "1M"), StarsForm::shifted, 0, 0, 0, true },
        { "a byte added before the mark: none taken", stars ("32", 256, "1M"), StarsForm::shifted, 0, 0, 0, true },
    };
    for (const auto& c : cases)
    {
        // An empty content means no file at all.
        put (GameSaveFiles::starsFileName, c.content.isEmpty() ? nullptr : c.content.toRawUTF8());
        const auto read = files().loadStars (1);
        EXPECT_EQ (read.form, c.form) << c.what;
        EXPECT_EQ (read.stars[0], c.first) << c.what;
        EXPECT_EQ (read.stars[1], c.second) << c.what;
        EXPECT_EQ (read.stars[255], c.last) << c.what;
        // Saving back what was read tells whether the save kept a copy first.
        EXPECT_EQ (setAsideBySaving (GameSaveFiles::starsFileName, [&] (const GameSaveFiles& f) { return f.saveStars (1, read.stars); }), c.damaged)
            << c.what;
    }
    // The second lap's file is never taken for the old scale.
    put (GameSaveFiles::stars2FileName, stars ("3", 256).toRawUTF8());
    EXPECT_EQ (files().loadStars (2).stars[0], 3);

    // Saving merges place by place with the file and keeps the larger value. The 3 on disk beats 1
    // at stage 1, which gives 3, 2, 3, 0, then zeros up to the mark: 257 bytes.
    ASSERT_TRUE (files().saveStars (2, LapStars { 1, 2, 3 }));
    const auto written = bytes (GameSaveFiles::stars2FileName);
    EXPECT_EQ (written.length(), 257);
    EXPECT_TRUE (written.startsWith ("3230") && written.endsWith ("0M")) << "merged with the 3 already saved";
}

// Old-scale places lose one star: 3, 3, 2 become 2, 2, 1. A single star on a stage before the King
// tip at stage 9 is raised to 2, so place 2 ends at 2 while place 9 keeps 1.
TEST_F (SaveFiles, StarsFromTheOldScaleAreMigratedOnceAndOthersLeftAlone)
{
    // "tip_king" is at stage 9 in the stored story: stages 1..8 with one star get two.
    put (GameSaveFiles::starsFileName, stars ("3320000001", 256).toRawUTF8());
    {
        auto game = pluginGame();
        const auto& s = game->getProgress().stageStars;
        EXPECT_EQ (s[0], 2);
        EXPECT_EQ (s[2], 2) << "2 was 1 in the old scale, then raised below the King tip";
        EXPECT_EQ (s[9], 1) << "stage 10 keeps its one star";
    }
    const auto migrated = bytes (GameSaveFiles::starsFileName);
    EXPECT_EQ (migrated, stars ("2220000001", 256, "M")) << "rewritten at once in the new form";
    // The old file is kept as copy 1 before the rewrite.
    EXPECT_EQ (morva::game::DamagedCopies (folder).getCopy (GameSaveFiles::starsFileName, 1).loadFileAsString(), stars ("3320000001", 256))
        << "kept first: a current file cut just before its mark looks the same";
    {
        auto again = pluginGame(); // the second load migrates nothing more
        EXPECT_EQ (again->getProgress().stageStars[0], 2);
    }
    // Unchanged bytes: a file already in the current form is not rewritten on load.
    EXPECT_EQ (bytes (GameSaveFiles::starsFileName), migrated);

    // A cut or edited file keeps its stars and is not written over.
    const auto cut = stars ("3331", 40);
    put (GameSaveFiles::starsFileName, cut.toRawUTF8());
    {
        auto game = pluginGame();
        EXPECT_EQ (game->getProgress().stageStars[0], 3);
        EXPECT_EQ (game->getProgress().stageStars[3], 2) << "raised in the game only";
    }
    EXPECT_EQ (bytes (GameSaveFiles::starsFileName), cut);
}

// The lines are 'seen id', 'unlock n', 'last id' and 'run n', and a skipped line marks the file
// damaged. Scenes the stored story lacks are dropped. Unlocks must be 1..256 with no leading zero
// or sign. run is clamped to 512, and a negative run is skipped.
TEST_F (SaveFiles, StoryProgress)
{
    // damaged: a line was skipped, so the file is set aside before it is written over.
    struct Case { const char* what; const char* content; StoryProgress expected; bool damaged; };
    const Case cases[] {
        { "missing", nullptr, {}, false },
        { "every line", "seen story10\r\nunlock 241\r\nlast uwasa_hikari\r\nrun 17\r\n", { { "story10" }, { 241 }, "uwasa_hikari", 17 }, false },
        { "the seen list's markers and keys", "seen map_page2\nseen roulette@70\nseen minna_mile#1000\nseen pool@12\n",
          { { "map_page2", "roulette@70", "minna_mile#1000", "pool@12" }, {}, "", 0 }, false },
        { "scenes the story does not hold: none", "seen story1O\nseen tip_stack@0\nseen pool@012\nseen mossa#5\nlast lore3O\n",
          { {}, {}, "", 0 }, true },
        { "a last line repeated: the first stands", "last lore30\nlast lore60\n", { {}, {}, "lore30", 0 }, true },
        { "a run line repeated: the first stands", "run 5\nrun 9\n", { {}, {}, "", 5 }, true },
        { "unlocks outside 1..256", "unlock 0\nunlock 300\nunlock 5\n", { {}, { 5 }, "", 0 }, true },
        { "an unlock repeated", "unlock 5\nunlock 5\n", { {}, { 5 }, "", 0 }, true },
        { "an unlock with a leading zero: 05 may be 25 with a bit flipped", "unlock 05\n", {}, true },
        { "a run with a sign the game does not write", "run +5\n", {}, true },
        { "run clamped", "run 900\n", { {}, {}, "", 512 }, false },
        { "run past 64 bits", "run 99999999999999999999999\n", { {}, {}, "", 512 }, false },
        { "run below zero, which the game does not write", "run -99999999999999999999999\n", { {}, {}, "", 0 }, true },
        { "a scene seen twice", "seen story10\r\nseen story10\r\n", { { "story10" }, {}, "", 0 }, true },
        { "blanks around a line, which the game never writes", "  seen story10  \r\n", {}, true },
        { "a blank after an unlock: unlock 3 may have been unlock 30", "unlock 3 \r\nunlock 5\r\n", { {}, { 5 }, "", 0 }, true },
        { "two blanks after a key", "seen  story10\n", {}, true },
        { "keys the game does not write", "seenx\nSEEN lore30\n", {}, true },
        { "a last line cut short: seen tip_s may have been seen tip_stack", "seen story10\r\nseen tip_s", { { "story10" }, {}, "", 0 }, true },
    };
    for (const auto& c : cases)
    {
        put (GameSaveFiles::storyFileName, c.content);
        const auto loaded = files().loadStoryProgress();
        EXPECT_EQ (loaded, c.expected) << c.what;
        EXPECT_EQ (setAsideBySaving (GameSaveFiles::storyFileName, [&] (const GameSaveFiles& f) { return f.saveStoryProgress (loaded); }), c.damaged)
            << c.what;
    }

    // The older story file only marked the first scene; nothing is written for it.
    put (GameSaveFiles::storyFileName, nullptr);
    put (GameSaveFiles::legacyStoryFileName, "1");
    EXPECT_EQ (files().loadStoryProgress().seen, juce::StringArray { "story10" });
    {
        auto game = pluginGame();
        EXPECT_TRUE (game->getStory().hasSeen ("story10"));
    }
    EXPECT_FALSE (folder.getChildFile (GameSaveFiles::storyFileName).exists());

    // Written in order: seen lines, then unlocks, then last and run, each ended by CR LF.
    ASSERT_TRUE (files().saveStoryProgress ({ { "story10", "practice_opened" }, { 7, 12 }, "lore60", 33 }));
    EXPECT_EQ (bytes (GameSaveFiles::storyFileName),
               "seen story10\r\nseen practice_opened\r\nunlock 7\r\nunlock 12\r\nlast lore60\r\nrun 33\r\n");
}

// One 'kind tally' line per kind, in a fixed order of eight. A repeated kind keeps the largest
// tally, and a value past 64 bits is taken as INT64_MAX without marking damage.
TEST_F (SaveFiles, RescueTallies)
{
    // damaged: a line was skipped, so the file is set aside before it is written over.
    struct Case { const char* what; const char* content; Tallies expected; bool damaged; };
    const Case cases[] {
        { "every kind", "rumbo 120\r\npidge 1\r\nmossa 2\r\ntesk 3\r\nvonny 4\r\nquib 5\r\nzarra 6\r\nkelp 7\r\n", { 120, 1, 2, 3, 4, 5, 6, 7 }, false },
        { "unknown keys, negatives, blanks the game never writes", "nobody 5\nkelp   -9\n rumbo 4\npidge  8 \nmossa 3 \n", {}, true },
        { "a tally with more after it", "pidge 8 extra\nquib 5\n", { 0, 0, 0, 0, 0, 5, 0, 0 }, true },
        { "past 64 bits", "zarra 99999999999999999999999\n", { 0, 0, 0, 0, 0, 0, INT64_MAX, 0 }, false },
        { "a kind repeated: the larger tally stands", "pidge 8\npidge 20\npidge 3\n", { 0, 20, 0, 0, 0, 0, 0, 0 }, true },
        { "a tally of 0", "pidge 0\r\n", {}, false },
        { "a tally with a leading zero: 08 may be 18 with a bit flipped", "pidge 08\r\n", {}, true },
        { "a tally with a sign", "pidge +8\r\n", {}, true },
        { "a tally below zero", "pidge -8\r\n", {}, true },
        { "empty", "", {}, false },
    };
    for (const auto& c : cases)
    {
        put (GameSaveFiles::rescueFileName, c.content);
        const auto loaded = files().loadRescue();
        // loadRescue gives a value in every case here, the empty file included.
        EXPECT_EQ (loaded, std::optional<Tallies> (c.expected)) << c.what;
        EXPECT_EQ (setAsideBySaving (GameSaveFiles::rescueFileName, [&] (const GameSaveFiles& f) { return f.saveRescue (loaded.value_or (Tallies {})); }),
                   c.damaged)
            << c.what;
    }

    // Gone: rebuilt from the starred stages (goals 3, 5 and 8) and written at the next phase.
    put (GameSaveFiles::rescueFileName, nullptr);
    put (GameSaveFiles::starsFileName, stars ("111", 256, "M").toRawUTF8());
    {
        auto game = pluginGame();
        EXPECT_EQ (game->getProgress().rescueTallies, (Tallies { 0, 5, 0, 0, 0, 0, 2, 9 }));
        EXPECT_FALSE (folder.getChildFile (GameSaveFiles::rescueFileName).exists());
        game->setPhase (1);
    }
    EXPECT_EQ (bytes (GameSaveFiles::rescueFileName),
               "rumbo 0\r\npidge 5\r\nmossa 0\r\ntesk 0\r\nvonny 0\r\nquib 0\r\nzarra 2\r\nkelp 9\r\n");
}

// One 'stage time' line per stage, with times in hundredths of a second: '2 8 0' read loosely
// would be 8, that is 0.08 s. Stages out of range are skipped, a time of 0 is none, times above
// 99999 are capped, and a repeated stage keeps the faster time.
TEST_F (SaveFiles, BestTimes)
{
    // damaged: a line was skipped, so the file is set aside before it is written over.
    struct Case { const char* what; const char* content; int stage, expected; bool damaged; };
    const Case cases[] {
        { "a time", "12 4567\r\n", 12, 4567, false },
        { "a time with more after it: 45x7 may have been 4567", "9 45x7\r\n", 9, 0, true },
        { "a last line cut short: 12 456 may have been 12 4567", "3 99\r\n12 456", 12, 0, true },
        { "stage 600 is no stage", "600 100\r\n", 512, 0, true },
        { "time 0 is none", "3 0\r\n", 3, 0, true },
        { "a stage with a leading zero: 02 may be 12 with a bit flipped", "02 4567\r\n", 2, 0, true },
        { "a time with a leading zero", "2 0800\r\n", 2, 0, true },
        { "a stage with a sign", "+2 800\r\n", 2, 0, true },
        { "a time with a sign", "2 +800\r\n", 2, 0, true },
        { "capped", "5 123456\r\n", 5, 99999, false },
        { "past 64 bits", "7 99999999999999999999999\r\n", 7, 99999, false },
        { "one field", "8\r\n", 8, 0, true },
        { "a field too many: 2 8 0 is a blank flipped into 2 800, not 0.08 s", "2 8 0\r\n", 2, 0, true },
        { "a blank after the time: 2 80  is 2 800 with a 0 flipped, not 0.80 s", "2 80 \r\n", 2, 0, true },
        { "a blank before the stage", " 2 800\r\n", 2, 0, true },
        { "two blanks between the fields", "2  800\r\n", 2, 0, true },
        { "a tab after the time: a CR flipped", "2 800\t\n", 2, 0, true },
        { "a stage repeated: the faster time stands", "2 800\r\n2 4567\r\n", 2, 800, true },
        { "a stage repeated, the faster second", "2 4567\r\n2 800\r\n", 2, 800, true },
    };
    for (const auto& c : cases)
    {
        put (GameSaveFiles::timesFileName, c.content);
        const auto loaded = files().loadBestTimes();
        // Times are indexed by stage - 1. The 600 case checks that stage 512's slot stays 0.
        EXPECT_EQ (loaded[(size_t) c.stage - 1], c.expected) << c.what;
        EXPECT_EQ (setAsideBySaving (GameSaveFiles::timesFileName, [&] (const GameSaveFiles& f) { return f.saveBestTimes (loaded); }), c.damaged)
            << c.what;
    }

    // Merged with the file, whose stage 2 holds 800 from the last case: 80 is faster and stands.
    // Stage 12's 4567 is added, and lines go out in stage order.
    BestTimes times {};
    times[11] = 4567;
    times[1] = 80;
    ASSERT_TRUE (files().saveBestTimes (times));
    EXPECT_EQ (bytes (GameSaveFiles::timesFileName), "2 80\r\n12 4567\r\n") << "merged: the 600 line was no stage";
}

TEST_F (SaveFiles, RankFile)
{
    // A name, a time attack, the opened flag, one board's totals and 60 board entries, each with
    // rank i and value 100000 - i.
    juce::String sixty ("name a-b\r\nta 7500\r\nopened 1\r\nwrtotal 0 900 51 1 77 123456\r\n");
    for (int i = 1; i <= 60; ++i)
        sixty << "wr 0 " << i << " " << (100000 - i) << " " << (juce::int64) ((1ull << 56) | 1) << "\r\n";

    // damaged: a line was skipped, so the file is set aside before it is written over.
    struct Case { const char* what; juce::String content; std::string name; std::int64_t ta; bool opened; size_t board0; bool damaged; };
    // 'a-b' keeps only its letters, in capitals, and 'abcd' is cut to three; '-' means no name. A
    // board keeps 50 entries, so sixty counts as damaged. 'opened' must be 0 or 1.
    const Case cases[] {
        { "sixty entries keep fifty", sixty, "AB", 7500, true, 50, true },
        { "four letters keep three", "name abcd\nta -4\nopened yes\n", "ABC", 0, false, 0, true },
        { "no name", "name -\nta 99999999999999999999\n", "", INT64_MAX, false, 0, false },
        { "as a fresh game writes it", "name -\r\nta 0\r\nopened 0\r\n", "", 0, false, 0, false },
        { "a time attack with a leading zero", "ta 07000\n", "", 0, false, 0, true },
        { "a time attack with a sign", "ta +7000\n", "", 0, false, 0, true },
        { "a time attack below zero, which the game does not write", "ta -7000\n", "", 0, false, 0, true },
        { "a rank and value below zero, as the server sent them", "wrtotal 0 9 1 1 -2 -50\nwr 0 -1 -50 0\n", "", 0, false, 1, false },
        { "a board with a leading zero", "wrtotal 00 9 1 0 0 0\n", "", 0, false, 0, true },
        { "a board entry's number with a leading zero", "wr 0 01 50 0\n", "", 0, false, 0, true },
        { "a board entry's rank -0, which no number is written as", "wr 0 -0 50 0\n", "", 0, false, 0, true },
        { "a board entry's name with a sign", "wr 0 1 50 -5\n", "", 0, false, 0, true },
        { "board totals below zero, which the game does not write", "wrtotal 0 -9 1 0 0 0\n", "", 0, false, 0, true },
        { "a board that is no board", "wrtotal 5 1 1 0 0 0\nwr 5 1 1 1\n", "", 0, false, 0, true },
        { "a last line cut short: ta 900 may have been ta 9000", "name KAI\r\nopened 1\r\nta 900", "KAI", 0, true, 0, true },
        { "opened is a flag: 3 is none", "opened 3\n", "", 0, false, 0, true },
        { "a field too many", "name KAI X\nta 9000 1\nopened 1 1\n", "", 0, false, 0, true },
        { "blanks the game never writes: ta 900  may have been ta 9000", "name  KAI\nta 900 \n opened 1\n", "", 0, false, 0, true },
        // A key repeated: the first name stands and, whichever comes first, the faster time
        // attack (a time beats none) and an opened ranking.
        { "a name repeated", "name KAI\nname BOB\n", "KAI", 0, false, 0, true },
        { "a time attack repeated, the faster first", "ta 7000\nta 0\nta 9000\n", "", 7000, false, 0, true },
        { "a time attack repeated, the faster last", "ta 0\nta 9000\nta 7000\n", "", 7000, false, 0, true },
        { "opened repeated, opened first", "opened 1\nopened 0\n", "", 0, true, 0, true },
        { "opened repeated, opened last", "opened 0\nopened 1\n", "", 0, true, 0, true },
    };
    for (const auto& c : cases)
    {
        put (GameSaveFiles::rankFileName, c.content.toRawUTF8());
        const auto r = files().loadRank();
        EXPECT_EQ (r.ownName, c.name) << c.what;
        EXPECT_EQ (r.bestTimeAttack, c.ta) << c.what;
        EXPECT_EQ (r.opened, c.opened) << c.what;
        EXPECT_EQ (r.boards[0].entries.size(), c.board0) << c.what;
        EXPECT_EQ (setAsideBySaving (GameSaveFiles::rankFileName, [&] (const GameSaveFiles& f) { return f.saveRank (r); }), c.damaged) << c.what;
    }

    // Loaded whole, the board is live, with a total of 900, an own value of 123456 and rank 50 in
    // entry 50. Saving writes the leading fields back in the file's order, and reloading gives 50
    // entries again.
    put (GameSaveFiles::rankFileName, sixty.toRawUTF8());
    const auto loaded = files().loadRank();
    EXPECT_TRUE (loaded.boards[0].live);
    EXPECT_EQ (loaded.boards[0].totalPlayers, 900);
    EXPECT_EQ (loaded.boards[0].selfValue, 123456);
    EXPECT_EQ (loaded.boards[0].entries[49].rank, 50);
    ASSERT_TRUE (files().saveRank (loaded));
    EXPECT_TRUE (bytes (GameSaveFiles::rankFileName).startsWith ("name AB\r\nta 7500\r\nopened 1\r\nwrtotal 0 900 51 1 77 123456\r\nwr 0 1 99999 "));
    EXPECT_EQ (files().loadRank().boards[0].entries.size(), 50u);
}

// Each save merges with what is on disk. Stars keep the larger value per place. Seen scenes and
// unlocks are joined, with the saving game's own first. The resume stage is the last saver's.
// Tallies keep the larger per kind and times the faster per stage. The rank keeps a name over
// none, the faster time attack and an opened ranking.
TEST_F (SaveFiles, TwoGamesSavingIntoOneFolderKeepBothGamesProgress)
{
    // Each game holds what it loaded plus what it earned since; neither takes back the other's.
    const auto a = files(), b = files();
    LapStars aStars {}, bStars {};
    aStars[0] = 3;
    bStars[1] = 2;
    ASSERT_TRUE (a.saveStars (1, aStars));
    ASSERT_TRUE (b.saveStars (1, bStars));
    EXPECT_EQ (files().loadStars (1).stars[0], 3);
    EXPECT_EQ (files().loadStars (1).stars[1], 2);

    ASSERT_TRUE (a.saveStoryProgress ({ { "story10" }, { 20 }, "", 11 }));
    ASSERT_TRUE (b.saveStoryProgress ({ { "story20" }, { 30 }, "lore30", 21 }));
    const auto story = files().loadStoryProgress();
    EXPECT_EQ (story.seen, (juce::StringArray { "story20", "story10" }));
    EXPECT_EQ (story.unlocked, (std::vector<int> { 30, 20 }));
    EXPECT_EQ (story.resumeStage, 21) << "where CONTINUE starts is the last game's";

    ASSERT_TRUE (a.saveRescue ({ 10, 0, 0, 0, 0, 0, 0, 5 }));
    ASSERT_TRUE (b.saveRescue ({ 3, 4, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ (files().loadRescue(), std::optional<Tallies> (Tallies { 10, 4, 0, 0, 0, 0, 0, 5 }));

    BestTimes aTimes {}, bTimes {};
    aTimes[0] = 900;
    bTimes[0] = 1200;
    bTimes[1] = 700;
    ASSERT_TRUE (a.saveBestTimes (aTimes));
    ASSERT_TRUE (b.saveBestTimes (bTimes));
    EXPECT_EQ (files().loadBestTimes()[0], 900);
    EXPECT_EQ (files().loadBestTimes()[1], 700);

    ASSERT_TRUE (a.saveRank ({ "KAI", 7000, true, {} }));
    ASSERT_TRUE (b.saveRank ({ "", 9000, false, {} }));
    const auto rank = files().loadRank();
    EXPECT_EQ (rank.ownName, "KAI");
    EXPECT_EQ (rank.bestTimeAttack, 7000);
    EXPECT_TRUE (rank.opened);
}

// A reader thread reads the stars file in a loop while the writer rewrites it 100 times,
// alternating two contents of the same 257 bytes. Every read must be whole and equal one of them,
// and afterwards no other file may remain in the folder.
TEST_F (SaveFiles, AReaderSeesTheOldContentOrTheNewNeverAMix)
{
    const auto big = stars ("", 256, "M"), other = stars ("3", 256, "M");
    put (GameSaveFiles::starsFileName, big.toRawUTF8());

    std::atomic<bool> done { false };
    std::atomic<int> mixed { 0 }, reads { 0 };
    std::thread reader ([&]
    {
        const auto file = folder.getChildFile (GameSaveFiles::starsFileName);
        while (! done)
        {
            // readFile reports whether it got the whole file, along with the bytes.
            const auto read = GameSaveFiles::readFile (file);
            const auto text = juce::String::fromUTF8 ((const char*) read.bytes.getData(), (int) read.bytes.getSize());
            ++reads;
            if (read.state != GameSaveFiles::FileText::State::whole || (text != big && text != other))
                ++mixed;
        }
    });
    const auto writer = files();
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE (morva::prefs::writePreferenceText (folder.getChildFile (GameSaveFiles::starsFileName), i % 2 ? big : other));
    done = true;
    reader.join();
    // At least one read must overlap the writes for the check to mean anything.
    EXPECT_GT (reads.load(), 0);
    EXPECT_EQ (mixed.load(), 0);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file left";
}

// The folder is made read-only after the game has loaded. Each save then fails, and the files on
// disk, the game's stars and the file count stay as they were.
TEST_F (SaveFiles, AFolderThatCannotBeWrittenLosesNothingAlreadySaved)
{
    put (GameSaveFiles::starsFileName, stars ("33", 256, "M").toRawUTF8());
    put (GameSaveFiles::rescueFileName, "kelp 4\r\n");
    const auto before = bytes (GameSaveFiles::starsFileName);

    auto game = pluginGame();
    // Done after the game loaded, so only the saves meet the read-only folder.
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0555), 0);
    {
        // Root may write anyway: for root the disk is full instead.
        struct FileSizeLimit
        {
            // A file size limit of 0 makes any write fail. Ignoring SIGXFSZ keeps the process
            // alive, so the write returns an error instead of ending it.
            FileSizeLimit() { getrlimit (RLIMIT_FSIZE, &saved); auto l = saved; l.rlim_cur = 0; setrlimit (RLIMIT_FSIZE, &l); std::signal (SIGXFSZ, SIG_IGN); }
            // Restores the old limit and the default signal action when the block ends.
            ~FileSizeLimit() { setrlimit (RLIMIT_FSIZE, &saved); std::signal (SIGXFSZ, SIG_DFL); }
            rlimit saved {};
        } diskFull;

        LapStars fewer {};
        // Each save reports the failure by returning false.
        EXPECT_FALSE (files().saveStars (1, fewer));
        EXPECT_FALSE (files().saveHiScore (5));
        EXPECT_FALSE (files().saveRescue (game->getProgress().rescueTallies));
    }
    ::chmod (folder.getFullPathName().toRawUTF8(), 0755);

    EXPECT_EQ (bytes (GameSaveFiles::starsFileName), before);
    EXPECT_EQ (bytes (GameSaveFiles::rescueFileName), "kelp 4\r\n");
    // Only the two planted files remain: a failed save leaves no partial or temporary file.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 2) << "no partial file left";
    EXPECT_EQ (game->getProgress().stageStars[1], 3) << "the game keeps what it holds";
}

namespace
{
/** A file's bytes exactly; none for a folder or nothing. */
std::string contentOf (const juce::File& file)
{
    // Empty for a missing file, a folder or a failed read.
    juce::MemoryBlock bytes;
    if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
        return {};
    return std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

void putBytes (const juce::File& file, const std::string& bytes)
{
    // Takes a std::string, so bytes with NULs inside are written whole. An empty one still leaves
    // an empty file.
    file.deleteFile();
    if (bytes.empty())
        file.create();
    else
        file.replaceWithData (bytes.data(), bytes.size());
}

/** The bits of mask flipped in the byte at. */
std::string flipBits (std::string bytes, size_t at, unsigned char mask)
{
    // XOR with mask at index at. The caller keeps at inside the string.
    auto& b = bytes[at];
    b = (char) ((unsigned char) b ^ mask);
    return bytes;
}

/** One byte in the middle with its top bit flipped: where it was ASCII it is no text any more. */
std::string flipMiddleByte (const std::string& bytes)
{
    // For "123456" the byte at 3, '4', gets its top bit set and is no longer ASCII.
    return flipBits (bytes, bytes.size() / 2, 0x80);
}

morva::game::DamagedCopies copiesIn (const juce::File& folder)
{
    return morva::game::DamagedCopies (folder);
}
} // namespace

// Each case puts three records, for stages 3, 12 and 20, into the times file with the middle one
// harmed in one way, and expects the other lines to still be read.
TEST_F (SaveFiles, ALineThatIsNotWholeTextIsSkippedAndTheRestIsRead)
{
    // '#\r\n' repeated and cut to maxFileBytes - 4, so only "12 4" of the next record fits under
    // the bound. That cut line must not be read as a time.
    juce::String padding;
    while (padding.length() < GameSaveFiles::maxFileBytes - 4)
        padding << "#\r\n";
    padding = padding.substring (0, GameSaveFiles::maxFileBytes - 4);

    // Three records, stages 3, 12 and 20, the middle one hit in each way.
    struct Case { const char* what; std::string bytes; int stage3, stage12, stage20; bool skipped; };
    // A flipped LF joins the second and third records into one line that does not parse, losing
    // both 12 and 20. A UTF-8 mark at the start and blank or blank-only lines are no damage.
    const Case cases[] {
        { "whole", "3 99\r\n12 4567\r\n20 1500\r\n", 99, 4567, 1500, false },
        { "LF alone ends a line too", "3 99\n12 4567\n20 1500\n", 99, 4567, 1500, false },
        { "a UTF-8 mark before it", "\xef\xbb\xbf" "3 99\r\n12 4567\r\n20 1500\r\n", 99, 4567, 1500, false },
        { "blank lines", "3 99\r\n\r\n \t \r\n12 4567\r\n20 1500\r\n", 99, 4567, 1500, false },
        { "a Latin-1 byte in a line", "3 99\r\n12 45\xe9" "67\r\n20 1500\r\n", 99, 0, 1500, true },
        { "a NUL in a line", std::string ("3 99\r\n12 45\0" "67\r\n20 1500\r\n", 25), 99, 0, 1500, true },
        { "an over-long form", "3 99\r\n12 45\xc0\xaf\r\n20 1500\r\n", 99, 0, 1500, true },
        { "a line end flipped joins two lines", "3 99\r\n12 4567\r\x8a" "20 1500\r\n", 99, 0, 0, true },
        { "a line that does not parse", "3 99\r\n12 45#7\r\n20 1500\r\n", 99, 0, 1500, true },
        { "the last line cut short", "3 99\r\n20 1500\r\n12 456", 99, 0, 1500, true },
        { "the last line cut inside a character", "3 99\r\n20 1500\r\n12 4567 \xe3\x81", 99, 0, 1500, true },
        { "the last line cut before its LF", "3 99\r\n20 1500\r\n12 4567\r", 99, 0, 1500, true },
        { "UTF-16", std::string ("\xff\xfe" "3\0 \0" "9\0" "9\0" "\r\0\n\0", 14), 0, 0, 0, true },
        { "a line cut by the bound is not read as 12 4", padding.toStdString() + "12 4567\r\n20 1500\r\n", 0, 0, 0, true },
    };
    const auto file = folder.getChildFile (GameSaveFiles::timesFileName);
    for (const auto& c : cases)
    {
        // A fresh folder, so copies from the previous case cannot be counted.
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
        putBytes (file, c.bytes);

        const auto times = files().loadBestTimes();
        EXPECT_EQ (times[2], c.stage3) << c.what;
        EXPECT_EQ (times[11], c.stage12) << c.what;
        EXPECT_EQ (times[19], c.stage20) << c.what;

        // A file from which anything was skipped is kept before it is written over.
        EXPECT_TRUE (files().saveBestTimes ({})) << c.what;
        // Saving no times still merges with the file and rewrites it. A copy exists only where
        // something was skipped, and it holds the file's exact bytes.
        const auto copy = copiesIn (folder).getCopy (GameSaveFiles::timesFileName, 1);
        EXPECT_EQ (copy.existsAsFile(), c.skipped) << c.what;
        if (c.skipped)
        {
            EXPECT_EQ (contentOf (copy), c.bytes) << c.what;
        }
        // The merged rewrite keeps every time that was read, and nothing more.
        EXPECT_EQ (files().loadBestTimes(), times) << c.what << ": written back as it was read";
    }
}

namespace
{
// Ways a whole file can be spoiled, each planted into every earned file at once.
enum class Damage { longerThanTheBound, tenMegabytes, utf16Text, binaryBytes, folderInItsPlace, readOnly, unopenable };

// The files as the game writes them: what the player earned. The stars leave out single stars
// below the King tip, which the game would raise as it loads them.
const juce::String earnedStars1 = stars ("322", 127, "123") + stars ("", 125, "3M");
// Laid out like lap 1, which holds 3, 2, 2 at stages 1 to 3, then 1, 2, 3 at 128 to 130 and 3 at
// 256. Lap 2 holds 1, 2, 3 at 257 to 259, then 3, 2, 1 at 384 to 386 and 2 at 512.
const juce::String earnedStars2 = stars ("123", 127, "321") + stars ("", 125, "2M");
const std::map<juce::String, std::string>& earnedFiles()
{
    // Built once and shared: each file's bytes exactly as the game writes them, CR LF endings and
    // the stars' mark included.
    static const std::map<juce::String, std::string> earned {
        { GameSaveFiles::hiScoreFileName, "123456" },
        { GameSaveFiles::starsFileName, earnedStars1.toStdString() },
        { GameSaveFiles::stars2FileName, earnedStars2.toStdString() },
        { GameSaveFiles::storyFileName, "seen story10\r\nseen tip_stack\r\nunlock 30\r\nlast lore30\r\nrun 12\r\n" },
        { GameSaveFiles::rescueFileName, "rumbo 11\r\npidge 22\r\nmossa 33\r\ntesk 44\r\nvonny 55\r\nquib 66\r\nzarra 77\r\nkelp 88\r\n" },
        { GameSaveFiles::timesFileName, "1 450\r\n2 800\r\n12 4567\r\n" },
        { GameSaveFiles::rankFileName, "name KAI\r\nta 9000\r\nopened 1\r\n" },
        { GameSaveFiles::volumeFileName, "bgm 4 0\r\nse 7 0\r\n" },
    };
    return earned;
}

/** A file's text damaged in one way (a folder in its place has no bytes). */
std::string damaged (Damage damage, const std::string& text)
{
    // Starts with a line end, so the padding begins on a line of its own after the last record,
    // then repeats one text line until it is at least bytes long.
    const auto filler = [] (size_t bytes)
    {
        std::string s ("\r\n");
        while (s.size() < bytes)
            s += "# padding that is no record of the game\r\n";
        return s;
    };
    switch (damage)
    {
        // The records come first and stay readable; only what lies past maxFileBytes is lost, yet
        // the file is still set aside.
        case Damage::longerThanTheBound: return text + filler (GameSaveFiles::maxFileBytes + 100);
        case Damage::tenMegabytes: return text + filler (10 * 1024 * 1024);
        // Each byte is followed by a zero byte after the two-byte mark, so no line is read as
        // text.
        case Damage::utf16Text:
        {
            std::string s ("\xff\xfe");
            for (const char c : text)
                s += std::string { c, '\0' };
            return s;
        }
        case Damage::binaryBytes:
        {
            // A fixed header, then four bytes per text byte from (i x 167 + 13) mod 256.
            std::string s ("\x89PNG\r\n\x1a\n");
            for (size_t i = 0; i < text.size() * 4; ++i)
                s += (char) ((i * 167 + 13) & 0xff);
            return s;
        }
        case Damage::folderInItsPlace: return {};
        case Damage::readOnly:
        // The bytes stay as written; plant changes only the file's mode.
        case Damage::unopenable: return text;
    }
    return text;
}

/** File permissions as a user without root's rights sees them, on this thread while it lives:
    root opens any file whatever its mode, so a file that cannot be opened needs another user.
    Only the thread's file-system user changes (setfsuid); the folder is opened to it so that
    the game can still write there. Nothing changes for a user who is not root.

    That user reaches the folder only through its parents: where one of them shuts it out
    (a temporary folder under root's home), every file there fails to open, not only the one
    meant to, and the user is given up again. */
class AsAnotherUserWhenRoot
{
public:
    explicit AsAnotherUserWhenRoot (const juce::File& folder)
    {
        // Not root: nothing changes, and reached stays true.
        if (::geteuid() != 0)
            return;
        ::chmod (folder.getFullPathName().toRawUTF8(), 0777);
        const auto probe = folder.getChildFile ("other_user_probe.txt");
        // The probe is written as root and made 0644, a mode the other user may read.
        reached = probe.replaceWithText ("probe") && ::chmod (probe.getFullPathName().toRawUTF8(), 0644) == 0;
        ::syscall (SYS_setfsuid, nobody);
        // Asking with -1 reports the user now in force, so changed is true only if the switch
        // took.
        changed = ::syscall (SYS_setfsuid, -1) == nobody; // -1 changes nothing and tells the current one
        // This open happens as the other user, so it fails wherever a parent folder shuts that
        // user out.
        reached = reached && juce::FileInputStream (probe).openedOk();
        // Back to root when the folder cannot be reached, so the test can skip rather than fail on
        // every file.
        if (changed && ! reached)
        {
            ::syscall (SYS_setfsuid, 0);
            changed = false;
        }
        probe.deleteFile();
    }
    ~AsAnotherUserWhenRoot()
    {
        // Only a switch that took is undone.
        if (changed)
            ::syscall (SYS_setfsuid, 0);
    }

    /** False when root and the other user could not open a fresh 0644 file in the folder. */
    bool reachesFolder() const noexcept { return reached; }

    // The user id the file-system user is switched to.
    static constexpr long nobody = 65534;

private:
    // reached starts true, so the non-root path reports the folder as reachable.
    bool changed = false, reached = true;
};

// Puts every earned file into the folder at once, damaged in one way, then checks what the game
// loads, what it writes and which copies it keeps.
class DamagedSaveFiles : public SaveFiles
{
protected:
    /** Puts every earned file into the folder, damaged; returns the bytes each was given. */
    std::map<juce::String, std::string> plant (Damage damage)
    {
        // Starts from an empty folder, so no earlier copies or files remain.
        folder.deleteRecursively();
        EXPECT_TRUE (folder.createDirectory());
        std::map<juce::String, std::string> onDisk;
        for (const auto& [name, text] : earnedFiles())
        {
            const auto file = folder.getChildFile (name);
            // A folder with a file inside takes the file's name, and there are no bytes to record.
            if (damage == Damage::folderInItsPlace)
            {
                EXPECT_TRUE (file.getChildFile ("inside.txt").create());
                continue;
            }
            // onDisk keeps the exact damaged bytes, so the copies can be compared with them.
            onDisk[name] = damaged (damage, text);
            EXPECT_TRUE (file.replaceWithData (onDisk[name].data(), onDisk[name].size()));
            // The mode is set after writing. 0444 still reads; 0000 needs the other user, since
            // root opens it anyway.
            if (damage == Damage::readOnly)
                ::chmod (file.getFullPathName().toRawUTF8(), 0444);
            if (damage == Damage::unopenable)
                ::chmod (file.getFullPathName().toRawUTF8(), 0000);
        }
        return onDisk;
    }

    /** Saves every file the way play does, from what the game holds. */
    void saveAsPlayDoes (const morva::BimsyOverlay& game) const
    {
        // Splits stageStars into two laps of stagesPerLap places, and passes the sound flags
        // negated from isMusicOn and areEffectsOn.
        const auto& p = game.getProgress();
        auto writer = files();
        LapStars lap1 {}, lap2 {};
        constexpr int lapLength = morva::game::ProgressRecords::stagesPerLap;
        std::copy_n (p.stageStars.begin(), lapLength, lap1.begin());
        std::copy_n (p.stageStars.begin() + lapLength, lapLength, lap2.begin());
        writer.saveStars (1, lap1);
        writer.saveStars (2, lap2);
        const auto& story = game.getStory();
        writer.saveStoryProgress ({ story.getSeenScenes(), story.getUnlockedStages(), story.getLastPooledScene(), p.resumeStage });
        writer.saveBestTimes (p.bestTimes);
        writer.saveRank ({ p.ownName, p.bestTimeAttack, p.rankingOpened, p.worldBoards });
        const auto& sound = game.getSound();
        writer.saveVolume (sound.getMusicLevel(), ! sound.isMusicOn(), sound.getEffectsLevel(), ! sound.areEffectsOn());
        writer.saveRescue (p.rescueTallies);
    } // and the game saves its best score as it closes

    /** The game starts from what it could read and saves each file as play does. */
    void startAndSave (bool readable, const char* what) const
    {
        // The game reads every file as it is made, and is destroyed when this returns.
        auto game = pluginGame();
        const auto& p = game->getProgress();
        // Readable files must give the earned best score, stage 1's three stars and the seen
        // tip_stack; unreadable ones give a fresh start.
        EXPECT_EQ (p.hiScore, readable ? 123456 : 0) << what;
        EXPECT_EQ (p.stageStars[0], readable ? 3 : 0) << what;
        EXPECT_EQ (game->getStory().hasSeen ("tip_stack"), readable) << what;
        saveAsPlayDoes (*game);
    }

    /** What the files hold now: all that was earned, or a fresh start where nothing could be read. */
    void expectSaved (bool readable, const char* what) const
    {
        // A new reader on the folder, so this checks the bytes on disk, not any game's memory.
        const auto saved = files();
        EXPECT_EQ (saved.loadHiScore(), readable ? 123456 : 0) << what;
        const auto lap1 = saved.loadStars (1), lap2 = saved.loadStars (2);
        // Lap 1 is always found in the current form afterwards, whatever form the damaged file
        // had.
        EXPECT_EQ (lap1.form, StarsForm::current) << what << ": written anew";
        // The expected stars come from parsing the earned texts, lap 1 with true and lap 2 with
        // false.
        EXPECT_EQ (lap1.stars, readable ? parseStars (earnedStars1, true).stars : LapStars {}) << what;
        EXPECT_EQ (lap2.stars, readable ? parseStars (earnedStars2, false).stars : LapStars {}) << what;
        const StoryProgress earnedStory { { "story10", "tip_stack" }, { 30 }, "lore30", 12 };
        EXPECT_EQ (saved.loadStoryProgress(), readable ? earnedStory : StoryProgress {}) << what;
        const Tallies earnedTallies { 11, 22, 33, 44, 55, 66, 77, 88 };
        EXPECT_EQ (saved.loadRescue(), std::optional<Tallies> (readable ? earnedTallies : Tallies {})) << what;
        const auto times = saved.loadBestTimes();
        EXPECT_EQ (times[0], readable ? 450 : 0) << what;
        EXPECT_EQ (times[11], readable ? 4567 : 0) << what;
        const auto rank = saved.loadRank();
        EXPECT_EQ (rank.ownName, readable ? "KAI" : "") << what;
        EXPECT_EQ (rank.bestTimeAttack, readable ? 9000 : 0) << what;
        // 10 is the level when nothing could be read.
        EXPECT_EQ (saved.loadVolume().music, readable ? 4 : 10) << what;
    }

    /** Each damaged file lies in the copies as it was; a whole one was simply replaced. */
    void expectSetAside (Damage damage, bool setAside, const std::map<juce::String, std::string>& onDisk, const char* what) const
    {
        for (const auto& [name, text] : earnedFiles())
        {
            const auto file = folder.getChildFile (name);
            const auto copy = copiesIn (folder).getCopy (name, 1);
            EXPECT_TRUE (file.existsAsFile()) << what << " " << name;
            // A copy exists exactly when the case says the file was set aside, and never a second
            // one.
            EXPECT_EQ (copy.exists(), setAside) << what << " " << name;
            EXPECT_FALSE (copiesIn (folder).getCopy (name, 2).exists()) << what << " " << name;
            if (! setAside)
                continue;
            if (damage == Damage::folderInItsPlace)
            {
                // A folder set aside keeps its contents.
                EXPECT_TRUE (copy.getChildFile ("inside.txt").existsAsFile()) << what << " " << name;
                continue;
            }
            ::chmod (copy.getFullPathName().toRawUTF8(), 0644);
            EXPECT_TRUE (contentOf (copy) == onDisk.at (name)) << what << " " << name;
        }
    }
};
} // namespace

TEST_F (DamagedSaveFiles, AFileNotReadWholeIsSetAsideAndTheGameKeepsWhatCouldBeRead)
{
    struct Case { const char* what; Damage damage; bool readable, setAside; };
    // Files with records at their start still give those records. Read-only files are read and
    // replaced without a copy. The rest give a fresh start and are set aside.
    const Case cases[] {
        { "over 64 KiB, the records first", Damage::longerThanTheBound, true, true },
        { "10 MB, the records first", Damage::tenMegabytes, true, true },
        { "UTF-16 with its mark", Damage::utf16Text, false, true },
        { "binary", Damage::binaryBytes, false, true },
        { "a folder in the file's place", Damage::folderInItsPlace, false, true },
        { "read-only", Damage::readOnly, true, false },
        { "not to be opened", Damage::unopenable, false, true }, // last: it may have to skip
    };

    // unopenable runs last because GTEST_SKIP ends the whole test, including any cases after it.
    for (const auto& c : cases)
    {
        const auto onDisk = plant (c.damage);
        {
            // Scoped to this block, so the file-system user is back to root before the saved files
            // are checked.
            std::optional<AsAnotherUserWhenRoot> otherUser;
            if (c.damage == Damage::unopenable)
            {
                otherUser.emplace (folder);
                if (! otherUser->reachesFolder())
                    GTEST_SKIP() << "user " << AsAnotherUserWhenRoot::nobody << " cannot open a fresh 0644 file in " << folder.getFullPathName()
                                 << " (most likely a parent folder it may not pass through): set TMPDIR to a folder it can reach";
                // If the times file still opens, the process could not shut itself out, and the
                // case cannot be tested.
                if (juce::FileInputStream (folder.getChildFile (GameSaveFiles::timesFileName)).openedOk())
                    GTEST_SKIP() << "no file can be made that this process cannot open (root without the right to change its file-system user)";
            }
            startAndSave (c.readable, c.what);
        }
        expectSaved (c.readable, c.what);
        expectSetAside (c.damage, c.setAside, onDisk, c.what);
    }
}

namespace
{
/** What the game holds of one file's records, in a line. */
juce::String whatTheGameHolds (const morva::BimsyOverlay& game, const juce::String& file)
{
    // Lists what the game holds of one file's records. Stars and times appear only for stages that
    // have some, with 1-based stage numbers, lap 2 from 257; a name matching none of the files
    // adds nothing.
    const auto& p = game.getProgress();
    juce::StringArray held;
    if (file == GameSaveFiles::hiScoreFileName)
        held.add ("best " + juce::String (p.hiScore));
    if (file == GameSaveFiles::volumeFileName)
        held.add ("music " + juce::String (game.getSound().getMusicLevel()) + " effects " + juce::String (game.getSound().getEffectsLevel()));
    if (file == GameSaveFiles::starsFileName || file == GameSaveFiles::stars2FileName)
    {
        const int first = file == GameSaveFiles::starsFileName ? 0 : 256;
        for (int i = first; i < first + 256; ++i)
            if (p.stageStars[(size_t) i] > 0)
                held.add (juce::String (i + 1) + ":" + juce::String ((int) p.stageStars[(size_t) i]));
    }
    if (file == GameSaveFiles::crownFileName)
        held.add (p.crownEarned ? "crown" : "no crown");
    if (file == GameSaveFiles::storyFileName)
    {
        for (const auto& id : game.getStory().getSeenScenes())
            held.add ("seen " + id);
        for (const int stage : game.getStory().getUnlockedStages())
            held.add ("unlock " + juce::String (stage));
        held.add ("last " + game.getStory().getLastPooledScene());
        held.add ("run " + juce::String (p.resumeStage));
    }
    if (file == GameSaveFiles::rescueFileName)
        for (size_t k = 0; k < p.rescueTallies.size(); ++k)
            held.add (juce::String (castIds[k]) + " " + juce::String (p.rescueTallies[k]));
    if (file == GameSaveFiles::timesFileName)
        for (size_t i = 0; i < p.bestTimes.size(); ++i)
            if (p.bestTimes[i] > 0)
                held.add (juce::String ((int) i + 1) + ":" + juce::String (p.bestTimes[i]));
    if (file == GameSaveFiles::rankFileName)
        held.add ("name " + juce::String (p.ownName) + ", ta " + juce::String (p.bestTimeAttack) + ", opened " + juce::String ((int) p.rankingOpened));
    return held.joinIntoString (", ");
}
} // namespace

// Each case starts from all earned files whole and replaces one with damaged bytes. A game then
// loads and saves, and the test checks what the game held, the file's bytes afterwards and the
// copies.
TEST_F (DamagedSaveFiles, WhatTheGameTakesFromADamagedFileWhatItWritesAndTheCopiesItKeeps)
{
    const auto& earned = earnedFiles();
    const auto earnedBytes = [&] (const char* name) { return earned.at (name); };
    // The fifth line starts with byte 0x80, so it is not text: vonny's 55 is lost and written back
    // as 0.
    const std::string rescueWithABadLine ("rumbo 11\r\npidge 22\r\nmossa 33\r\ntesk 44\r\n\x80vonny 55\r\nquib 66\r\nzarra 77\r\nkelp 88\r\n");
    const std::string rescueAfterIt ("rumbo 11\r\npidge 22\r\nmossa 33\r\ntesk 44\r\nvonny 0\r\nquib 66\r\nzarra 77\r\nkelp 88\r\n");

    struct Case
    {
        const char* what;
        const char* file;
        std::string damaged; ///< what the file holds when the game starts
        juce::String loads;  ///< what the game takes from it
        std::string after;   ///< the file after the game saved
        // A plain file takes the copies folder's name, so no copy can be made.
        bool blocked = false; ///< something stands where the copies go
    };
    // Flipping the middle byte's top bit: the best score's '4' at index 3 leaves no number, so 0.
    // Lap 1's byte 128 is stage 129's 2, which becomes 0. The story's byte 31 falls in the unlock
    // line. The rescue file's byte 38 is tesk's LF, losing tesk and vonny. The times' byte 11
    // falls in '2 800', and the rank's byte 14 in the ta line.
    const Case cases[] {
        { "one byte flipped in the middle: best score", GameSaveFiles::hiScoreFileName, flipMiddleByte (earnedBytes (GameSaveFiles::hiScoreFileName)),
          "best 0", "0" },
        { "one byte flipped in the middle: volume", GameSaveFiles::volumeFileName, flipMiddleByte (earnedBytes (GameSaveFiles::volumeFileName)),
          "music 10 effects 10", "bgm 10 1\r\nse 10 1\r\n" }, // the middle byte is a line end: two lines become one
        { "one byte flipped in the middle: stars of lap 1", GameSaveFiles::starsFileName, flipMiddleByte (earnedBytes (GameSaveFiles::starsFileName)),
          "1:3, 2:2, 3:2, 128:1, 130:3, 256:3", (stars ("322", 127, "103") + stars ("", 125, "3M")).toStdString() },
        { "one byte flipped in the middle: stars of lap 2", GameSaveFiles::stars2FileName, flipMiddleByte (earnedBytes (GameSaveFiles::stars2FileName)),
          "257:1, 258:2, 259:3, 384:3, 386:1, 512:2", (stars ("123", 127, "301") + stars ("", 125, "2M")).toStdString() },
        { "a low bit flipped in the middle: a star place 2 that reads r is no 3", GameSaveFiles::starsFileName,
          flipBits (earnedBytes (GameSaveFiles::starsFileName), 128, 0x40),
          "1:3, 2:2, 3:2, 128:1, 130:3, 256:3", (stars ("322", 127, "103") + stars ("", 125, "3M")).toStdString() },
        { "a low bit flipped: a star place 1 that reads 9 is no 3", GameSaveFiles::stars2FileName,
          flipBits (earnedBytes (GameSaveFiles::stars2FileName), 129, 0x08),
          "257:1, 258:2, 259:3, 384:3, 385:2, 512:2", (stars ("123", 127, "320") + stars ("", 125, "2M")).toStdString() },
        { "one byte flipped in the middle: crown (only its presence counts)", GameSaveFiles::crownFileName, flipMiddleByte ("1"),
          "crown", "\xb1" },
        { "one byte flipped in the middle: story", GameSaveFiles::storyFileName, flipMiddleByte (earnedBytes (GameSaveFiles::storyFileName)),
          "seen story10, seen tip_stack, last lore30, run 12", "seen story10\r\nseen tip_stack\r\nlast lore30\r\nrun 12\r\n" },
        { "one byte flipped in the middle (a line end): friends saved", GameSaveFiles::rescueFileName, flipMiddleByte (earnedBytes (GameSaveFiles::rescueFileName)),
          "rumbo 11, pidge 22, mossa 33, tesk 0, vonny 0, quib 66, zarra 77, kelp 88",
          "rumbo 11\r\npidge 22\r\nmossa 33\r\ntesk 0\r\nvonny 0\r\nquib 66\r\nzarra 77\r\nkelp 88\r\n" },
        { "one byte flipped in the middle: best times", GameSaveFiles::timesFileName, flipMiddleByte (earnedBytes (GameSaveFiles::timesFileName)),
          "1:450, 12:4567", "1 450\r\n12 4567\r\n" },
        { "one byte flipped in the middle: ranking", GameSaveFiles::rankFileName, flipMiddleByte (earnedBytes (GameSaveFiles::rankFileName)),
          "name KAI, ta 0, opened 1", "name KAI\r\nta 0\r\nopened 1\r\n" },
        { "a line that is no text between good ones", GameSaveFiles::rescueFileName, rescueWithABadLine,
          "rumbo 11, pidge 22, mossa 33, tesk 44, vonny 0, quib 66, zarra 77, kelp 88", rescueAfterIt },
        { "a line that does not parse between good ones", GameSaveFiles::timesFileName, "1 450\r\n2 8#0\r\n12 4567\r\n",
          "1:450, 12:4567", "1 450\r\n12 4567\r\n" },
        { "the last line cut short: 12 456 is not 4.56 s", GameSaveFiles::timesFileName, "1 450\r\n2 800\r\n12 456",
          "1:450, 2:800", "1 450\r\n2 800\r\n" },
        { "the last line cut short: ta 900 is not 9.00 s", GameSaveFiles::rankFileName, "name KAI\r\nopened 1\r\nta 900",
          "name KAI, ta 0, opened 1", "name KAI\r\nta 0\r\nopened 1\r\n" },
        // Lines that parse but that the game never writes so.
        { "a stage number flipped: 12 4567 to 02 4567 is no stage 2", GameSaveFiles::timesFileName,
          flipBits ("1 450\r\n12 4567\r\n", 7, 0x01), "1:450", "1 450\r\n" },
        { "a stage written twice: the faster time stands", GameSaveFiles::timesFileName,
          "1 450\r\n2 800\r\n2 4567\r\n", "1:450, 2:800", "1 450\r\n2 800\r\n" },
        { "a blank flipped into a number: 2 800 to 2 8 0 is a field too many, not 0.08 s", GameSaveFiles::timesFileName,
          flipBits (earnedBytes (GameSaveFiles::timesFileName), 10, 0x10), "1:450, 12:4567", "1 450\r\n12 4567\r\n" },
        // Blanks the game never writes: at either end of a line, two together, or a tab.
        { "a last 0 flipped into a blank: 2 800 to 2 80  is not 0.80 s", GameSaveFiles::timesFileName,
          flipBits (earnedBytes (GameSaveFiles::timesFileName), 11, 0x10), "1:450, 12:4567", "1 450\r\n12 4567\r\n" },
        { "a last 0 flipped into a blank: ta 9000 to ta 900  is not 9.00 s", GameSaveFiles::rankFileName,
          flipBits (earnedBytes (GameSaveFiles::rankFileName), 16, 0x10), "name KAI, ta 0, opened 1", "name KAI\r\nta 0\r\nopened 1\r\n" },
        { "a last 0 flipped into a blank: unlock 30 to unlock 3  opens no stage 3", GameSaveFiles::storyFileName,
          flipBits (earnedBytes (GameSaveFiles::storyFileName), 38, 0x10), "seen story10, seen tip_stack, last lore30, run 12",
          "seen story10\r\nseen tip_stack\r\nlast lore30\r\nrun 12\r\n" },
        { "a last 0 flipped into a blank: bgm 4 0 to bgm 4 and two blanks", GameSaveFiles::volumeFileName,
          flipBits (earnedBytes (GameSaveFiles::volumeFileName), 6, 0x10), "music 10 effects 7", "bgm 10 1\r\nse 7 1\r\n" },
        { "a blank after the best score, which the game writes alone", GameSaveFiles::hiScoreFileName, "12345 ", "best 0", "0" },
        { "a blank after the stars' mark", GameSaveFiles::starsFileName, earnedBytes (GameSaveFiles::starsFileName) + " ",
          "1:3, 2:2, 3:2, 128:1, 129:2, 130:3, 256:3", earnedBytes (GameSaveFiles::starsFileName) },
        { "a blank before a line", GameSaveFiles::rankFileName, " name KAI\r\nta 9000\r\nopened 1\r\n", "name , ta 9000, opened 1",
          "name -\r\nta 9000\r\nopened 1\r\n" },
        { "two blanks together", GameSaveFiles::rescueFileName, "rumbo 11\r\npidge  22\r\nmossa 33\r\ntesk 44\r\nvonny 55\r\nquib 66\r\nzarra 77\r\nkelp 88\r\n",
          "rumbo 11, pidge 0, mossa 33, tesk 44, vonny 55, quib 66, zarra 77, kelp 88",
          "rumbo 11\r\npidge 0\r\nmossa 33\r\ntesk 44\r\nvonny 55\r\nquib 66\r\nzarra 77\r\nkelp 88\r\n" },
        { "a line end's CR flipped into a tab", GameSaveFiles::timesFileName, flipBits (earnedBytes (GameSaveFiles::timesFileName), 12, 0x04),
          "1:450, 12:4567", "1 450\r\n12 4567\r\n" },
        { "a flag other than 0 or 1: opened 3 is no flag", GameSaveFiles::rankFileName,
          flipBits (earnedBytes (GameSaveFiles::rankFileName), 26, 0x02), "name KAI, ta 9000, opened 0", "name KAI\r\nta 9000\r\nopened 0\r\n" },
        { "a scene the story does not hold: tip_stack to tip_stacj", GameSaveFiles::storyFileName,
          flipBits (earnedBytes (GameSaveFiles::storyFileName), 27, 0x01), "seen story10, unlock 30, last lore30, run 12",
          "seen story10\r\nunlock 30\r\nlast lore30\r\nrun 12\r\n" },
        { "a stars file cut by one byte: no star moves to another stage", GameSaveFiles::starsFileName,
          earnedBytes (GameSaveFiles::starsFileName).erase (100, 1), "", stars ("", 256, "M").toStdString() },
        { "a bad line, and the copy cannot be made while writing works", GameSaveFiles::rescueFileName, rescueWithABadLine,
          "rumbo 11, pidge 22, mossa 33, tesk 44, vonny 0, quib 66, zarra 77, kelp 88", rescueWithABadLine, true },
    };

    // held is taken right after loading, before the save; the game is destroyed as the lambda
    // returns.
    const auto playAndSave = [this] (const char* file)
    {
        auto game = pluginGame();
        const auto held = whatTheGameHolds (*game, file);
        saveAsPlayDoes (*game);
        return held;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh folder per case, so copies from earlier cases do not count.
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
        for (const auto& [name, bytes] : earned)
            putBytes (folder.getChildFile (name), bytes);
        const auto file = folder.getChildFile (c.file);
        putBytes (file, c.damaged);
        const auto copies = copiesIn (folder);
        const auto copiesFolder = folder.getChildFile (morva::game::DamagedCopies::folderName);
        if (c.blocked)
        {
            ASSERT_TRUE (copiesFolder.replaceWithText ("a file where the copies' folder would go"));
        }

        EXPECT_EQ (playAndSave (c.file), c.loads);
        EXPECT_EQ (contentOf (file), c.after);

        if (c.blocked)
        {
            EXPECT_FALSE (copies.getCopy (c.file, 1).exists()) << "nothing set aside";
            // The save that could not set the file aside wrote nothing over it; every other
            // file is written as ever.
            BestTimes faster {};
            faster[0] = 300;
            // The rescue save fails because its damaged file cannot be set aside. The times save,
            // whose file is whole, succeeds and merges 300 for stage 1 with the 800 and 4567
            // already on disk.
            EXPECT_FALSE (files().saveRescue ({ 99, 99, 99, 99, 99, 99, 99, 99 }));
            EXPECT_TRUE (files().saveBestTimes (faster));
            EXPECT_EQ (contentOf (file), c.damaged);
            EXPECT_EQ (contentOf (folder.getChildFile (GameSaveFiles::timesFileName)), "1 300\r\n2 800\r\n12 4567\r\n");
            continue;
        }
        // The crown file counts only by being there, so none of its bytes is read and no copies
        // folder is made.
        if (juce::String (c.file) == GameSaveFiles::crownFileName)
        {
            EXPECT_FALSE (copiesFolder.exists()) << "nothing of it was read, nothing written";
            continue;
        }

        // Damaged a second time: both damaged files are kept, the newest first.
        EXPECT_EQ (contentOf (copies.getCopy (c.file, 1)), c.damaged);
        EXPECT_FALSE (copies.getCopy (c.file, 2).exists());
        // A second damage to the file just written, so two damaged versions exist one after the
        // other.
        const auto second = flipMiddleByte (c.after);
        putBytes (file, second);
        playAndSave (c.file);
        // The newest damage becomes copy 1, and the earlier one moves to copy 2.
        EXPECT_EQ (contentOf (copies.getCopy (c.file, 1)), second);
        EXPECT_EQ (contentOf (copies.getCopy (c.file, 2)), c.damaged);
        for (const auto& [name, bytes] : earned)
        {
            if (name != c.file)
            {
                EXPECT_FALSE (copies.getCopy (name, 1).exists()) << name << ": a whole file is never set aside";
            }
        }
    }
}

// Merging keeps the best record on disk: the faster time, a time attack over none and the larger
// tally. A game that lost a record while reading therefore cannot write it away.
TEST_F (SaveFiles, AGameThatReadADamagedFileNeverLowersARecordOnDisk)
{
    // One game read the files whole; then they were damaged and a second game read what was left.
    const auto whole = files();
    put (GameSaveFiles::timesFileName, "1 450\r\n12 4567\r\n");
    put (GameSaveFiles::rankFileName, "name KAI\r\nopened 1\r\nta 9000\r\n");
    put (GameSaveFiles::rescueFileName, "rumbo 11\r\nvonny 55\r\n");
    const auto timesA = whole.loadBestTimes();
    const auto rankA = whole.loadRank();
    const auto talliesA = *whole.loadRescue();

    // Cut last lines and a line that is not text: the second game loses stage 12, the time attack
    // and vonny.
    put (GameSaveFiles::timesFileName, "1 450\r\n12 456");
    put (GameSaveFiles::rankFileName, "name KAI\r\nopened 1\r\nta 900");
    put (GameSaveFiles::rescueFileName, "rumbo 11\r\n\x80vonny 55\r\n");
    const auto damagedRead = files();
    auto timesB = damagedRead.loadBestTimes();
    auto rankB = damagedRead.loadRank();
    auto talliesB = *damagedRead.loadRescue();
    EXPECT_EQ (timesB[11], 0) << "the cut line is not taken for 4.56 s";
    EXPECT_EQ (rankB.bestTimeAttack, 0) << "nor ta 900 for 9.00 s";
    EXPECT_EQ (talliesB[4], 0);

    // The second game earns something and saves first, then the first game saves, then the
    // second again: the records the first game holds are back and stay.
    timesB[1] = 700;
    talliesB[0] = 12;
    ASSERT_TRUE (damagedRead.saveBestTimes (timesB));
    ASSERT_TRUE (damagedRead.saveRank (rankB));
    ASSERT_TRUE (damagedRead.saveRescue (talliesB));
    ASSERT_TRUE (whole.saveBestTimes (timesA));
    ASSERT_TRUE (whole.saveRank (rankA));
    ASSERT_TRUE (whole.saveRescue (talliesA));
    ASSERT_TRUE (damagedRead.saveBestTimes (timesB));
    ASSERT_TRUE (damagedRead.saveRank (rankB));
    ASSERT_TRUE (damagedRead.saveRescue (talliesB));

    // Stage 2's 700 and rumbo's 12 from the second game join the first game's 4567, 9000 and 55.
    // The other kinds are written as 0.
    EXPECT_EQ (bytes (GameSaveFiles::timesFileName), "1 450\r\n2 700\r\n12 4567\r\n");
    EXPECT_EQ (bytes (GameSaveFiles::rankFileName), "name KAI\r\nta 9000\r\nopened 1\r\n");
    EXPECT_EQ (bytes (GameSaveFiles::rescueFileName), "rumbo 12\r\npidge 0\r\nmossa 0\r\ntesk 0\r\nvonny 55\r\nquib 0\r\nzarra 0\r\nkelp 0\r\n");
}

// Five damaged best-score files in turn, each set aside by a save. Copy n is the n-th newest, and
// only copiesKept copies are kept.
TEST_F (SaveFiles, CopiesAreNumberedNewestFirstAndTheOldestIsDropped)
{
    const auto file = folder.getChildFile (GameSaveFiles::hiScoreFileName);
    const auto copies = copiesIn (folder);
    // What a build before the numbered copies set aside stays where it is.
    const auto olderCopy = file.getSiblingFile (juce::String (GameSaveFiles::hiScoreFileName) + ".damaged");
    ASSERT_TRUE (olderCopy.replaceWithText ("kept by an older build"));

    std::vector<std::string> damages;
    for (int i = 1; i <= 5; ++i)
    {
        // A leading NUL makes the file no text, and the digit makes each damage distinct.
        damages.push_back (std::string ("\0", 1) + std::to_string (i));
        putBytes (file, damages.back());
        ASSERT_TRUE (files().saveHiScore (i));
        ASSERT_TRUE (files().saveHiScore (i + 1)) << "the new file is whole: replaced, nothing more set aside";
    }
    EXPECT_EQ (bytes (GameSaveFiles::hiScoreFileName), "6");
    // damages[4] is copy 1, damages[3] is copy 2, and so on.
    for (int n = 1; n <= morva::game::DamagedCopies::copiesKept; ++n)
        EXPECT_EQ (contentOf (copies.getCopy (GameSaveFiles::hiScoreFileName, n)), damages[damages.size() - (size_t) n]) << n;
    EXPECT_FALSE (copies.getCopy (GameSaveFiles::hiScoreFileName, morva::game::DamagedCopies::copiesKept + 1).exists());
    // Exactly copiesKept files in the copies folder: the oldest was dropped.
    EXPECT_EQ (folder.getChildFile (morva::game::DamagedCopies::folderName).getNumberOfChildFiles (juce::File::findFilesAndDirectories),
               morva::game::DamagedCopies::copiesKept);
    // The '.damaged' file beside the save is left untouched.
    EXPECT_EQ (olderCopy.loadFileAsString(), "kept by an older build");
}
