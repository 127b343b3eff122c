// The editor's preset box on a private X server: its popup read afresh from disk, a preset
// chosen from it and what the editor shows of it, the step arrows, the folder command, files
// dropped on the editor, and a picture of the open menu.

#include "PresetEditor.h"

#include "PreferenceFiles.h"
#include "PresetTexts.h"
#include "ScreenGrab.h"
#include "TestPaths.h"
#include "WaitUntil.h"

namespace morva::test
{
namespace
{
// A preset text with only depth and no presetName attribute, so a loaded file is named by its file
// name.
std::string depthPreset (const char* depth)
{
    return std::string ("<MORVAPreset app=\"MORVA\"><MORVA><PARAM id=\"depth\" value=\"") + depth + "\"/></MORVA></MORVAPreset>";
}

/** The box's items as the popup lists them: headings, items and separators. */
std::vector<PresetMenuEntry> entriesOf (juce::ComboBox& box)
{
    // Walks only the root menu's top level. Each entry becomes a heading, a separator or an item
    // with its text and id, so the popup can be compared with the model's entries.
    std::vector<PresetMenuEntry> entries;
    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
    {
        const auto& item = it.getItem();
        const auto kind = item.isSectionHeader ? PresetMenuEntry::Kind::heading
                          : item.isSeparator   ? PresetMenuEntry::Kind::separator
                                               : PresetMenuEntry::Kind::item;
        entries.push_back ({ kind, item.text, item.itemID });
    }
    return entries;
}

using PresetBoxTest = PresetEditorTest;
} // namespace

// Files written after the editor exists must appear once the popup opens, including one in a
// subfolder of the data folder. Opening must not change the selection; choosing Room Kick loads
// depth 20, and the box follows on the next tick.
TEST_F (PresetBoxTest, ThePopupListsWhatIsOnDiskWhenItOpens)
{
    // Written after the editor was made: the popup reads the folders again as it opens.
    write (userFolder().getChildFile ("Warm Vocal.morvapreset"), depthPreset ("10"));
    write (dataFolder().getChildFile ("Drums/Room Kick.morvapreset"), depthPreset ("20"));

    auto* menu = openMenu();
    ASSERT_NE (menu, nullptr);
    const auto& model = presets().getActions().getMenu();
    EXPECT_EQ (entriesOf (box()), model.getEntries());
    EXPECT_NE (model.idForPresetName ("Warm Vocal"), 0);
    EXPECT_NE (model.idForPresetName ("Room Kick"), 0);
    EXPECT_EQ (box().getSelectedId(), PresetMenuModel::fullResetId) << "the box still shows what it showed";
    chooseInOpenMenu (*menu, model.idForPresetName ("Room Kick"));

    EXPECT_EQ (stateProperty ("presetName"), juce::String ("Room Kick"));
    EXPECT_TRUE (sameSetting (plain ("depth"), 20.0f));
    tick();
    EXPECT_EQ (box().getSelectedId(), model.idForPresetName ("Room Kick"));
}

TEST_F (PresetBoxTest, AFactoryPresetFromThePopupReachesTheDisplaysAndTheBox)
{
    // Ballad master's stereo settings are exactly the MASTER button's, which stays dark until
    // the user picks a stereo setting.
    choose (2001);
    // Ballad master is row 1, id 2001, and its undo step is named after it.
    EXPECT_EQ (stateProperty ("presetName"), juce::String ("[Ballad]_MASTER"));
    EXPECT_EQ (processor->undoManager.getUndoDescription(), juce::String ("Preset: [Ballad]_MASTER"));
    tick();
    EXPECT_EQ (box().getSelectedId(), 2001);
    auto& stereo = editor->getStereoRow();
    EXPECT_FALSE (stereo.getMasterButton().getToggleState());
    click (stereo.getMasterButton());
    tick();
    EXPECT_TRUE (stereo.getMasterButton().getToggleState());

    // Filter Open locks its Vuvir Ede and air nodes on the spectrum; the next preset frees them.
    auto& spectrum = editor->getToneRow().getSpectrum();
    // 2007 is Filter_Open and 2008 the next row, LoFi.
    choose (2007);
    tick();
    EXPECT_TRUE (spectrum.isAirLocked());
    EXPECT_FALSE (spectrum.isLowCutLocked());
    choose (2008);
    tick();
    EXPECT_FALSE (spectrum.isAirLocked());
    EXPECT_EQ (box().getSelectedId(), 2008);

    // The load's undo step stays open while the box flashes, then the next tick closes it.
    editor->getClock().advance (401.0);
    // After this tick, one undo goes back to Filter_Open and its name, so the LoFi load was its
    // own step.
    tick();
    processor->undo();
    EXPECT_EQ (stateProperty ("presetName"), juce::String ("[FX]_Filter_Open"));
}

// With a preset loaded, the folder command leaves the box on that preset, and choosing the same id
// again must still show it after the tick.
TEST_F (PresetBoxTest, ChoosingTheShownPresetAgainShowsItAfterTheBoxRested)
{
    const StandInOpener opener (scratch);
    choose (2003);
    tick();
    choose (PresetMenuModel::openFolderId);
    EXPECT_EQ (box().getSelectedId(), 2003) << "a preset loaded: the box goes on naming it";

    choose (2003);
    tick();
    EXPECT_EQ (box().getSelectedId(), 2003);
}

// The arrows step through the reset (1), the factory rows 2000 to 2029, then the user files from
// 1000, wrapping at both ends. Broken and Mine are listed in name order as 1000 and 1001. An
// unreadable file is selected but loads nothing, so the name stays that of the previous preset.
TEST_F (PresetBoxTest, TheArrowsWalkRoundTheResetTheFactoryRowsAndTheUserFiles)
{
    write (userFolder().getChildFile ("Broken.morvapreset"), "<MORVAPreset");
    write (userFolder().getChildFile ("Mine.morvapreset"), depthPreset ("33"));
    presets().rebuildMenu();
    ASSERT_EQ (presets().getActions().getMenu().idForPresetName ("Broken"), 1000);
    ASSERT_EQ (presets().getActions().getMenu().idForPresetName ("Mine"), 1001);

    struct Step
    {
        const char* what;
        bool down;
        int id;
        const char* presetName; ///< the name in the state afterwards
    };
    const Step steps[] {
        { "down from the reset to the first factory row", true, 2000, "[Anime]_Vo_Lead" },
        { "up to the reset", false, 1, "MORVA Full Reset" },
        { "up from the reset round to the last user file", false, 1001, "Mine" },
        { "up to a file that cannot be read: nothing loads, the box stays on it", false, 1000, "Mine" },
        { "up past it to the last factory row", false, 2029, "[TRAP]_MASTER" },
        { "down to the unreadable file", true, 1000, "[TRAP]_MASTER" },
        { "down past it", true, 1001, "Mine" },
        { "down round to the reset", true, 1, "MORVA Full Reset" },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.what);
        // Each step is checked before and after a tick, so the selection must not snap back when
        // the box refreshes.
        click (s.down ? presets().getDownButton() : presets().getUpButton());
        EXPECT_EQ (box().getSelectedId(), s.id);
        EXPECT_EQ (stateProperty ("presetName"), juce::String (s.presetName));
        tick();
        EXPECT_EQ (box().getSelectedId(), s.id);
    }

    // A name the box has no item for: the arrows start from the program's item, the reset.
    processor->setPresetName ("From an old project");
    tick();
    ASSERT_EQ (box().getSelectedId(), 0);
    click (presets().getDownButton());
    EXPECT_EQ (stateProperty ("presetName"), juce::String ("[Anime]_Vo_Lead"));
}

TEST_F (PresetBoxTest, TheFolderCommandOpensTheDataFolderAndTheBoxRests)
{
    const StandInOpener opener (scratch);
    // Sets a stale item without notification. Since nothing is loaded, the folder command must
    // replace it with the reset's item, and the opener must get the data folder as one argument.
    box().setSelectedId (2004, juce::dontSendNotification); // as if a stale item were shown
    choose (PresetMenuModel::openFolderId);
    EXPECT_EQ (box().getSelectedId(), PresetMenuModel::fullResetId) << "no preset loaded: the reset's item";
    EXPECT_EQ (opener.waitForCall(), "1|" + dataFolder().getFullPathName());
}

TEST_F (PresetBoxTest, APresetFileDroppedOnTheEditorIsKeptInUserAndLoaded)
{
    // A mixed-case extension still counts as a preset; a drag holding one preset path among others
    // is taken.
    const auto dropped = write (scratch.getChildFile ("Lead.MorvaPreset"), depthPreset ("44"));
    const auto folderLikeAPreset = scratch.getChildFile ("x.morvapreset");
    folderLikeAPreset.createDirectory();
    const juce::StringArray drag { scratch.getChildFile ("notes.txt").getFullPathName(), dropped.getFullPathName() };

    EXPECT_TRUE (editor->isInterestedInFileDrag (drag));
    EXPECT_FALSE (editor->isInterestedInFileDrag ({ scratch.getChildFile ("notes.txt").getFullPathName() }));

    // A folder named like a preset is dropped first and must load nothing.
    editor->filesDropped ({ folderLikeAPreset.getFullPathName() }, 10, 10);
    EXPECT_EQ (stateProperty ("presetName"), juce::String ("MORVA Full Reset"));

    editor->filesDropped (drag, 10, 10);
    // The copy keeps the file name with its case and the same content, and after a tick the box
    // selects the kept file's item.
    const auto kept = userFolder().getChildFile ("Lead.MorvaPreset");
    ASSERT_TRUE (kept.existsAsFile());
    EXPECT_EQ (kept.loadFileAsString(), dropped.loadFileAsString());
    EXPECT_TRUE (sameSetting (plain ("depth"), 44.0f));
    EXPECT_EQ (stateProperty ("presetName"), juce::String ("Lead"));
    tick();
    EXPECT_EQ (box().getSelectedId(), presets().getActions().getMenu().idForUserFile (kept));
    EXPECT_NE (box().getSelectedId(), 0);
}

// For each language the User folder is emptied and the reset loaded. Each row writes its file,
// checks the drag is taken while the file exists, deletes it for the gone row, then drops. It
// expects either a refusal text in the box with no item selected, or the copy loaded and selected
// under its name.
TEST_F (PresetBoxTest, EachDroppedFileIsKeptAndLoadedOrTheBoxSaysWhyNotInTheEditorsLanguage)
{
    struct Drop
    {
        const char* what;
        const char* fileName;
        std::string content;     ///< written before the drag
        bool folder = false;     ///< a folder of that name instead
        bool goneAtDrop = false; ///< there while dragged over the editor, gone when dropped
        const char* english = nullptr;  ///< the box's text; nullptr: the preset is kept and loaded
        const char* japanese = nullptr;
    };
    const std::vector<Drop> drops {
        { "0 bytes", "Empty.morvapreset", "", false, false, "Not loaded: not a preset", "読み込めません: プリセットではありません" },
        { "over the size limit", "Huge.morvapreset", depthPreset ("44") + std::string (1 << 20, ' '), false, false,
          "Not loaded: over 1 MiB", "読み込めません: 1 MiB を超えています" },
        { "a folder with a preset's name", "Folder.morvapreset", "", true, false, "Not loaded: a folder", "読み込めません: フォルダです" },
        { "gone before it is read", "Gone.morvapreset", depthPreset ("44"), false, true,
          "Not loaded: file not found", "読み込めません: ファイルが見つかりません" },
        { "a valid preset", "Good Drop.morvapreset", depthPreset ("44") },
    };

    for (const int language : { 1, 0 })
    {
        saveLanguageIndex (language);
        userFolder().deleteRecursively();
        presets().handleChoice (PresetMenuModel::fullResetId);
        tick();
        for (const auto& d : drops)
        {
            SCOPED_TRACE (std::string (d.what) + (language == 0 ? ", ja" : ", en"));
            const auto file = scratch.getChildFile (d.fileName);
            file.deleteRecursively();
            d.folder ? (void) file.createDirectory() : (void) write (file, d.content);
            const juce::StringArray drag { scratch.getChildFile ("notes.txt").getFullPathName(), file.getFullPathName() };
            ASSERT_TRUE (editor->isInterestedInFileDrag (drag));
            if (d.goneAtDrop)
                file.deleteFile();
            const auto nameBefore = stateProperty ("presetName");

            editor->filesDropped (drag, 10, 10);
            tick();

            const auto kept = userFolder().getChildFile (d.fileName);
            if (d.english != nullptr)
            {
                EXPECT_FALSE (kept.exists()) << "not copied";
                // The refusal shows as the box's text in the language saved; index 0 gives the
                // Japanese text.
                EXPECT_EQ (box().getText(), juce::String::fromUTF8 (language == 0 ? d.japanese : d.english));
                EXPECT_EQ (box().getSelectedId(), 0);
                EXPECT_EQ (stateProperty ("presetName"), nameBefore) << "nothing loaded";
            }
            else
            {
                EXPECT_TRUE (kept.existsAsFile()) << "copied";
                EXPECT_TRUE (sameSetting (plain ("depth"), 44.0f));
                EXPECT_EQ (box().getText(), juce::String ("Good Drop"));
                EXPECT_EQ (box().getSelectedId(), presets().getActions().getMenu().idForUserFile (kept));
            }
        }
    }
}

// Chooses [POPS]_MASTER (2018) so the menu opens with a factory row selected and two user files
// listed. It saves a picture of the open menu, then closes it with Escape.
TEST_F (PresetBoxTest, PictureOfTheOpenPresetMenu)
{
    write (userFolder().getChildFile ("Warm Vocal.morvapreset"), depthPreset ("10"));
    write (userFolder().getChildFile ("Drums/Room Kick.morvapreset"), depthPreset ("20"));
    choose (2018);
    tick();

    auto* menu = openMenu();
    ASSERT_NE (menu, nullptr);
    EXPECT_GT (menu->getHeight(), 300);

    // The menu's window is drawn once the X server has mapped it: its last row, below the
    // editor, is no longer the bare screen.
    const auto area = editor->getScreenBounds().withHeight (80).getUnion (menu->getScreenBounds());
    const auto below = menu->getScreenBounds().removeFromBottom (8).removeFromLeft (menu->getWidth() / 2);
    const auto bare = juce::Colours::black;
    juce::Image shot;
    // Repaints, pumps messages and grabs again until the sampled pixel is no longer black, for up
    // to 60000.
    ASSERT_TRUE (waitUntil ([&]
    {
        menu->getPeer()->performAnyPendingRepaintsNow();
        pump();
        shot = grabScreen (area);
        const auto corner = below.getCentre() - area.getPosition();
        return shot.isValid() && shot.getPixelAt (corner.x, corner.y) != bare;
    }, 60000)) << "the menu's window was not drawn";

    const auto folder = juce::File (morva::test::pathFromEnvironment ("MORVA_ARTEFACT_DIR")).getChildFile ("editor");
    folder.createDirectory();
    const auto file = folder.getChildFile ("preset_menu_open.png");
    // FileOutputStream writes at the end of an existing file, so the old picture is deleted first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (shot, out);

    // Escape closes it without a choice.
    menu->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    pump();
    EXPECT_FALSE (box().isPopupActive());
    EXPECT_EQ (stateProperty ("presetName"), juce::String ("[POPS]_MASTER"));
}

} // namespace morva::test
