// The preset menu as data: what the box lists from the user's folders, and where its items and
// step arrows lead.

#include "PresetTestSupport.h"

#include "FactoryPresets.h"
#include "PresetMenuModel.h"
#include "PresetTexts.h"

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

TEST (PresetMenuItems, RestingItemIsNoneWhileAPresetIsLoaded)
{
    EXPECT_EQ (PresetMenuModel::restingItem (true, 0), 0);
    EXPECT_EQ (PresetMenuModel::restingItem (false, 0), 1);
}

} // namespace morva::test
