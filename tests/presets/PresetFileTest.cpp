// Preset files read and written for real in a folder of the test's own.

#include "PresetTestSupport.h"

#include "PresetFile.h"
#include "PresetTexts.h"

#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

namespace morva::test
{
namespace
{
// Wraps the given PARAM lines in a MORVAPreset root with app and presetName "T" and a MORVA state
// element. Both attribute strings are spliced raw into the opening tags, so each must begin with a
// space, as " uiSelect=\"gp,air\"" does.
std::string preset (const std::string& params, const std::string& rootAttributes = "", const std::string& stateAttributes = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<MORVAPreset app=\"MORVA\" presetName=\"T\"" + rootAttributes + ">\n"
           "  <MORVA" + stateAttributes + ">\n" + params + "  </MORVA>\n</MORVAPreset>\n";
}

// The value goes in unescaped, so cases can hand the reader text such as "abc", "", "inf" or
// "1e999" exactly as written.
std::string paramXml (const std::string& id, const std::string& value)
{
    return "    <PARAM id=\"" + id + "\" value=\"" + value + "\"/>\n";
}

/** A document of exactly size bytes: a preset padded with a comment. */
std::string presetOfSize (std::size_t size)
{
    // The head is a valid preset with depth at 12, and the comment after the root only pads the
    // size. The subtraction is unsigned, so size must be at least the head plus 7 bytes. For 1 <<
    // 20 the spaces fill whatever the head and the 7 comment bytes leave, so the file is exactly
    // 1048576 bytes.
    const auto head = preset (paramXml ("depth", "12.0"));
    const std::string open = "<!--", close = "-->";
    return head + open + std::string (size - head.size() - open.size() - close.size(), ' ') + close;
}

using Maker = std::function<void (const juce::File&)>;

// The bytes are captured by value, so the maker outlives its argument. They are written raw, which
// lets a byte-order mark or bytes that are not UTF-8 reach the disk as given.
Maker text (std::string bytes)
{
    return [bytes] (const juce::File& f) { f.replaceWithData (bytes.data(), bytes.size()); };
}

// Makes a FIFO at the preset's path. A reader that opened it and waited for a writer would block,
// which finishesSoon reports.
Maker pipe()
{
    return [] (const juce::File& f) { ASSERT_EQ (::mkfifo (f.getFullPathName().toRawUTF8(), 0600), 0); };
}

// The target pointer is kept, not copied, so it must outlive the maker; the callers pass string
// literals.
Maker linkTo (const char* target)
{
    return [target] (const juce::File& f) { ASSERT_EQ (::symlink (target, f.getFullPathName().toRawUTF8()), 0); };
}

// Makes a directory under a preset's name, so the loader meets something that exists but is no
// file.
Maker folder()
{
    return [] (const juce::File& f) { ASSERT_TRUE (f.createDirectory()); };
}

// One row of the read test. It gives the file to create, whether the load should apply, and what
// the parameters, uiSelect and undo history must look like afterwards.
struct ReadCase
{
    // Label shown through SCOPED_TRACE on every failure of this row.
    const char* what;
    // Name created in a freshly emptied case folder; it also decides the expected undo name.
    const char* fileName;
    Maker make;
    // Expected return of loadPresetFile. When false, every parameter must keep its moved value and
    // the undo history must not grow.
    bool applies;
    std::vector<std::pair<const char*, float>> values; ///< all others at their defaults
    const char* uiSelect = "";                          ///< nullptr: the caller's text is kept
    // Checked against the newest undo description only when applies is true.
    const char* undoName = "Preset: T";
};

/** Runs out of time rather than hanging the test program: a call that never returns is left
    behind on a thread of its own and reported. */
template <typename Function>
bool finishesSoon (Function&& f)
{
    // The promise is shared with the detached thread, so set_value still has a live object when
    // the wait below has already given up.
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    // The thread is detached, so a call that never returns is abandoned instead of blocking the
    // test program's exit.
    std::thread ([done, f = std::forward<Function> (f)]() mutable { f(); done->set_value(); }).detach();
    // True only if the call finished within 10 seconds.
    return finished.wait_for (std::chrono::seconds (10)) == std::future_status::ready;
}
} // namespace

TEST_F (PresetTest, ReadingFilesTakesOnlyWhatAPresetMaySay)
{
    // Each pass wraps the previous string, giving 200 nested <a> elements to append after the
    // params.
    std::string deep;
    for (int i = 0; i < 200; ++i)
        deep = "<a>" + deep + "</a>";
    // Target for the DOCTYPE case. A parser that fetched the external document would open a FIFO
    // with no writer and block, so the case can only pass by refusing it unread.
    const auto fifo = scratch.getChildFile ("source.pipe");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    // Trailing fields left out take their defaults: uiSelect "" and undo name "Preset: T". A
    // nullptr uiSelect means the loader must not touch the caller's string.
    const std::vector<ReadCase> cases {
        { "one known value; every other parameter returns to its default", "T.morvapreset",
          text (preset (paramXml ("eq_freq", "165.0"))), true, { { "eq_freq", 165.0f } } },
        { "a PARAM without a value gives its default", "T.morvapreset",
          text (preset ("    <PARAM id=\"depth\"/>\n" + paramXml ("gain_h", "3.0"))), true, { { "gain_h", 3.0f } } },
        { "ids that are no parameters are ignored", "T.morvapreset",
          text (preset (paramXml ("st_center", "68.0") + paramXml ("eq_q", "0.9"))), true, { { "eq_q", 0.9f } } },
        { "only ids that are no parameters: nothing happens", "T.morvapreset",
          text (preset (paramXml ("st_center", "68.0") + paramXml ("lim_auto", "1.0"))), false, {} },
        { "no PARAM at all: nothing happens", "T.morvapreset", text (preset ("")), false, {} },
        { "values outside a range are clamped, switches and choices round", "T.morvapreset",
          text (preset (paramXml ("eq_freq", "50000") + paramXml ("thresh_l", "-100") + paramXml ("eq_on", "0.3")
                        + paramXml ("gp_on", "0.7") + paramXml ("st_mode", "9") + paramXml ("gain_m", "1.04"))),
          true, { { "eq_freq", 1000.0f }, { "thresh_l", -48.0f }, { "eq_on", 0.0f }, { "gp_on", 1.0f },
                  { "st_mode", 5.0f }, { "gain_m", 1.0f } } },
        { "text that is no number reads as 0, then is clamped", "T.morvapreset",
          text (preset (paramXml ("eq_freq", "abc") + paramXml ("gain_h", "abc") + paramXml ("xover_hi", ""))),
          true, { { "eq_freq", 20.0f }, { "gain_h", 0.0f }, { "xover_hi", 650.0f } } },
        { "numbers that are not finite count as no value", "T.morvapreset",
          text (preset (paramXml ("thresh_m", "inf") + paramXml ("gain_l", "-inf") + paramXml ("eq_freq", "1e999")
                        + paramXml ("depth", "nan") + paramXml ("lim_gain", "3"))),
          true, { { "lim_gain", 3.0f } } },
        { "an element named after the parameter counts", "T.morvapreset",
          text (preset ("    <eq_freq value=\"300\"/>\n")), true, { { "eq_freq", 300.0f } } },
        { "trim_mode always returns to OFF", "T.morvapreset",
          text (preset (paramXml ("trim_mode", "0.0") + paramXml ("depth", "10.0"))), true, { { "depth", 10.0f } } },
        { "the state's own properties are never applied", "T.morvapreset",
          text (preset (paramXml ("depth", "10.0"), "",
                        " presetName=\"Other\" limAuto=\"1\" rackMask=\"5\" voiceLock=\"1\" dravikOrigin=\"X\" program=\"3\"")),
          true, { { "depth", 10.0f } } },
        { "the root's node locks are handed on", "T.morvapreset",
          text (preset (paramXml ("depth", "10.0"), " uiSelect=\"gp,air\"")), true, { { "depth", 10.0f } }, "gp,air" },
        { "a root in lower case is a preset root", "T.morvapreset",
          text ("<morvapreset uiSelect=\"lc\"><MORVA>" + paramXml ("depth", "10.0") + "</MORVA></morvapreset>"),
          true, { { "depth", 10.0f } }, "lc" },
        { "a bare state element is a preset without node locks", "T.morvapreset",
          text ("<MORVA>" + paramXml ("depth", "10.0") + "</MORVA>"), true, { { "depth", 10.0f } } },
        { "a root of another kind is no preset", "T.morvapreset",
          text ("<Preset uiSelect=\"lc\"><MORVA>" + paramXml ("depth", "10.0") + "</MORVA></Preset>"), false, {} },
        { "a byte-order mark before the text is fine", "T.morvapreset",
          text ("\xef\xbb\xbf" + preset (paramXml ("depth", "10.0"))), true, { { "depth", 10.0f } } },
        { "a document type that names another file (here a pipe) is refused unread", "T.morvapreset",
          text ("<!DOCTYPE MORVAPreset SYSTEM \"" + fifo.getFullPathName().toStdString() + "\">\n"
                + preset (paramXml ("depth", "10.0"))), false, {} },
        { "entities that would grow the text are refused", "T.morvapreset",
          text ("<!DOCTYPE MORVAPreset [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>\n"
                + preset (paramXml ("depth", "10.0"), " uiSelect=\"&b;&b;&b;&b;\"")), false, {} },
        { "nesting deeper than any preset is refused", "T.morvapreset",
          text (preset (paramXml ("depth", "10.0") + deep)), false, {} },
        { "text that is not UTF-8 is refused", "T.morvapreset",
          text (preset (paramXml ("depth", "10.0"), " uiSelect=\"\xff\xfe\"")), false, {} },
        { "a file of exactly 1 MiB is read", "T.morvapreset",
          text (presetOfSize (1 << 20)), true, { { "depth", 12.0f } } },
        { "a file of 1 MiB and one byte is not read, and the node locks are left", "T.morvapreset",
          text (presetOfSize ((1 << 20) + 1)), false, {}, nullptr },
        { "a pipe named like a preset is not waited on", "T.morvapreset", pipe(), false, {} },
        { "an endless device behind a link is not read", "T.morvapreset", linkTo ("/dev/zero"), false, {} },
        { "a folder named like a preset is no preset", "T.morvapreset", folder(), false, {} },
        { "the name is the file name without its last extension", "Lead.alt.morvapreset",
          text (preset (paramXml ("depth", "10.0"))), true, { { "depth", 10.0f } }, "", "Preset: Lead.alt" },
        { "a file named only by the extension keeps it as its name", ".morvapreset",
          text (preset (paramXml ("depth", "10.0"))), true, { { "depth", 10.0f } }, "", "Preset: .morvapreset" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case gets an emptied folder of its own, so a pipe, link or folder from an earlier
        // case cannot still sit at the same name.
        const auto file = scratch.getChildFile ("case").getChildFile (c.fileName);
        file.getParentDirectory().deleteRecursively();
        file.getParentDirectory().createDirectory();
        c.make (file);

        // Moving every parameter first makes a reset to a default distinguishable from a value the
        // load never touched.
        moveEveryParameter();
        const auto before = plainValues();
        const auto stateBefore = processor->parameters.state.createCopy();
        const auto undoSteps = processor->undoManager.getUndoDescriptions().size();

        // Starting from "kept" shows whether the loader wrote the string. For example, the bare
        // state element expects "" (written, empty), while the 1 MiB + 1 file expects "kept".
        juce::String uiSelect = "kept";
        bool applied = false;
        // The load runs on a detached thread, and its result and uiSelect are read here only after
        // it has finished.
        ASSERT_TRUE (finishesSoon ([&] { applied = loadPresetFile (tree(), file, &processor->undoManager, &uiSelect); }))
            << "the read hangs";
        EXPECT_EQ (applied, c.applies);
        EXPECT_EQ (uiSelect, juce::String (c.uiSelect != nullptr ? c.uiSelect : "kept"));

        // When nothing applies, each parameter must keep its moved value. When the load applies,
        // each parameter is at its default unless the row lists it: in the first row eq_freq must
        // be 165 and all the others their defaults.
        for (const auto& [id, value] : plainValues())
        {
            if (! c.applies)
            {
                EXPECT_EQ (value, before.at (id)) << id << " changed though nothing applied";
                continue;
            }
            float expected = defaultOf (id);
            for (const auto& [givenId, givenValue] : c.values)
                if (id == givenId)
                    expected = givenValue;
            EXPECT_TRUE (sameSetting (value, expected)) << id << " is " << value << ", expected " << expected;
        }

        // Only parameters change: every property of the state is as it was.
        const auto& state = processor->parameters.state;
        // The counts are compared first, because the loop only visits the names the copy had
        // before the load.
        EXPECT_EQ (state.getNumProperties(), stateBefore.getNumProperties());
        for (int i = 0; i < stateBefore.getNumProperties(); ++i)
        {
            const auto name = stateBefore.getPropertyName (i);
            EXPECT_EQ (state.getProperty (name).toString(), stateBefore.getProperty (name).toString()) << name.toString();
        }

        // A load that applied must leave one step named after the file; a refused load must leave
        // the number of steps unchanged.
        if (c.applies)
            EXPECT_EQ (processor->undoManager.getUndoDescription(), juce::String (c.undoName));
        else
            EXPECT_EQ (processor->undoManager.getUndoDescriptions().size(), undoSteps) << "a failed load left an undo step";
    }
}

TEST_F (PresetTest, OneUndoTakesBackAWholeLoadAndTheHostHearsEveryParameterInAGesture)
{
    // The file name "Warm" gives the expected undo name "Preset: Warm", and the file lists
    // trim_mode among only three parameters.
    const auto file = write (scratch.getChildFile ("Warm.morvapreset"),
                             preset (paramXml ("depth", "40.0") + paramXml ("eq_freq", "120.0") + paramXml ("trim_mode", "0.0")));
    // Every parameter is moved off its default, so the load changes each one and the host record
    // can be checked for all of them.
    moveEveryParameter();
    const auto before = plainValues();

    // Set up only after the moves above, so the record covers just the load. Every id, including
    // those the file omits, must read "[v]".
    HostEars host (*processor);
    ASSERT_TRUE (loadPresetFile (tree(), file, &processor->undoManager));
    for (const auto& [id, value] : before)
        EXPECT_EQ (host.of (id), "[v]") << id;
    EXPECT_EQ (processor->undoManager.getUndoDescription(), juce::String ("Preset: Warm"));

    // A single undo must bring back every value captured in before.
    processor->undo();
    for (const auto& [id, value] : plainValues())
        EXPECT_TRUE (sameSetting (value, before.at (id))) << id << " did not come back with one undo";
}

TEST_F (PresetTest, SavingThenLoadingGivesBackEveryParameterButTheTrimMode)
{
    // Fixed seed, so the random values and any failure repeat from run to run.
    juce::Random random (17);
    for (auto* p : processor->getParameters())
        p->setValueNotifyingHost (random.nextFloat());
    // trim_mode is saved at 0; after the round trip it is expected at 2.0 whatever was saved.
    param ("trim_mode").setValueNotifyingHost (param ("trim_mode").convertTo0to1 (0.0f)); // SMART
    const auto saved = plainValues();

    juce::String error;
    ASSERT_TRUE (savePresetFile (tree(), "Everything", error)) << error;
    // The program change comes between save and load, so the values checked afterwards come from
    // the file that was read back.
    processor->setCurrentProgram (0);
    ASSERT_TRUE (loadPresetFile (tree(), userFolder().getChildFile ("Everything.morvapreset"), &processor->undoManager));

    for (const auto& [id, value] : plainValues())
        EXPECT_TRUE (sameSetting (value, id == "trim_mode" ? 2.0f : saved.at (id))) << id << ": " << value;
}

TEST_F (PresetTest, SavedFileNamesFollowThePresetName)
{
    struct NameCase
    {
        const char* typed;
        const char* fileName; ///< nullptr: the save fails
        // The presetName attribute expected inside the saved file, which keeps the name as typed
        // even when the file name drops characters.
        const char* storedName;
        // Expected error text; empty on success.
        juce::String error;
    };
    // 200 characters of three UTF-8 bytes each make 600 bytes, well over a 255-byte file name. The
    // file name must be cut while presetName keeps all 200 characters.
    const juce::String longName = juce::String::repeatedString (juce::String::fromUTF8 ("音"), 200);

    // Surrounding spaces are trimmed from both names. "/:?*" are dropped only from the file name.
    // A name left empty by either rule fails with noNameError and writes nothing.
    const std::vector<NameCase> cases {
        { "  Vocal A  ", "Vocal A.morvapreset", "Vocal A", {} },
        { "A/B:C?", "ABC.morvapreset", "A/B:C?", {} },
        { "Lead.alt", "Lead.alt.morvapreset", "Lead.alt", {} },
        { "   ", nullptr, nullptr, presetText::noNameError() },
        { "/:?*", nullptr, nullptr, presetText::noNameError() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // Every case starts from an empty user folder, so the zero count below checks only this
        // case.
        userFolder().deleteRecursively();
        juce::String error;
        EXPECT_EQ (savePresetFile (tree(), c.typed, error), c.fileName != nullptr);
        EXPECT_EQ (error, c.error);
        if (c.fileName == nullptr)
        {
            // Folders are counted too, so a failed save may not leave a directory behind either.
            EXPECT_EQ (userFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
            continue;
        }
        const auto file = userFolder().getChildFile (c.fileName);
        ASSERT_TRUE (file.existsAsFile());
        const auto xml = juce::parseXML (file);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getStringAttribute ("presetName"), juce::String (c.storedName));
        EXPECT_EQ (xml->getStringAttribute ("app"), juce::String ("MORVA"));
    }

    // A long name in a script of three bytes a character still fits a file name on Linux.
    juce::String error;
    ASSERT_TRUE (savePresetFile (tree(), longName, error)) << error;
    const auto files = userFolder().findChildFiles (juce::File::findFiles, false);
    ASSERT_EQ (files.size(), 1);
    EXPECT_LE (files[0].getFileName().getNumBytesAsUTF8(), 255u);
    EXPECT_EQ (juce::parseXML (files[0])->getStringAttribute ("presetName"), longName);
}

TEST_F (PresetTest, AFailedSaveSaysWhyAndLeavesWhatWasThere)
{
    juce::String error;
    ASSERT_TRUE (savePresetFile (tree(), "Kept", error));
    const auto kept = userFolder().getChildFile ("Kept.morvapreset");
    const auto keptText = kept.loadFileAsString();

    // A folder holds the name.
    ASSERT_TRUE (userFolder().getChildFile ("Busy.morvapreset").createDirectory());
    // The folder must survive the failed save; a save that replaced it would make the directory
    // check below fail.
    EXPECT_FALSE (savePresetFile (tree(), "Busy", error));
    EXPECT_EQ (error, presetText::writeError());
    EXPECT_TRUE (userFolder().getChildFile ("Busy.morvapreset").isDirectory());

    // A folder the plug-in cannot write into (a full disk for root, who may write anyway).
    processor->parameters.getParameter ("depth")->setValueNotifyingHost (0.9f);
    // Cleared so that the writeError checked below can only come from this save.
    error.clear();
    // The folder is made read-only so no new file can be created in it; it is set back to 0755
    // before the checks.
    ASSERT_EQ (::chmod (userFolder().getFullPathName().toRawUTF8(), 0555), 0);
    {
        struct FileSizeLimit
        {
            // Sets the soft file-size limit to zero and ignores SIGXFSZ, so an oversized write
            // fails with an error instead of killing the process. The destructor restores both
            // when the scope ends.
            FileSizeLimit() { getrlimit (RLIMIT_FSIZE, &saved); auto l = saved; l.rlim_cur = 0; setrlimit (RLIMIT_FSIZE, &l); signal (SIGXFSZ, SIG_IGN); }
            ~FileSizeLimit() { setrlimit (RLIMIT_FSIZE, &saved); signal (SIGXFSZ, SIG_DFL); }
            rlimit saved {};
        } diskFull;
        // The save under an existing name must fail here without touching the earlier Kept file.
        EXPECT_FALSE (savePresetFile (tree(), "Kept", error));
    }
    ::chmod (userFolder().getFullPathName().toRawUTF8(), 0755);
    EXPECT_EQ (error, presetText::writeError());
    EXPECT_EQ (kept.loadFileAsString(), keptText) << "the earlier preset must stay whole";
    // Only files are counted, so Busy.morvapreset, still a directory, is excluded, and a leftover
    // temporary file would raise the count.
    EXPECT_EQ (userFolder().getNumberOfChildFiles (juce::File::findFiles), 1) << "no partial file may remain";
}

TEST_F (PresetTest, FoldersAreListedDepthFirstAndLinkLoopsEnd)
{
    write (userFolder().getChildFile ("a.morvapreset"), "x");
    write (userFolder().getChildFile ("Sub/b.morvapreset"), "x");
    write (userFolder().getChildFile ("Empty/Deep/c.morvapreset"), "x");
    // The extension is matched without regard to case, so this file is listed, while notes.txt is
    // not.
    write (userFolder().getChildFile ("Sub/LOUD.MORVAPRESET"), "x");
    write (userFolder().getChildFile ("Sub/notes.txt"), "x");
    // Sub/back points at the user folder itself, and Empty/here points at its own folder. A walk
    // that followed links without a check would never end.
    ASSERT_EQ (::symlink ("..", userFolder().getChildFile ("Sub/back").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink (".", userFolder().getChildFile ("Empty/here").getFullPathName().toRawUTF8()), 0);

    std::vector<PresetBank> banks;
    ASSERT_TRUE (finishesSoon ([&] { listPresetFiles (userFolder(), "User", banks); })) << "a link loop hangs the listing";

    juce::StringArray listed;
    for (const auto& bank : banks)
    {
        auto line = bank.name + ":";
        for (const auto& f : bank.files)
            line << " " << f.getFileName();
        listed.add (line);
    }
    // A bank is named by its folder path joined with " / ". Empty has no bank, because it holds no
    // preset of its own, only the folder Deep.
    const juce::StringArray expected { "User: a.morvapreset", "User / Empty / Deep: c.morvapreset",
                                              "User / Sub: b.morvapreset LOUD.MORVAPRESET" };
    EXPECT_EQ (listed, expected);
}

} // namespace morva::test
