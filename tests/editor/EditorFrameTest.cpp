// The editor frame in-process: layout table, rack rows and folding, zoom and the shell.

#include "MessagePump.h"
#include "ScopedSettingsFolder.h"

#include "engine/MORVAProcessor.h"
#include "ui/editor/MORVAEditor.h"
#include "ui/editor/MORVAEditorShell.h"
#include "ui/look/PreferenceFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
class EditorTest : public ::testing::Test
{
protected:
    juce::File settings() const { return settingsFolder.folder(); }

    morva::test::ScopedSettingsFolder settingsFolder;
    MORVAProcessor processor;
};

/** Runs timer ticks until the fold animation settles. */
void settleFolds (MORVAEditor& editor)
{
    for (int i = 0; i < 20; ++i)
        editor.timerCallback();
}
} // namespace

TEST_F (EditorTest, LayoutTableNamesItsElementsAndOverridesComeFirst)
{
    MORVAEditor editor (processor);
    EXPECT_EQ (editor.getLayoutRect ("limValOut"), juce::Rectangle<int> (650, 786, 56, 20));
    EXPECT_EQ (editor.getLayoutRect ("titleLogo"), juce::Rectangle<int> (30, 5, 59, 54));
    for (const char* missing : { "TitleLogo", "nothing", "" })
        EXPECT_TRUE (editor.getLayoutRect (missing).isEmpty()) << missing;

    for (const auto& entry : morva::layout::builtInLayout())
        EXPECT_FALSE (editor.getLayoutRect (entry.name).isEmpty()) << entry.name;
    EXPECT_EQ (morva::layout::builtInLayout().size(), 30u);

    editor.layoutOverrides.insert (editor.layoutOverrides.begin(), { "limValOut", { 1, 2, 3, 4 } });
    EXPECT_EQ (editor.getLayoutRect ("limValOut"), juce::Rectangle<int> (1, 2, 3, 4));
}

TEST_F (EditorTest, RowsFoldAwayTheirHeightAndPlaceTheRestAbove)
{
    MORVAEditor editor (processor);
    EXPECT_EQ (editor.getWidth(), 980);
    EXPECT_EQ (editor.getHeight(), 845);
    EXPECT_EQ (editor.getFoldedHeightAbove (6), 0);

    editor.applyRackMask (0);
    EXPECT_EQ (editor.getFoldedHeightAbove (6), 593);
    EXPECT_EQ (editor.getHeight(), 252);
    const int tabX[] { 14, -1, 32, 50, 68, 86 };
    for (int row = 0; row < 6; ++row)
    {
        const auto tab = editor.getRowTabBounds (row);
        if (tabX[row] < 0)
            EXPECT_TRUE (tab.isEmpty());
        else
            EXPECT_EQ (tab, juce::Rectangle<int> (tabX[row], 237, 14, 11)) << row;
    }

    // Rows 0 and 2 folded: a rectangle in row 3 moves up by (137 - 34) + (152 - 34).
    editor.applyRackMask (63 & ~1 & ~4);
    const juce::Rectangle<int> inCompressor (199, 423, 60, 60), inEq (766, 241, 64, 64), header (665, 20, 26, 24);
    EXPECT_EQ (editor.placeInRack (inCompressor), inCompressor.translated (0, -221));
    EXPECT_TRUE (editor.placeInRack (inEq).isEmpty());
    EXPECT_EQ (editor.placeInRack (header), header);
    EXPECT_EQ (editor.placeInRack ({ 0, 40, 10, 24 }), juce::Rectangle<int> (0, 40, 10, 24)) << "ending exactly at 64";

    // On screen: row 0's strip [64, 98), row 2's strip [98, 132), row 3 from 132, row 4 from 292.
    struct Case { juce::Point<int> window, design; };
    const Case points[] {
        { { 500, 30 }, { 500, 30 } },
        { { 500, 80 }, { -9999, -9999 } },
        { { 500, 110 }, { -9999, -9999 } },
        { { 500, 140 }, { 500, 361 } },
        { { 500, 300 }, { 500, 521 } },
        { { 500, 2000 }, { -9999, -9999 } },
    };
    for (const auto& c : points)
        EXPECT_EQ (editor.toDesignPoint (c.window), c.design) << c.window.toString();

    // Children of folded rows leave the window; those below move up.
    EXPECT_GE (editor.eqFreqKnob.getY(), 100000);
    EXPECT_EQ (editor.gainLowKnob.getY(), 423 - 221);
    EXPECT_EQ (editor.presetBox.getY(), 19) << "the header never moves";
}

TEST_F (EditorTest, FoldingIsAnimatedSavedInTheStateAndRestored)
{
    auto editor = std::make_unique<MORVAEditor> (processor);
    juce::Component window;
    window.addToDesktop (0);
    window.setVisible (true);
    window.addAndMakeVisible (*editor);
    morva::test::deliverPostedMessages();

    editor->rowFolding().chooseFromTab (2, {});
    editor->saveRackMask();
    editor->timerCallback();
    EXPECT_NEAR (editor->rowFolding().foldOf (2), 0.45f, 1.0e-6f);
    settleFolds (*editor);
    EXPECT_EQ (editor->rowFolding().foldOf (2), 1.0f);
    EXPECT_EQ (editor->getHeight(), 845 - (152 - 34));
    EXPECT_EQ ((int) processor.parameters.state["rackMask"], 63 - 4);

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    window.removeChildComponent (editor.get());
    editor.reset();

    MORVAProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    MORVAEditor reopened (restored);
    EXPECT_FALSE (reopened.rowFolding().isShown (2));
    EXPECT_EQ (reopened.getHeight(), 845 - 118);

    // A restore while the editor is open applies the new mask at the next tick, at once.
    juce::MemoryBlock allShown;
    MORVAProcessor fresh;
    fresh.getStateInformation (allShown);
    restored.setStateInformation (allShown.getData(), (int) allShown.getSize());
    reopened.timerCallback();
    EXPECT_TRUE (reopened.rowFolding().isShown (2));
    EXPECT_EQ (reopened.getHeight(), 845);
}

TEST_F (EditorTest, ZoomSnapsToItsStepsAndIsStored)
{
    MORVAEditor editor (processor);
    struct Case { float scale; bool save, snap; float expected; const char* file; };
    const Case cases[] {
        { 3.0f, true, true, 2.0f, "4" },
        { 0.2f, false, false, 0.5f, nullptr },
        { 0.625f, true, true, 0.5f, "0" },
        { 0.875f, true, true, 1.0f, "2" },
        { 1.75f, true, true, 1.5f, "3" },
        { 1.2374f, true, false, 1.2374f, "1.237" },
    };
    for (const auto& c : cases)
    {
        settings().getChildFile ("scale.txt").deleteFile();
        editor.setUiScale (c.scale, c.save, c.snap);
        EXPECT_NEAR (editor.getUiScale(), c.expected, 1.0e-6f) << c.scale;
        if (c.file != nullptr)
            EXPECT_EQ (settings().getChildFile ("scale.txt").loadFileAsString(), juce::String (c.file)) << c.scale;
        else
            EXPECT_FALSE (settings().getChildFile ("scale.txt").exists()) << c.scale;
    }
}

TEST_F (EditorTest, TheShellFollowsTheZoomAndTheHostsWidth)
{
    auto* created = processor.createEditor();
    std::unique_ptr<MORVAEditorShell> shell (dynamic_cast<MORVAEditorShell*> (created));
    ASSERT_NE (shell, nullptr);
    auto& editor = *shell->getEditor();
    EXPECT_EQ (shell->getWidth(), 980);
    EXPECT_EQ (shell->getHeight(), 845);

    // A host width rules the zoom, unsnapped; the height follows the editor's aspect.
    shell->setSize (1470, 845);
    EXPECT_FLOAT_EQ (editor.getUiScale(), 1.5f);
    EXPECT_EQ (shell->getHeight(), juce::roundToInt (845 * 1.5f));
    EXPECT_EQ (settings().getChildFile ("scale.txt").loadFileAsString(), juce::String ("1.500"));

    // Two pixels of difference are pulled back to the exact size.
    shell->setSize (1472, shell->getHeight());
    EXPECT_FLOAT_EQ (editor.getUiScale(), 1.5f);
    EXPECT_EQ (shell->getWidth(), 1470);

    // Folding a row shrinks the window by its height times the zoom.
    editor.applyRackMask (63 & ~8);
    EXPECT_EQ (shell->getHeight(), juce::roundToInt ((845 - 126) * 1.5f));
    EXPECT_EQ (shell->getWidth(), 1470);
}

TEST_F (EditorTest, ClosingTheEditorEndsTheCompareAndTheBandListen)
{
    {
        MORVAEditor editor (processor);
        processor.toggleCompare();
        processor.published.bandListenOn.store (true);
    }
    EXPECT_FALSE (processor.published.compareOn.load());
    EXPECT_FALSE (processor.published.bandListenOn.load());
}

TEST_F (EditorTest, KnobsReturnToTheirValuesOnDoubleClick)
{
    MORVAEditor editor (processor);
    struct Case { juce::Slider* knob; bool returns; double value; };
    const Case cases[] {
        { &editor.focusKnob, true, 100.0 }, { &editor.eqFreqKnob, true, 20.0 }, { &editor.limCeilKnob, true, -0.1 },
        { &editor.gainLowKnob, true, 0.0 }, { &editor.trimKnob, false, 0.0 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.knob->isDoubleClickReturnEnabled(), c.returns);
        if (c.returns)
        {
            EXPECT_NEAR (c.knob->getDoubleClickReturnValue(), c.value, 1.0e-4);
        }
    }
}
