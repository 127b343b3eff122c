// The preset menu as data: what the box lists from the user's folders, and where its items and
// step arrows lead.

#include "PresetTestSupport.h"

#include "FactoryPresets.h"
#include "PresetMenuModel.h"
#include "PresetTexts.h"

#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace morva::test
{
namespace
{
/** The menu as lines: "# heading", "id text" or "---". */
juce::StringArray linesOf (const PresetMenuModel& menu)
{
    juce::StringArray lines;
    for (const auto& e : menu.getEntries())
    {
        switch (e.kind)
        {
            case PresetMenuEntry::Kind::heading: lines.add ("# " + e.text); break;
            case PresetMenuEntry::Kind::item: lines.add (juce::String (e.id) + " " + e.text); break;
            case PresetMenuEntry::Kind::separator: lines.add ("---"); break;
        }
    }
    return lines;
}

/** The lines after the last factory row and before the commands: the user's banks. */
juce::StringArray userPartOf (const PresetMenuModel& menu)
{
    auto lines = linesOf (menu);
    const int lastFactory = lines.indexOf ("2029 [TRAP]_MASTER");
    lines.removeRange (0, lastFactory + 1);
    lines.removeRange (lines.size() - 3, 3);
    return lines;
}

class PresetMenuTest : public PresetTest
{
protected:
    PresetMenuModel menu;

    void rebuild() { menu.rebuild (dataFolder()); }
};
} // namespace

TEST_F (PresetMenuTest, WithoutUserFilesItListsTheResetTheTenBanksAndTheCommands)
{
    rebuild();
    const auto lines = linesOf (menu);

    EXPECT_EQ (lines[0], "# PRESET BANKS");
    EXPECT_EQ (lines[1], "1 MORVA Full Reset");
    const juce::StringArray commands { "---", "900 " + presetText::saveCommand(), "901 " + presetText::openFolderCommand() };
    EXPECT_EQ (juce::StringArray (lines.strings.data() + lines.size() - 3, 3), commands);

    // Each bank: a separator, its heading, then its rows in table order.
    const juce::StringArray banks { "DRAVIK / [Anime]", "DRAVIK / [Ballad]", "DRAVIK / [EDM]", "DRAVIK / [FX]",
                                    "DRAVIK / [IDOL]", "DRAVIK / [KAYOU]", "DRAVIK / [POPS]", "DRAVIK / [ROCK]",
                                    "DRAVIK / [Speech]", "DRAVIK / [TRAP]" };
    juce::StringArray headings;
    int row = 0;
    for (int i = 2; i < lines.size() - 3; ++i)
    {
        if (lines[i] == "---")
        {
            headings.add (lines[++i].fromFirstOccurrenceOf ("# ", false, false));
            continue;
        }
        EXPECT_EQ (lines[i], juce::String (2000 + row) + " " + factoryPresets[(size_t) row].name);
        EXPECT_TRUE (juce::String (factoryPresets[(size_t) row].bankKey).replace ("/", " / ") == headings[headings.size() - 1]);
        ++row;
    }
    EXPECT_EQ (row, 30);
    EXPECT_EQ (headings, banks);
    EXPECT_TRUE (menu.getUserFiles().isEmpty());
    EXPECT_TRUE (userFolder().isDirectory()) << "the menu makes the User folder for the save command";
}

TEST_F (PresetMenuTest, UserFoldersComeByNameWithTheUserFolderLast)
{
    write (dataFolder().getChildFile ("Zed/z.morvapreset"), "x");
    write (dataFolder().getChildFile ("Mix/b.morvapreset"), "x");
    write (dataFolder().getChildFile ("Mix/A.morvapreset"), "x");
    write (dataFolder().getChildFile ("_old/hidden.morvapreset"), "x");
    write (dataFolder().getChildFile ("loose.morvapreset"), "x");
    write (userFolder().getChildFile ("Lead.alt.morvapreset"), "x");
    write (userFolder().getChildFile ("LOUD.MORVAPRESET"), "x");
    write (userFolder().getChildFile ("notes.txt"), "x");
    write (userFolder().getChildFile ("_old/kept.morvapreset"), "x");
    write (userFolder().getChildFile ("Vocals/Warm.morvapreset"), "x");
    ASSERT_EQ (::symlink ("..", userFolder().getChildFile ("Vocals/up").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("../..", userFolder().getChildFile ("Vocals/top").getFullPathName().toRawUTF8()), 0);

    rebuild();
    const juce::StringArray expected {
        "---", "# Mix", "1000 A", "1001 b",
        "---", "# Zed", "1002 z",
        "---", "# User", "1003 Lead.alt", "1004 LOUD",
        "---", "# User / Vocals", "1005 Warm",
        "---", "# User / _old", "1006 kept",
    };
    EXPECT_EQ (userPartOf (menu), expected);
    EXPECT_EQ (menu.userFileFor (1005), userFolder().getChildFile ("Vocals/Warm.morvapreset"));
    EXPECT_EQ (menu.userFileFor (1007), juce::File());
    EXPECT_EQ (menu.idForUserFile (userFolder().getChildFile ("LOUD.MORVAPRESET")), 1004);
    EXPECT_EQ (menu.idForUserFile (userFolder().getChildFile ("loud.morvapreset")), 0) << "paths compare exactly";
}

TEST_F (PresetMenuTest, ALinkToALargeTreeHidesNoBankAndTheMenuIsReadAgainOnlyWhenAFolderChanged)
{
    // 10,000 folders outside the user data folder, a preset somewhere inside, and a link to them
    // in the User folder beside two ordinary banks.
    // In memory where the system has such a folder: ten thousand folders on a busy disk take
    // long to make and to remove.
    const juce::File memory ("/dev/shm");
    const auto tree = (memory.isDirectory() ? memory : scratch).getNonexistentChildFile ("morva-preset-tree", {}, false);
    const std::string treePath = tree.getFullPathName().toStdString();
    struct RemovedAtTheEnd
    {
        std::string path;
        ~RemovedAtTheEnd()
        {
            std::error_code ignored;
            std::filesystem::remove_all (path, ignored);
        }
    } const removeTree { treePath };
    ASSERT_EQ (::mkdir (treePath.c_str(), 0755), 0);
    for (int i = 0; i < 100; ++i)
    {
        const auto branch = treePath + "/" + std::to_string (i);
        ASSERT_EQ (::mkdir (branch.c_str(), 0755), 0);
        for (int j = 0; j < 99; ++j)
            ASSERT_EQ (::mkdir ((branch + "/" + std::to_string (j)).c_str(), 0755), 0);
    }
    write (tree.getChildFile ("0/0/far.morvapreset"), "x");
    write (userFolder().getChildFile ("a.morvapreset"), "x");
    write (dataFolder().getChildFile ("Mix/b.morvapreset"), "x");
    ASSERT_EQ (::symlink (tree.getFullPathName().toRawUTF8(), userFolder().getChildFile ("Big").getFullPathName().toRawUTF8()), 0);
    // A link that stays inside the folder listed is followed.
    write (userFolder().getChildFile ("Sub/s.morvapreset"), "x");
    ASSERT_EQ (::symlink ("Sub", userFolder().getChildFile ("Also").getFullPathName().toRawUTF8()), 0);

    EXPECT_TRUE (menu.refresh (dataFolder())) << "read on its first opening";
    const juce::StringArray expected { "---", "# Mix",          "1000 b", "---", "# User", "1001 a", "---", "# User / Also",
                                       "1002 s", "---", "# User / Sub", "1003 s" };
    EXPECT_EQ (userPartOf (menu), expected);

    // Kept between openings while nothing changes, even inside the linked tree.
    EXPECT_FALSE (menu.refresh (dataFolder()));
    write (tree.getChildFile ("1/1/farther.morvapreset"), "x");
    EXPECT_FALSE (menu.refresh (dataFolder())) << "the linked tree is not watched";
    {
        // Written over in place, as an editor saving without a temporary file does.
        juce::FileOutputStream out (dataFolder().getChildFile ("Mix/b.morvapreset"));
        ASSERT_TRUE (out.openedOk());
        out.setPosition (0);
        ASSERT_TRUE (out.truncate().wasOk());
        out.writeText ("changed contents, same name", false, false, nullptr);
    }
    EXPECT_FALSE (menu.refresh (dataFolder())) << "a file's contents are not the menu's business";

    // Read again after a file comes, goes or is renamed in a folder the menu lists, or a new bank.
    struct Change
    {
        const char* what;
        std::function<void()> make;
        const char* shows;
    };
    const Change changes[] {
        { "a file added to User", [] { write (userFolder().getChildFile ("c.morvapreset"), "x"); }, "c" },
        { "a file added below User", [] { write (userFolder().getChildFile ("Sub/t.morvapreset"), "x"); }, "t" },
        { "a file renamed in Mix", [] { dataFolder().getChildFile ("Mix/b.morvapreset").moveFileTo (dataFolder().getChildFile ("Mix/d.morvapreset")); }, "d" },
        { "a new bank", [] { write (dataFolder().getChildFile ("New/n.morvapreset"), "x"); }, "n" },
        { "a file removed", [] { userFolder().getChildFile ("a.morvapreset").deleteFile(); }, nullptr },
    };
    for (const auto& change : changes)
    {
        change.make();
        EXPECT_TRUE (menu.refresh (dataFolder())) << change.what;
        EXPECT_FALSE (menu.refresh (dataFolder())) << change.what << ", then nothing";
        if (change.shows != nullptr)
        {
            EXPECT_NE (menu.idForPresetName (change.shows), 0) << change.what;
        }
    }
    EXPECT_EQ (menu.idForPresetName ("a"), 0);
    EXPECT_EQ (menu.idForPresetName ("far"), 0);
    EXPECT_TRUE (menu.refresh (dataFolder().getChildFile ("Mix"))) << "another folder is read";
}

TEST_F (PresetMenuTest, NoUserItemReachesTheFactoryIds)
{
    for (int i = 0; i < 1005; ++i)
        write (dataFolder().getChildFile ("Library/p" + juce::String (i).paddedLeft ('0', 4) + ".morvapreset"), "x");
    write (userFolder().getChildFile ("Mine.morvapreset"), "x");

    rebuild();
    EXPECT_EQ (menu.getUserFiles().size(), PresetMenuModel::maxUserFiles);
    for (const auto& e : menu.getEntries())
    {
        if (e.kind == PresetMenuEntry::Kind::item && e.id >= PresetMenuModel::firstFactoryId)
        {
            EXPECT_EQ (e.text, juce::String (factoryPresets[(size_t) (e.id - 2000)].name)) << e.id;
        }
    }

    // The user's own presets stay listed; the other folder gives way.
    EXPECT_NE (menu.idForPresetName ("Mine"), 0);
    EXPECT_EQ (menu.idForUserFile (userFolder().getChildFile ("Mine.morvapreset")), 1999);
}

TEST_F (PresetMenuTest, PresetNamesFindTheirItems)
{
    write (userFolder().getChildFile ("Mine.morvapreset"), "x");
    write (userFolder().getChildFile ("[POPS]_MASTER.morvapreset"), "x");
    rebuild();

    const std::vector<std::pair<const char*, int>> cases {
        { "MORVA Full Reset", 1 },
        { "[POPS]_MASTER", 2018 },      // the factory item before a user file of the same name
        { "Mine", 1000 },
        { "[AfReco]_MASTER", 2028 },    // an older bank name
        { "Nothing like it", 0 },
        { "", 0 },
    };
    for (const auto& [name, id] : cases)
        EXPECT_EQ (menu.idForPresetName (name), id) << name;
}

TEST_F (PresetMenuTest, StepArrowsGoRoundTheResetTheFactoryRowsAndTheUserFiles)
{
    write (userFolder().getChildFile ("A.morvapreset"), "x");
    write (userFolder().getChildFile ("B.morvapreset"), "x");
    rebuild();

    struct Step { int selected, lastProgram, delta, expected; };
    const std::vector<Step> steps {
        { 1, 0, 1, 2000 },
        { 2029, 0, 1, 1000 },
        { 1001, 0, 1, 1 },
        { 1, 0, -1, 1001 },
        { 2000, 0, -1, 1 },
        { 0, 0, 1, 2000 },     // no item shown: from the last program's item
        { 900, 0, 1, 2000 },   // not in the walk: from the reset
    };
    for (const auto& s : steps)
        EXPECT_EQ (menu.stepFrom (s.selected, s.lastProgram, s.delta), s.expected)
            << "from " << s.selected << " by " << s.delta;
}

} // namespace morva::test
