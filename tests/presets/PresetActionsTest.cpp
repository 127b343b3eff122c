// What the preset box does with a choice, a dropped file and a saved name, as the editor and
// the host see it.

#include "PresetTestSupport.h"

#include "FolderOpener.h"
#include "PreferenceFiles.h"
#include "PresetActions.h"
#include "PresetDialogTexts.h"
#include "PresetDrop.h"
#include "PresetSaveFlow.h"
#include "PresetTexts.h"
#include "ScopedEnv.h"
#include "ScopedSettingsFolder.h"
#include "WaitUntil.h"

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

namespace morva::test
{
namespace
{
// Builds the smallest preset text used here: one PARAM with the id and value, presetName "x" and,
// when uiSelect is given, a uiSelect attribute. The loaded name comes from the file name, not from
// this attribute: Airy.morvapreset loads as "Airy". In the choice table, a uiSelect of "air"
// reaches the editor as the locks "air".
std::string presetSetting (const std::string& id, const std::string& value, const std::string& uiSelect = "")
{
    return "<MORVAPreset app=\"MORVA\" presetName=\"x\"" + (uiSelect.empty() ? "" : " uiSelect=\"" + uiSelect + "\"")
           + "><MORVA><PARAM id=\"" + id + "\" value=\"" + value + "\"/></MORVA></MORVAPreset>";
}

/** The actions with every editor callback recorded. */
class PresetActionsTest : public PresetTest
{
protected:
    // Builds the actions on the fixture's processor and wires every editor callback to a counter
    // or list the tests read. It then rebuilds the menu so it lists the folders as they are when
    // the test starts; tests that write files later must rebuild it again.
    void SetUp() override
    {
        PresetTest::SetUp();
        actions = std::make_unique<PresetActions> (*processor);
        actions->onFlash = [this] { ++flashes; };
        actions->onShowSaveDialog = [this] { ++saveDialogs; };
        actions->onShowItem = [this] (int id)
        {
            shownItems.push_back (id);
            shown.push_back ("#" + juce::String (id));
        };
        actions->onShowName = [this] (const juce::String& name) { shown.push_back (name); };
        actions->onPresetLocks = [this] (const juce::String& l) { locks = l; };
        actions->onOpenFolder = [this] (const juce::File& f) { opened.push_back (f); };
        actions->onDropHandled = [this] { ++repaints; };
        actions->onDropRefused = [this] (const juce::String& why) { refusals.add (why); };
        actions->onStereoFromPreset = [this] { ++stereoMarks; };
        actions->rebuildMenu();
    }

    void TearDown() override
    {
        // The actions were built from *processor, so they are released before the base teardown
        // runs.
        actions.reset();
        PresetTest::TearDown();
    }

    int idOf (const juce::String& presetName)
    {
        actions->rebuildMenu();
        return actions->getMenu().idForPresetName (presetName);
    }

    std::unique_ptr<PresetActions> actions;
    // Callback counters; tests that run several cases zero the ones they check before each case.
    int flashes = 0, saveDialogs = 0, repaints = 0, stereoMarks = 0;
    std::vector<int> shownItems;
    std::vector<juce::String> shown; ///< items as "#id", names the menu does not list as they are
    juce::StringArray refusals;
    // "untouched" tells a call that handed on no locks apart from one that handed on an empty
    // string.
    juce::String locks = "untouched";
    // Each folder the open-folder callback was handed, in order.
    std::vector<juce::File> opened;
};
} // namespace

// Table-driven: each row chooses one menu id and lists the callbacks and state changes it must
// cause; anything a row leaves null must stay as it was before the choice.
TEST_F (PresetActionsTest, EachKindOfItemDoesItsOwnWork)
{
    // Two user files: Airy with a uiSelect, and Broken, cut off after its tag name so it cannot be
    // parsed. With only these two listed, the user id 1002 lies beyond them.
    write (userFolder().getChildFile ("Airy.morvapreset"), presetSetting ("depth", "33.0", "air"));
    write (userFolder().getChildFile ("Broken.morvapreset"), "<MORVAPreset");
    actions->rebuildMenu();
    const int airy = actions->getMenu().idForPresetName ("Airy"), broken = actions->getMenu().idForPresetName ("Broken");

    // Members after stereoFromPreset have defaults so short rows can leave them out.
    struct Choice
    {
        const char* what;
        int id;
        int flashes;
        const char* presetName;    ///< nullptr: unchanged
        const char* dravikOrigin;  ///< "": removed, nullptr: unchanged
        const char* locks;         ///< nullptr: not handed on
        bool stereoFromPreset;     ///< the stereo buttons were told the settings are a preset's
        int saveDialogs = 0;
        std::vector<juce::String> shown {}; ///< what the box was set to: "#id" for an item, else a name
        int openedFolders = 0;
        const char* nameBefore = "Before"; ///< the preset name in the state beforehand
    };
    // shown records items as "#" plus the id, so the expected entry for Airy's item is built the
    // same way.
    const auto airyItem = "#" + juce::String (airy);
    // Factory rows start at 2000, so 2007 is [FX]_Filter_Open and 2030 is one past the thirtieth
    // row. 1 is the full reset, 900 opens the save dialog and 901 opens the data folder; 0, 950
    // and -1 must do nothing. For 901 the box goes to the item of the name in the state when the
    // menu lists it, to the name itself when it does not, to item 1 after the reset, and to 0 when
    // the name is empty.
    const std::vector<Choice> choices {
        { "a factory row", 2007, 1, "[FX]_Filter_Open", "[FX]_Filter_Open", "gp,air", true },
        { "a user file", airy, 1, "Airy", "", "air", true },
        { "an unreadable user file still drops the factory origin", broken, 1, nullptr, "", nullptr, false },
        { "a user item beyond the listed files", 1002, 1, nullptr, "", nullptr, false },
        { "a factory id beyond the rows", 2030, 1, nullptr, nullptr, nullptr, false },
        { "the save command", 900, 0, nullptr, nullptr, nullptr, false, 1 },
        { "the folder command: the box names the preset loaded, the folder opens", 901, 0, nullptr, nullptr, nullptr, false, 0, { airyItem }, 1, "Airy" },
        { "the folder command with a name the menu does not list shows that name", 901, 0, nullptr, nullptr, nullptr, false, 0, { "Before" }, 1 },
        { "the full reset", 1, 1, "MORVA Full Reset", nullptr, "", true },
        { "the folder command after the reset rests on the reset", 901, 0, nullptr, nullptr, nullptr, false, 0, { "#1" }, 1, "MORVA Full Reset" },
        { "the folder command with no name in the state leaves the box blank", 901, 0, nullptr, nullptr, nullptr, false, 0, { "#0" }, 1, "" },
        { "no item", 0, 0, nullptr, nullptr, nullptr, false },
        { "an id between the ranges", 950, 0, nullptr, nullptr, nullptr, false },
        { "a negative id", -1, 0, nullptr, nullptr, nullptr, false },
    };

    for (const auto& c : choices)
    {
        SCOPED_TRACE (c.what);
        // Every case starts from the same origin and its own name, with counters and lists
        // cleared, so no row depends on the result of the one before.
        processor->setStateProperty ("dravikOrigin", "Before");
        processor->setPresetName (c.nameBefore);
        flashes = saveDialogs = stereoMarks = 0;
        shown.clear();
        opened.clear();
        locks = "untouched";

        actions->choose (c.id);

        EXPECT_EQ (flashes, c.flashes);
        // A null presetName means the name set beforehand must remain; for the folder rows that is
        // their nameBefore.
        EXPECT_EQ (stateProperty ("presetName"), juce::String (c.presetName != nullptr ? c.presetName : c.nameBefore));
        // An expected "" is a removed origin, which stateProperty reads back as an empty string;
        // user files remove it even when they cannot be read.
        EXPECT_EQ (stateProperty ("dravikOrigin"), juce::String (c.dravikOrigin != nullptr ? c.dravikOrigin : "Before"));
        EXPECT_EQ (locks, juce::String (c.locks != nullptr ? c.locks : "untouched"));
        EXPECT_EQ (stereoMarks, c.stereoFromPreset ? 1 : 0);
        EXPECT_EQ (saveDialogs, c.saveDialogs);
        EXPECT_EQ (shown, c.shown);
        EXPECT_EQ ((int) opened.size(), c.openedFolders);
        if (c.openedFolders > 0)
        {
            // The folder command opens the data folder itself.
            EXPECT_EQ (opened[0], dataFolder());
        }
    }
}

// Loads [POPS]_MASTER (row 18) and turns the voice lock on. The reset must return every parameter
// to its default, turn the lock off, record one undo step named only "Preset" and set the program
// index to 0. A single undo must then bring back all the loaded values and the name.
TEST_F (PresetActionsTest, TheFullResetIsOneUndoStepAndClearsTheVoiceLock)
{
    actions->choose (2018);
    processor->setStateProperty ("voiceLock", true);
    const auto loaded = plainValues();

    actions->choose (PresetMenuModel::fullResetId);
    for (const auto& [id, value] : plainValues())
        EXPECT_TRUE (sameSetting (value, defaultOf (id))) << id;
    EXPECT_EQ (stateProperty ("voiceLock"), juce::String ("0"));
    EXPECT_EQ (processor->undoManager.getUndoDescription(), juce::String ("Preset"));
    EXPECT_EQ (actions->getLastProgramIndex(), 0);

    processor->undo();
    for (const auto& [id, value] : plainValues())
        EXPECT_TRUE (sameSetting (value, loaded.at (id))) << id;
    EXPECT_EQ (stateProperty ("presetName"), juce::String ("[POPS]_MASTER"));
}

TEST_F (PresetActionsTest, OneUndoTakesBackAChosenPresetAndItsName)
{
    moveEveryParameter();
    processor->setPresetName ("Mine");
    // Closing the step seals the moved parameters and the name "Mine" into their own step, so the
    // undo after choosing 2026 ([POPS]_Vo_Lead2) reverts only the load and must land exactly on
    // the values recorded here.
    processor->closeUndoStep ({});
    const auto before = plainValues();

    actions->choose (2026);
    processor->undo();
    for (const auto& [id, value] : plainValues())
        EXPECT_TRUE (sameSetting (value, before.at (id))) << id;
    EXPECT_EQ (stateProperty ("presetName"), juce::String ("Mine"));
}

// Each row starts from an empty User folder and drops a file with depth 21, so depth 21 afterwards
// shows the dropped settings were loaded, whichever copy was read.
TEST_F (PresetActionsTest, DroppedFilesAreKeptInTheUserFolderOnce)
{
    struct Drop
    {
        const char* what;
        const char* inUser;     ///< the content of User/Lead.morvapreset beforehand; nullptr: none
        bool userHasFolder;     ///< a folder holds the name instead
        bool fromUser;          ///< the file dropped lies in the User folder itself
        const char* loadedName; ///< the preset name afterwards
        int userEntries;        ///< entries of the User folder afterwards
    };
    // mine and theirs differ only in depth, so "the same file" means the same content: an
    // identical copy in User is loaded in place, while a different one makes the drop take
    // Lead(2).
    const auto mine = presetSetting ("depth", "21.0"), theirs = presetSetting ("depth", "42.0");
    const std::vector<Drop> drops {
        { "a new name is copied in", nullptr, false, false, "Lead", 1 },
        { "the same file again loads the copy", "mine", false, false, "Lead", 1 },
        { "a different file of that name gets the next free name", "theirs", false, false, "Lead(2)", 2 },
        { "a folder of that name: the next free name", nullptr, true, false, "Lead(2)", 2 },
        { "a file in the User folder loads where it is", "mine", false, true, "Lead", 1 },
    };

    for (const auto& d : drops)
    {
        SCOPED_TRACE (d.what);
        userFolder().deleteRecursively();
        userFolder().createDirectory();
        if (d.inUser != nullptr)
            write (userFolder().getChildFile ("Lead.morvapreset"), juce::String (d.inUser) == "mine" ? mine : theirs);
        if (d.userHasFolder)
            userFolder().getChildFile ("Lead.morvapreset").createDirectory();
        // For the row dropping from User itself, the file dropped is the copy written just above,
        // whose content is mine.
        const auto dropped = d.fromUser ? userFolder().getChildFile ("Lead.morvapreset")
                                        : write (scratch.getChildFile ("Lead.morvapreset"), mine);
        processor->setStateProperty ("dravikOrigin", "[POPS]_MASTER");
        repaints = stereoMarks = 0;

        // pickDroppedPreset skips notes.txt and takes the preset path, which the drop handler then
        // loads.
        const auto picked = pickDroppedPreset ({ "/somewhere/notes.txt", dropped.getFullPathName() });
        ASSERT_EQ (picked, dropped.getFullPathName());
        actions->loadDroppedPreset (picked);

        EXPECT_EQ (stateProperty ("presetName"), juce::String (d.loadedName));
        EXPECT_TRUE (sameSetting (plain ("depth"), 21.0f));
        EXPECT_EQ (userFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), d.userEntries);
        EXPECT_TRUE (dropped.existsAsFile()) << "the dropped file stays where it was";
        EXPECT_NE (actions->getMenu().idForPresetName (d.loadedName), 0) << "the menu lists the kept file";
        // Loading a dropped file removes the factory origin set just before the drop.
        EXPECT_FALSE (processor->parameters.state.hasProperty ("dravikOrigin"));
        EXPECT_EQ (repaints, 1);
        EXPECT_EQ (stereoMarks, 1);
    }
}

// Loads [EDM]_MASTER (2005) first so each refusal can be seen to leave its name and depth alone.
// Each bad file is dropped once per language and must be refused with the text presetDialogText
// gives for its problem.
TEST_F (PresetActionsTest, ADroppedFileThatCannotBeLoadedIsNotCopiedAndTheBoxSaysWhyInTheEditorsLanguage)
{
    const ScopedSettingsFolder settings;
    const auto pipe = scratch.getChildFile ("Pipe.morvapreset");
    // mkfifo makes a named pipe, which is not a regular file; the row with empty content drops it
    // and expects the unreadable problem.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0644), 0);
    struct Drop
    {
        const char* what;
        std::string content; ///< empty: the pipe
        PresetProblem problem;
    };
    // 1 << 20 is 1048576 bytes, so a whole preset followed by that many spaces is refused as too
    // large although the XML in it is good. A preset holding only trim_mode counts as having no
    // settings.
    const std::vector<Drop> drops {
        { "larger than 1 MiB", presetSetting ("depth", "21.0") + std::string (1 << 20, ' '), PresetProblem::tooLarge },
        { "not XML", "<MORVAPreset app=", PresetProblem::notAPreset },
        { "XML of another kind", "<html><body/></html>", PresetProblem::notAPreset },
        { "no parameter it knows", presetSetting ("no_such_id", "1.0"), PresetProblem::noSettings },
        { "only the trim's mode, which no preset sets", presetSetting ("trim_mode", "0.0"), PresetProblem::noSettings },
        { "a pipe", {}, PresetProblem::unreadable },
    };

    actions->choose (2005);
    const auto loadedName = stateProperty ("presetName");
    const float depth = plain ("depth");
    // Language index 1 is English and 0 Japanese, as the trace labels show.
    for (const int language : { 1, 0 })
    {
        saveLanguageIndex (language);
        juce::StringArray reasons;
        for (const auto& d : drops)
        {
            SCOPED_TRACE (std::string (d.what) + (language == 0 ? ", ja" : ", en"));
            // Every row but the pipe rewrites the same Lead.morvapreset with its own content.
            const auto dropped = d.content.empty() ? pipe : write (scratch.getChildFile ("Lead.morvapreset"), d.content);
            refusals.clear();
            repaints = 0;

            actions->loadDroppedPreset (dropped.getFullPathName());

            EXPECT_EQ (userFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "nothing copied";
            EXPECT_EQ (stateProperty ("presetName"), loadedName) << "the loaded preset stays";
            EXPECT_EQ (plain ("depth"), depth);
            EXPECT_EQ (actions->getMenu().idForPresetName ("Lead"), 0);
            EXPECT_EQ (repaints, 1);
            ASSERT_EQ (refusals.size(), 1) << "the box is told why";
            EXPECT_EQ (refusals[0], presetDialogText::dropRefused (d.problem, language));
            EXPECT_TRUE (refusals[0].isNotEmpty());
            reasons.addIfNotAlreadyThere (refusals[0]);
        }
        // Six rows carry four problems, two rows each sharing notAPreset and noSettings, so four
        // distinct texts per language means each problem has its own text.
        EXPECT_EQ (reasons.size(), 4) << "one reason for each kind of fault: " << reasons.joinIntoString (" | ");
    }
    EXPECT_TRUE (presetDialogText::dropRefused (PresetProblem::tooLarge, 1).contains ("1 MiB"));
    // The notAPreset text differs between the two languages.
    EXPECT_NE (presetDialogText::dropRefused (PresetProblem::notAPreset, 0), presetDialogText::dropRefused (PresetProblem::notAPreset, 1));

    // A good file is still kept and loaded, and nobody is told of a fault.
    refusals.clear();
    // After all the refusals a good Lead.morvapreset is still copied in and loaded, so a refused
    // drop leaves nothing behind that blocks the same name.
    actions->loadDroppedPreset (write (scratch.getChildFile ("Lead.morvapreset"), presetSetting ("depth", "21.0")).getFullPathName());
    EXPECT_TRUE (refusals.isEmpty());
    EXPECT_EQ (stateProperty ("presetName"), juce::String ("Lead"));
    EXPECT_TRUE (userFolder().getChildFile ("Lead.morvapreset").existsAsFile());
}

// Drop checks, with the English texts. isPresetDrag and pickDroppedPreset go by the extension in
// any letter case: .MorvaPreset counts, but a file named just morvapreset does not.
TEST_F (PresetActionsTest, OnlyAPlainPresetFileIsTakenFromADropAndAnyOtherSaysWhy)
{
    const ScopedSettingsFolder settings;
    saveLanguageIndex (1);
    const auto good = write (scratch.getChildFile ("Good.MORVAPRESET"), presetSetting ("depth", "1.0"));
    // (1 << 20) + 1 spaces is 1048577 bytes, one past the limit; this file is refused for its size
    // even though it is not XML either.
    const auto big = write (scratch.getChildFile ("Big.morvapreset"), std::string ((1 << 20) + 1, ' '));
    const auto empty = write (scratch.getChildFile ("Empty.morvapreset"), "");
    const auto folderNamedLikeAPreset = scratch.getChildFile ("x.morvapreset");
    folderNamedLikeAPreset.createDirectory();
    const auto gone = scratch.getChildFile ("Gone.morvapreset").getFullPathName();

    EXPECT_TRUE (isPresetDrag ({ "/a/b.txt", "/a/c.MorvaPreset" }));
    EXPECT_FALSE (isPresetDrag ({ "/a/b.txt", "/a/morvapreset" }));
    EXPECT_EQ (pickDroppedPreset ({ "/a/b.txt", "/a/morvapreset" }), juce::String()) << "no preset path: nothing to take";
    EXPECT_EQ (pickDroppedPreset ({}), juce::String());

    struct Drop
    {
        const char* what;
        juce::StringArray paths;
        int picked;          ///< the path taken from them
        const char* refusal; ///< what the box is told, in English; nullptr: kept and loaded
    };
    // picked is the index in paths of the path pickDroppedPreset must return. In the first row the
    // oversized file comes before the good one and is the one taken, so the good file is never
    // tried. A relative path is reported as not found.
    const std::vector<Drop> drops {
        { "over the size limit, before a good file: the first preset path decides",
          { "/a/b.txt", big.getFullPathName(), good.getFullPathName() }, 1, "Not loaded: over 1 MiB" },
        { "a folder named like a preset", { folderNamedLikeAPreset.getFullPathName() }, 0, "Not loaded: a folder" },
        { "a file gone before it is read", { gone }, 0, "Not loaded: file not found" },
        { "a path that names no place", { "relative.morvapreset" }, 0, "Not loaded: file not found" },
        { "an empty file", { empty.getFullPathName() }, 0, "Not loaded: not a preset" },
        { "a plain preset file after another kind of file", { "/a/b.txt", good.getFullPathName() }, 1, nullptr },
    };
    for (const auto& d : drops)
    {
        SCOPED_TRACE (d.what);
        refusals.clear();
        repaints = 0;

        const auto picked = pickDroppedPreset (d.paths);
        EXPECT_EQ (picked, d.paths[d.picked]);
        actions->loadDroppedPreset (picked);

        EXPECT_EQ (repaints, 1);
        if (d.refusal != nullptr)
        {
            EXPECT_EQ (refusals.joinIntoString (" | "), juce::String (d.refusal)) << "the box is told why, once";
            EXPECT_EQ (userFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "nothing copied";
            // Each refused row keeps the full reset's name, since only the last row loads
            // anything.
            EXPECT_EQ (stateProperty ("presetName"), juce::String ("MORVA Full Reset"));
        }
        else
        {
            EXPECT_TRUE (refusals.isEmpty());
            EXPECT_EQ (stateProperty ("presetName"), juce::String ("Good"));
            // The kept copy keeps the dropped file's name, upper-case extension included.
            EXPECT_TRUE (userFolder().getChildFile ("Good.MORVAPRESET").existsAsFile());
        }
    }
}

// Runs PresetSaveFlow through the name step and, when asked, the overwrite question. It then
// checks the Next value of each step, the failure text, the items the box was set to and the files
// on disk.
TEST_F (PresetActionsTest, SavingAsksBeforeReplacingAndTheBoxNeverKeepsAStaleItem)
{
    using Next = PresetSaveFlow::Next;
    struct Save
    {
        const char* what;
        const char* existing;   ///< a file in the User folder beforehand; nullptr: none
        bool presetLoaded;      ///< a preset was loaded before the save
        bool confirmed;         ///< the dialog's save button
        const char* typed;
        Next afterName;
        bool replace = true;    ///< the answer to the question, when it is asked
        Next afterQuestion = Next::finished;
        juce::String failure {};
        bool readOnly = false;
        std::vector<int> shown {}; ///< items the box was set to (0: none)
    };
    const auto question = presetText::overwriteMessage ("Vocal A");
    // Item 1000 is the first user file, the only one after a save into an empty folder; 2000 is
    // the first factory row, loaded when presetLoaded is set, and 1 is the reset. "A/B" becomes
    // the same file name as the existing AB. An existing file named only by the extension makes an
    // empty name ask before it fails.
    const std::vector<Save> saves {
        { "a new name is saved and its item selected", nullptr, true, true, "  Vocal A ", Next::finished, true, Next::finished, {}, false, { 1000 } },
        { "cancelling after a preset shows the preset still loaded", nullptr, true, false, "Vocal A", Next::finished, true, Next::finished, {}, false, { 2000 } },
        { "cancelling rests the box on the reset without one", nullptr, false, false, "Vocal A", Next::finished, true, Next::finished, {}, false, { 1 } },
        { "an existing name asks, and replacing saves", "Vocal A", true, true, "Vocal A", Next::askOverwrite, true, Next::finished, {}, false, { 1000 } },
        { "an existing name asks, and cancelling shows the preset still loaded", "Vocal A", true, true, "Vocal A", Next::askOverwrite, false, Next::finished, {}, false, { 2000 } },
        { "names that become the same file name ask about it", "AB", true, true, "A/B", Next::askOverwrite, true, Next::finished, {}, false, { 1000 } },
        { "an empty name fails and rests", nullptr, false, true, "  ", Next::showFailure, true, Next::finished, presetText::noNameError(), false, { 1 } },
        { "a file named only by the extension asks about an empty name, then fails", "", true, true, "", Next::askOverwrite, true, Next::showFailure, presetText::noNameError(), false, { 2000 } },
        { "a failed direct save shows the preset still loaded", nullptr, true, true, "Vocal A", Next::showFailure, true, Next::finished, presetText::writeError(), true, { 2000 } },
        { "a failed replace shows it too", "Vocal A", true, true, "Vocal A", Next::askOverwrite, true, Next::showFailure, presetText::writeError(), true, { 2000 } },
    };

    for (const auto& s : saves)
    {
        SCOPED_TRACE (s.what);
        // Each row starts from an empty User folder holding only its existing file, whose content
        // "old" shows whether it was replaced.
        userFolder().deleteRecursively();
        userFolder().createDirectory();
        if (s.existing != nullptr)
            write (userFolder().getChildFile (juce::String (s.existing) + ".morvapreset"), "old");
        // Loads the first factory row or the reset, so a cancelled or failed save can be seen to
        // leave the box on what was loaded.
        s.presetLoaded ? actions->choose (2000) : actions->choose (PresetMenuModel::fullResetId);
        const auto nameBefore = stateProperty ("presetName");
        shownItems.clear();

        PresetSaveFlow flow (*actions);
        // For the failing rows the folder is made read-only and the file size limit is set to 0.
        // SIGXFSZ is raised by a write past that limit and ends the process by default, so it is
        // ignored to make the write fail with an error instead.
        const auto folderMode = s.readOnly ? 0555 : 0755;
        ::chmod (userFolder().getFullPathName().toRawUTF8(), (mode_t) folderMode);
        rlimit saved {};
        getrlimit (RLIMIT_FSIZE, &saved);
        if (s.readOnly)
        {
            // Root may write anyway: then the disk is full.
            auto none = saved;
            none.rlim_cur = 0;
            setrlimit (RLIMIT_FSIZE, &none);
            signal (SIGXFSZ, SIG_IGN);
        }

        auto next = flow.nameEntered (s.confirmed, s.typed);
        EXPECT_EQ (next, s.afterName);
        if (next == Next::askOverwrite)
        {
            // The question is only compared for rows typing "Vocal A", the name it was built for.
            if (juce::String (s.typed) == "Vocal A")
            {
                EXPECT_EQ (flow.overwriteQuestion(), question);
            }
            next = flow.overwriteAnswered (s.replace);
            EXPECT_EQ (next, s.afterQuestion);
        }

        // The limit and the folder mode are restored before the checks so the next row can delete
        // and refill the folder.
        setrlimit (RLIMIT_FSIZE, &saved);
        ::chmod (userFolder().getFullPathName().toRawUTF8(), 0755);

        EXPECT_EQ (flow.failureText(), s.failure);
        EXPECT_EQ (shownItems, s.shown);
        // Only a save that succeeded sets the box to item 1000. The state then holds the typed
        // name trimmed, so "  Vocal A " becomes "Vocal A"; any other row keeps the name loaded
        // before.
        const bool saved_ = s.shown == std::vector<int> { 1000 };
        EXPECT_EQ (stateProperty ("presetName"), saved_ ? juce::String (s.typed).trim() : nameBefore);
        if (saved_)
        {
            // The new or replaced file must not hold the old content, while a file not replaced
            // must keep it.
            EXPECT_NE (actions->getMenu().userFileFor (1000).loadFileAsString(), "old");
        }
        else if (s.existing != nullptr)
        {
            EXPECT_EQ (userFolder().getChildFile (juce::String (s.existing) + ".morvapreset").loadFileAsString(), "old");
        }
    }
}

} // namespace morva::test

namespace morva::test
{
// Puts a script named xdg-open first on PATH that writes its argument count and first argument to
// heard.txt. It then opens a folder whose name is full of shell syntax: quotes, $( ), backticks
// and a semicolon. "1|" plus the exact path means the folder went as a single argument, and the
// absence of the file those commands name shows nothing interpreted the name.
TEST_F (PresetTest, TheFolderGoesToTheFileBrowserAsOneArgumentThatNoShellReads)
{
    // A stand-in for the desktop's opener that writes down what it was given.
    const auto bin = scratch.getChildFile ("bin");
    const auto heard = scratch.getChildFile ("heard.txt");
    write (bin.getChildFile ("xdg-open"), "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + heard.getFullPathName().toStdString() + "'\n");
    ASSERT_EQ (::chmod (bin.getChildFile ("xdg-open").getFullPathName().toRawUTF8(), 0755), 0);
    const ScopedEnv path ("PATH", (bin.getFullPathName() + ":/usr/bin:/bin").toRawUTF8());

    const auto folder = scratch.getChildFile ("Presets \"$(touch pwned)\" `touch pwned` ; touch pwned");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (openInFileBrowser (folder));

    // The opener runs apart from the test, so the test waits, up to 60000, for heard.txt to fill.
    EXPECT_TRUE (waitUntil ([&heard] { return heard.getSize() > 0; }, 60000)) << "the opener did not run";
    EXPECT_EQ (heard.loadFileAsString(), "1|" + folder.getFullPathName());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
    EXPECT_FALSE (scratch.getChildFile ("pwned").exists());

    // A folder that does not exist is not handed on, and the call reports false.
    EXPECT_FALSE (openInFileBrowser (scratch.getChildFile ("missing")));
}
} // namespace morva::test
