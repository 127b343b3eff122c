/*
 * Checks the on-disk preference files against a throwaway settings tree: where the folder is
 * found, how each reader turns file bytes into an index or factor, and how writers replace files.
 * The fixture points XDG_CONFIG_HOME at a fresh temporary root and pins the locale variables, so
 * every test starts with no folder and an English fallback. Most reader tests are tables of cases
 * run in a loop. Each case first deletes the folder, then creates nothing, a directory in place of
 * the file, or raw bytes. Writer tests then inspect the exact bytes and every entry left in the
 * folder.
 */
#include "ui/look/PreferenceFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include "ScopedEnv.h"

using morva::test::ScopedEnv;

namespace
{
/** Points the settings folder at a fresh temporary tree and pins the locale variables. */
class PreferenceFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A random 64-bit suffix plus getNonexistentChildFile gives each run its own root, so
        // parallel or leftover runs never share preference files.
        root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("morva_prefs_" + juce::String (juce::Random::getSystemRandom().nextInt64()), "");
        ASSERT_TRUE (root.createDirectory());
        // With XDG_CONFIG_HOME set to the root, the settings folder resolves to root/DRAVIK/MORVA,
        // the path folder() rebuilds below.
        xdg.emplace ("XDG_CONFIG_HOME", root.getFullPathName().toRawUTF8());
        // LC_ALL and LC_MESSAGES are unset and LANG is C.UTF-8, so a language lookup with no file
        // lands on English (index 1) unless a case sets LC_ALL.
        lcAll.emplace ("LC_ALL", nullptr);
        lcMessages.emplace ("LC_MESSAGES", nullptr);
        lang.emplace ("LANG", "C.UTF-8");
    }

    void TearDown() override
    {
        // Released in the reverse order of SetUp, so each variable gets back the value it had
        // before the fixture, and only then is the tree removed.
        lang.reset();
        lcMessages.reset();
        lcAll.reset();
        xdg.reset();
        root.deleteRecursively();
    }

    // The folder the code under test is expected to use; it is never created here, so tests can
    // check whether the writers create it.
    juce::File folder() const { return root.getChildFile ("DRAVIK").getChildFile ("MORVA"); }
    juce::File file (const char* name) const { return folder().getChildFile (name); }

    void writeRaw (const char* name, const void* data, size_t size)
    {
        // Writers of raw input create the folder themselves, because each case deletes it first.
        ASSERT_TRUE (folder().createDirectory());
        ASSERT_TRUE (file (name).replaceWithData (data, size));
    }

    void writeRaw (const char* name, const std::string& text) { writeRaw (name, text.data(), text.size()); }

    /** Every entry of the settings folder, hidden ones included. */
    juce::StringArray folderEntries() const
    {
        juce::StringArray names;
        for (const auto& f : folder().findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
            names.add (f.getFileName());
        // A case-sensitive sort makes the order stable, so the result compares directly with a
        // literal StringArray.
        names.sort (false);
        return names;
    }

    juce::File root;
    // Held in optionals so SetUp can build them after the root exists and TearDown can end them in
    // a chosen order.
    std::optional<ScopedEnv> xdg, lcAll, lcMessages, lang;
};

// How a case prepares the file under test.
enum class FileSetup
{
    missing,
    // A directory with the file's name, so the reader finds the path but cannot read it as a file.
    folderOfThatName,
    text,
};

struct Case
{
    // Shown through SCOPED_TRACE so a failing row names itself.
    const char* label;
    FileSetup setup;
    std::string content;
    // The value the loader must return for this content.
    int expected;
};

// The result is the head plus maxPreferenceFileBytes + 10 spaces, so it is always more than ten
// bytes over the limit, whatever the head.
std::string hugeFile (const std::string& head)
{
    // A valid value followed by white space past the read limit: the reader must not take it.
    return head + std::string ((size_t) morva::prefs::maxPreferenceFileBytes + 10, ' ');
}
} // namespace

TEST_F (PreferenceFilesTest, SettingsFolderFollowsXdgThenHome)
{
    // The fixture's XDG path is taken as given.
    EXPECT_EQ (getSettingsFolder(), folder());

    {
        ScopedEnv noXdg ("XDG_CONFIG_HOME", nullptr);
        ScopedEnv home ("HOME", "/home/someone");
        // With XDG unset, the base becomes HOME plus .config.
        EXPECT_EQ (getSettingsFolder().getFullPathName(), "/home/someone/.config/DRAVIK/MORVA");
    }
    {
        // A relative XDG_CONFIG_HOME is ignored just as if it were unset, and HOME is used
        // instead.
        ScopedEnv relativeXdg ("XDG_CONFIG_HOME", "relative/dir");
        ScopedEnv home ("HOME", "/home/someone");
        EXPECT_EQ (getSettingsFolder().getFullPathName(), "/home/someone/.config/DRAVIK/MORVA");
    }
    {
        // No base at all: no folder, so nothing is read from or written to the working folder.
        ScopedEnv noXdg ("XDG_CONFIG_HOME", nullptr);
        ScopedEnv noHome ("HOME", nullptr);
        // With neither base, the folder is an empty File. The loaders then return their defaults
        // (theme 0, scale step 2), and the write at 105 goes nowhere.
        EXPECT_EQ (getSettingsFolder(), juce::File());
        EXPECT_EQ (loadThemeIndex(), 0);
        saveThemeIndex (4);
        EXPECT_EQ (loadScaleIndex(), 2);
    }
    EXPECT_FALSE (folder().exists()) << "readers never create the folder";
}

TEST_F (PreferenceFilesTest, ThemeAndOutMeterReadersFallBackToZero)
{
    // Themes accept 0 to 15, read as a leading integer the way strtol reads one. So "7abc" gives
    // 7, "3.9" gives 3 and "+5" gives 5. A value past int64 saturates, then fails the range check
    // and gives 0. A UTF-8 BOM is skipped. UTF-16LE text with a BOM is decoded, so bytes 1,0,2,0
    // read as "12". An oversized file is rejected whole even though it starts with 7.
    const Case themeCases[] {
        { "missing", FileSetup::missing, "", 0 },
        { "folder named theme.txt", FileSetup::folderOfThatName, "", 0 },
        { "empty", FileSetup::text, "", 0 },
        { "blank, 7, CR LF", FileSetup::text, " 7\r\n", 7 },
        { "15", FileSetup::text, "15", 15 },
        { "16", FileSetup::text, "16", 0 },
        { "-1", FileSetup::text, "-1", 0 },
        { "abc", FileSetup::text, "abc", 0 },
        { "7abc", FileSetup::text, "7abc", 7 },
        { "3.9", FileSetup::text, "3.9", 3 },
        { "+5", FileSetup::text, "+5", 5 },
        { "saturating", FileSetup::text, "99999999999999999999999", 0 },
        { "binary garbage", FileSetup::text, std::string ("\xff\xfe\x00\x01\x80", 5), 0 },
        { "utf-8 bom", FileSetup::text, "\xef\xbb\xbf" "9", 9 },
        { "utf-16 bom", FileSetup::text, std::string ("\xff\xfe" "1\0" "2\0", 6), 12 },
        { "huge", FileSetup::text, hugeFile ("7"), 0 },
    };

    for (const auto& c : themeCases)
    {
        SCOPED_TRACE (c.label);
        // Cleared on every row, so a directory or file left by the previous case cannot change
        // this one's result.
        folder().deleteRecursively();
        if (c.setup == FileSetup::folderOfThatName)
            ASSERT_TRUE (file ("theme.txt").createDirectory());
        else if (c.setup == FileSetup::text)
            writeRaw ("theme.txt", c.content);

        EXPECT_EQ (loadThemeIndex(), c.expected);
    }

    // The output meter mode accepts only 0 to 4; anything else, including unreadable or oversized
    // files, gives 0.
    const Case meterCases[] {
        { "missing", FileSetup::missing, "", 0 },
        { "folder named outmeter.txt", FileSetup::folderOfThatName, "", 0 },
        { "4", FileSetup::text, "4", 4 },
        { "5", FileSetup::text, "5", 0 },
        { "-3", FileSetup::text, "-3", 0 },
        { "garbage", FileSetup::text, "meter", 0 },
        { "huge", FileSetup::text, hugeFile ("2"), 0 },
    };

    for (const auto& c : meterCases)
    {
        SCOPED_TRACE (c.label);
        folder().deleteRecursively();
        if (c.setup == FileSetup::folderOfThatName)
            ASSERT_TRUE (file ("outmeter.txt").createDirectory());
        else if (c.setup == FileSetup::text)
            writeRaw ("outmeter.txt", c.content);

        EXPECT_EQ (loadOutMeterMode(), c.expected);
    }
}

// scale.txt holds either a step index or, when it contains a dot, a factor. Steps map to factors:
// 0 gives 0.5, 2 gives 1.0, 3 gives 1.5 and 4 gives 2.5. Integers outside 0 to 4 give the default
// step 2 and factor 1.0. A factor is clamped to 0.5 to 2.5, so "3.0" gives 2.5 and "0.1" gives
// 0.5. Text that is not a number but has a dot, such as "x.y" or "nan.0", ends at 0.5. The step is
// the one nearest the factor: 1.3 is 0.2 from 1.5 and 0.3 from 1.0, so it gives step 3. An exact
// halfway value takes the lower step.
TEST_F (PreferenceFilesTest, ScaleReadersGiveStepAndFactor)
{
    struct ScaleCase
    {
        const char* label;
        FileSetup setup;
        std::string content;
        int step;
        float factor;
    };

    const ScaleCase cases[] {
        { "missing", FileSetup::missing, "", 2, 1.0f },
        { "folder named scale.txt", FileSetup::folderOfThatName, "", 2, 1.0f },
        { "empty", FileSetup::text, "", 2, 1.0f },
        { "3", FileSetup::text, "3", 3, 1.5f },
        { "0 with CR LF", FileSetup::text, "0\r\n", 0, 0.5f },
        { "7", FileSetup::text, "7", 2, 1.0f },
        { "-1", FileSetup::text, "-1", 2, 1.0f },
        { "1.3", FileSetup::text, "1.3", 3, 1.3f },
        { "3.0", FileSetup::text, "3.0", 4, 2.5f },
        { "0.1", FileSetup::text, "0.1", 0, 0.5f },
        { "x.y", FileSetup::text, "x.y", 0, 0.5f },
        { "0.625 ties go to the earlier step", FileSetup::text, "0.625", 0, 0.625f },
        { "0.875 ties keep 1.0", FileSetup::text, "0.875", 2, 0.875f },
        { "1.25 ties keep 1.0", FileSetup::text, "1.25", 2, 1.25f },
        { "1.75", FileSetup::text, "1.75", 3, 1.75f },
        { "1.250 as the shell writes it", FileSetup::text, "1.250", 2, 1.25f },
        { "nan.0", FileSetup::text, "nan.0", 0, 0.5f },
        { "huge", FileSetup::text, hugeFile ("1.5"), 2, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        folder().deleteRecursively();
        if (c.setup == FileSetup::folderOfThatName)
            ASSERT_TRUE (file ("scale.txt").createDirectory());
        else if (c.setup == FileSetup::text)
            writeRaw ("scale.txt", c.content);

        EXPECT_EQ (loadScaleIndex(), c.step);
        EXPECT_FLOAT_EQ (loadUiScale(), c.factor);
    }
}

// The file must hold exactly one of ja, en, ko, zh or es, giving 0 to 4; trailing CR LF is
// allowed. Anything else, including "EN", falls back to the locale's language prefix. Prefixes
// with no match, such as pt or C, give English.
TEST_F (PreferenceFilesTest, LanguageComesFromFileThenLocaleThenEnglish)
{
    struct LanguageCase
    {
        const char* label;
        FileSetup setup;
        std::string content;
        const char* locale; // LC_ALL; null leaves it unset (LANG is C.UTF-8)
        int expected;
    };

    const LanguageCase cases[] {
        { "ja", FileSetup::text, "ja", nullptr, 0 },
        { "en with CR LF", FileSetup::text, "en\r\n", nullptr, 1 },
        { "ko", FileSetup::text, "ko", nullptr, 2 },
        { "zh", FileSetup::text, "zh", nullptr, 3 },
        { "es", FileSetup::text, "es", nullptr, 4 },
        { "EN matches nothing, locale decides", FileSetup::text, "EN", "ja_JP.UTF-8", 0 },
        { "missing, Portuguese locale", FileSetup::missing, "", "pt_BR.UTF-8", 1 },
        { "missing, Chinese locale", FileSetup::missing, "", "zh_CN.UTF-8", 3 },
        { "missing, Korean locale", FileSetup::missing, "", "ko_KR.UTF-8", 2 },
        { "missing, Spanish locale", FileSetup::missing, "", "es_ES.UTF-8", 4 },
        { "missing, C locale", FileSetup::missing, "", nullptr, 1 },
        { "folder named language.txt", FileSetup::folderOfThatName, "", "ja_JP", 0 },
        { "garbage", FileSetup::text, "\x01\x02zz", "ko", 2 },
        { "huge", FileSetup::text, hugeFile ("ja"), "es_MX", 4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        folder().deleteRecursively();
        if (c.setup == FileSetup::folderOfThatName)
            ASSERT_TRUE (file ("language.txt").createDirectory());
        else if (c.setup == FileSetup::text)
            writeRaw ("language.txt", c.content);

        // Scoped to one iteration, so LC_ALL returns to unset before the next row.
        ScopedEnv locale ("LC_ALL", c.locale);
        EXPECT_EQ (loadLanguageIndex(), c.expected);
    }

    // LC_ALL wins over LC_MESSAGES, which wins over LANG; nothing set at all means English.
    folder().deleteRecursively();
    {
        ScopedEnv messages ("LC_MESSAGES", "ko_KR.UTF-8");
        ScopedEnv language ("LANG", "zh_TW.UTF-8");
        // LC_ALL is unset by the fixture, so LC_MESSAGES (Korean, 2) is chosen ahead of LANG
        // (Chinese).
        EXPECT_EQ (loadLanguageIndex(), 2);
    }
    {
        ScopedEnv language ("LANG", nullptr);
        // With every locale variable unset, the locale name itself defaults to "en".
        EXPECT_EQ (morva::prefs::getUserLocaleName(), "en");
        EXPECT_EQ (loadLanguageIndex(), 1);
    }
}

TEST_F (PreferenceFilesTest, WritersCreateTheFolderAndWriteExactBytes)
{
    // Writers must create the DRAVIK/MORVA folders on their own.
    ASSERT_FALSE (root.getChildFile ("DRAVIK").exists());

    saveLanguageIndex (3);
    ASSERT_TRUE (file ("language.txt").existsAsFile());
    // The code is written bare, with no newline, hence the size of exactly 2.
    EXPECT_EQ (file ("language.txt").loadFileAsString(), "zh");
    EXPECT_EQ (file ("language.txt").getSize(), 2);
    EXPECT_EQ (loadLanguageIndex(), 3);

    for (int theme = 0; theme < 16; ++theme)
    {
        saveThemeIndex (theme);
        EXPECT_EQ (loadThemeIndex(), theme);
    }
    EXPECT_EQ (file ("theme.txt").loadFileAsString(), "15");

    for (int step = 0; step < 5; ++step)
    {
        saveScaleIndex (step);
        // Steps are written as plain integers, which the reader takes as indices rather than
        // factors.
        EXPECT_EQ (file ("scale.txt").loadFileAsString(), juce::String (step));
        EXPECT_EQ (loadScaleIndex(), step);
    }

    saveUiScale (1.2374f);
    // Factors are written with three decimals, so 1.2374 becomes "1.237", and that rounded value
    // is what is read back.
    EXPECT_EQ (file ("scale.txt").loadFileAsString(), "1.237");
    EXPECT_FLOAT_EQ (loadUiScale(), 1.237f);
    saveUiScale (9.0f);
    // 9.0 is clamped to the 2.5 maximum before it is written.
    EXPECT_EQ (file ("scale.txt").loadFileAsString(), "2.500");

    // Only the three preference files: no temporary file is left behind.
    EXPECT_EQ (folderEntries(), juce::StringArray ({ "language.txt", "scale.txt", "theme.txt" }));
}

TEST_F (PreferenceFilesTest, OutOfRangeWritesTouchNothing)
{
    // Valid values first, so the ignored writes below have something they could overwrite.
    saveScaleIndex (1);
    saveThemeIndex (6);
    saveLanguageIndex (0);

    // Scale steps above 4 or below 0, themes outside 0 to 15 and languages outside 0 to 4 are all
    // dropped without touching the files.
    saveScaleIndex (5);
    saveScaleIndex (-1);
    saveThemeIndex (-1);
    saveThemeIndex (16);
    saveLanguageIndex (5);
    saveLanguageIndex (-2);

    EXPECT_EQ (file ("scale.txt").loadFileAsString(), "1");
    EXPECT_EQ (file ("theme.txt").loadFileAsString(), "6");
    EXPECT_EQ (file ("language.txt").loadFileAsString(), "ja");

    folder().deleteRecursively();
    // The range check comes before any folder creation.
    saveThemeIndex (99);
    EXPECT_FALSE (folder().exists()) << "an ignored write creates no folder";
}

TEST_F (PreferenceFilesTest, AFailedReplaceKeepsTheOldStateAndLeavesNoTemporaryFile)
{
    // A folder where the file should be: the rename cannot replace it.
    ASSERT_TRUE (file ("theme.txt").getChildFile ("keep").create());
    // The write fails; the directory and its content stay, and no side file remains in the folder.
    saveThemeIndex (5);
    EXPECT_TRUE (file ("theme.txt").isDirectory());
    EXPECT_TRUE (file ("theme.txt").getChildFile ("keep").existsAsFile());
    EXPECT_EQ (folderEntries(), juce::StringArray ({ "theme.txt" }));

    // A long old value replaced by a short one: exactly the new bytes, nothing of the old tail.
    writeRaw ("language.txt", "en" + std::string (300, ' ') + "garbage");
    // The file is replaced rather than overwritten in place, so none of the old 309 bytes survive.
    saveLanguageIndex (2);
    EXPECT_EQ (file ("language.txt").getSize(), 2);
    EXPECT_EQ (file ("language.txt").loadFileAsString(), "ko");
}

TEST (PreferenceParsing, LeadingIntegerLikeStrtol)
{
    using morva::prefs::parseLeadingInteger;

    // Leading whitespace is skipped, then an optional sign and digits are read, and parsing stops
    // at the first non-digit. A sign not followed directly by a digit gives 0. Values beyond int64
    // clamp to its min or max.
    const std::pair<const char*, juce::int64> cases[] {
        { "7", 7 }, { "  42xyz", 42 }, { "-12", -12 }, { "+3", 3 }, { "abc", 0 }, { "", 0 },
        { "3.9", 3 }, { "- 4", 0 }, { "\t\n 8", 8 },
        { "9223372036854775807", std::numeric_limits<juce::int64>::max() },
        { "99999999999999999999", std::numeric_limits<juce::int64>::max() },
        { "-99999999999999999999", std::numeric_limits<juce::int64>::min() },
    };

    // The input text is streamed into the failure message so a failing entry is identifiable.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (parseLeadingInteger (text), expected) << text;
}
