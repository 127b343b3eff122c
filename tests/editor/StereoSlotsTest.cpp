// The stereo unit's voicing choices and its slot memories in s2_user.txt.

#include "ScopedSettingsFolder.h"

#include "engine/MORVAProcessor.h"
#include "ui/editor/MORVAEditor.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Each test gets a fresh settings folder and processor; settingsFolder is declared before
// processor, so it is built first and outlives the processor.
class StereoTest : public ::testing::Test
{
protected:
    juce::File settings() const { return settingsFolder.folder(); }
    juce::File slotFile() const { return settings().getChildFile ("s2_user.txt"); }

    // Reads the raw parameter value in plain units, so expectations compare against values like 68
    // or -100 rather than 0..1.
    float value (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); }

    morva::test::ScopedSettingsFolder settingsFolder;
    MORVAProcessor processor;
};
} // namespace

TEST_F (StereoTest, AChoiceWritesItsThreeValuesAndLightsOnlyItsButton)
{
    MORVAEditor editor (processor);
    auto& stereo = editor.getStereoRow();
    // Each case names the choice passed to applyStereoMode, the mode, focus and width it must
    // write, the one button expected lit, and the dial step, which here always equals the choice.
    struct Case { const char* what; int choice; float mode, focus, width; juce::Button* lit; int stepper; };
    const Case cases[] {
        { "VOX", 3, 0.0f, 68.0f, 0.0f, &stereo.getVoicingButton (0), 3 },
        { "THRU", 0, 0.0f, 0.0f, 0.0f, &stereo.getThruButton(), 0 },
        { "MASTER", 1, 5.0f, 0.0f, 80.5f, &stereo.getMasterButton(), 1 },
        { "LEAD2", 7, 3.0f, 0.0f, 72.0f, &stereo.getVoicingButton (3), 7 },
    };
    // The cases run in turn on one editor, so each also checks that the previous choice's button
    // has gone dark.
    for (const auto& c : cases)
    {
        editor.applyStereoMode (c.choice);
        EXPECT_FLOAT_EQ (value ("st_mode"), c.mode) << c.what;
        EXPECT_FLOAT_EQ (value ("st_focus"), c.focus) << c.what;
        EXPECT_FLOAT_EQ (value ("st_width"), c.width) << c.what;

        // The buttons are synced by hand here before their toggle states are read.
        stereo.syncStereoButtons();
        std::vector<juce::Button*> all { &stereo.getThruButton(), &stereo.getMasterButton(), &stereo.getMonoButton() };
        // Voicing buttons 0 to 4 plus THRU, MASTER and MONO make the eight buttons checked,
        // exactly one of which may be lit.
        for (int i = 0; i < 5; ++i)
            all.push_back (&stereo.getVoicingButton (i));
        for (auto* b : all)
            EXPECT_EQ (b->getToggleState(), b == c.lit) << c.what << ": " << b->getButtonText();
        EXPECT_EQ (juce::roundToInt (stereo.getDial().getValue()), c.stepper) << c.what;
    }

    // A knob moved off the voicing unlights it.
    editor.applyStereoMode (3);
    // VOX writes width 0.0, so 0.1 is enough to leave the voicing and unlight its button.
    editor.writeParameter ("st_width", 0.1f);
    stereo.syncStereoButtons();
    EXPECT_FALSE (stereo.getVoicingButton (0).getToggleState());

    // MONO wins whatever the mode.
    editor.writeParameter ("st_mode", 3.0f);
    editor.writeParameter ("st_focus", 0.0f);
    editor.writeParameter ("st_width", -100.0f);
    stereo.syncStereoButtons();
    EXPECT_TRUE (stereo.getMonoButton().getToggleState());
    // With mode 3, focus 0 and width -100 the dial sits on step 2, MONO, between MASTER (1) and
    // VOX (3).
    EXPECT_EQ (juce::roundToInt (stereo.getDial().getValue()), 2);
}

TEST_F (StereoTest, SlotMemoriesSurviveTheirFileAndItsDamage)
{
    // Line by line: a full line with an extra field, a short line, a line without label, an
    // empty slot, garbage numbers, a comma in the label.
    slotFile().replaceWithText ("12.345,-50,2,Bass,extra\r\n1,2\r\n1,2,3\r\n-\r\nabc,def,4,Odd\r\n0,0,0,  \r\n");
    {
        // The editor is scoped so it is gone before the file is checked and before the next editor
        // loads it again.
        MORVAEditor editor (processor);
        auto& memories = editor.getStereoRow().getMemories();
        auto s = [&memories] (int slot) { return memories.getSlot (slot); };
        // "12.345,-50,2,Bass,extra" fills slot 0; the fifth field is ignored.
        EXPECT_TRUE (s (0).filled);
        EXPECT_FLOAT_EQ (s (0).focus, 12.345f);
        EXPECT_FLOAT_EQ (s (0).width, -50.0f);
        EXPECT_EQ (s (0).mode, 2);
        EXPECT_EQ (s (0).label, juce::String ("Bass"));
        // "1,2" has too few fields, so slot 1 stays empty.
        EXPECT_FALSE (s (1).filled);
        // "1,2,3" has no label, so slot 2 takes the default "M" plus its slot number, M3.
        EXPECT_TRUE (s (2).filled);
        EXPECT_EQ (s (2).label, juce::String ("M3"));
        EXPECT_FALSE (s (3).filled);
        // "abc,def,4,Odd" still fills the slot: the unreadable numbers become 0 while mode 4 and
        // the label are kept.
        EXPECT_TRUE (s (4).filled);
        EXPECT_FLOAT_EQ (s (4).focus, 0.0f);
        // A label of only spaces falls back to the default, M6.
        EXPECT_EQ (s (5).label, juce::String ("M6"));
        EXPECT_FALSE (s (6).filled) << "lines past the end leave their slots empty";

        // Saving rewrites every slot, two decimals, CR LF.
        memories.save();
    }
    // All eight slots are written: 12.345 rounds to 12.35, and each empty slot becomes "-".
    EXPECT_EQ (slotFile().loadFileAsString(),
               juce::String ("12.35,-50.00,2,Bass\r\n-\r\n1.00,2.00,3,M3\r\n-\r\n0.00,0.00,4,Odd\r\n0.00,0.00,0,M6\r\n-\r\n-\r\n"));

    // A truncated file keeps what it has and loses nothing else.
    slotFile().replaceWithText ("1.00,2.00,3,Keep\r\n4.00,5.0");
    // The cut-off second line "4.00,5.0" has too few fields, so slot 1 stays empty.
    MORVAEditor editor (processor);
    const auto& kept = editor.getStereoRow().getMemories();
    EXPECT_EQ (kept.getSlot (0).label, juce::String ("Keep"));
    EXPECT_FALSE (kept.getSlot (1).filled);
    EXPECT_FALSE (kept.getSlot (2).filled);

    // A folder where the file should be, or no file at all: every slot empty, nothing fails.
    slotFile().deleteFile();
    // A directory at the file's path must load like a missing file.
    slotFile().createDirectory();
    MORVAEditor withFolder (processor);
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_FALSE (withFolder.getStereoRow().getMemories().getSlot (slot).filled);
}

TEST_F (StereoTest, TwoClicksFillASlotAndARightPressThenClickEmptiesIt)
{
    MORVAEditor editor (processor);
    auto& memories = editor.getStereoRow().getMemories();
    // LESS VOX writes mode 1, focus -70 and width 46, which the stored slot must copy.
    editor.applyStereoMode (4); // LESS VOX

    memories.handleClick (2);
    EXPECT_FALSE (memories.getSlot (2).filled) << "the first click only arms";
    memories.handleClick (2);
    ASSERT_TRUE (memories.getSlot (2).filled);
    // Accepting the rename unchanged keeps the default label and saves the slot.
    memories.endRename (true);
    EXPECT_FLOAT_EQ (memories.getSlot (2).focus, -70.0f);
    EXPECT_FLOAT_EQ (memories.getSlot (2).width, 46.0f);
    EXPECT_EQ (memories.getSlot (2).label, juce::String ("M3"));
    EXPECT_TRUE (slotFile().loadFileAsString().contains ("-70.00,46.00,1,M3"));

    // One click recalls a filled slot.
    editor.applyStereoMode (0);
    memories.handleClick (2);
    EXPECT_FLOAT_EQ (value ("st_focus"), -70.0f);
    EXPECT_FLOAT_EQ (value ("st_mode"), 1.0f);

    // A right press arms emptying, and the following click clears the slot; the file's third line
    // then reads "-".
    memories.handleRightPress (2);
    memories.handleClick (2);
    EXPECT_FALSE (memories.getSlot (2).filled);
    juce::StringArray lines;
    lines.addLines (slotFile().loadFileAsString());
    EXPECT_EQ (lines[2], juce::String ("-"));
}

TEST_F (StereoTest, ARenamedLabelLosesItsCommas)
{
    MORVAEditor editor (processor);
    auto& memories = editor.getStereoRow().getMemories();
    // Two clicks on an empty slot fill it and open the rename field; accepting turns the comma
    // into a space and closes the field.
    memories.handleClick (0);
    memories.handleClick (0);
    ASSERT_NE (memories.getRenameField(), nullptr);
    memories.getRenameField()->setText ("a,b", false);
    memories.endRename (true);
    EXPECT_EQ (memories.getSlot (0).label, juce::String ("a b"));
    EXPECT_EQ (memories.getRenameField(), nullptr);
}
