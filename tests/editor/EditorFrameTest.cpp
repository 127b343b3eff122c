// The editor frame in-process: layout table, rack rows and folding, zoom and the shell.

#include "MessagePump.h"
#include "ScopedSettingsFolder.h"

#include "engine/MORVAProcessor.h"
#include "ui/editor/MORVAEditor.h"
#include "ui/editor/LayoutTable.h"
#include "ui/editor/MORVAEditorShell.h"
#include "ui/look/PreferenceFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <typeinfo>
#include <vector>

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
    // A fixed count rather than a check that motion has stopped: the fold test below sees one tick
    // bring a fold to 0.45 and expects 1.0 after these twenty ticks.
    for (int i = 0; i < 20; ++i)
        editor.timerCallback();
}
} // namespace

TEST_F (EditorTest, LayoutNamesElementsInsideTheRack)
{
    // The rack is the design area, 980 wide and 827 high; the editor itself is 980 by 845 with
    // every row shown. Every entry of the built-in layout table must resolve to a rectangle inside
    // it.
    const juce::Rectangle<int> rack (0, 0, 980, 827);
    for (const auto& entry : morva::layout::builtInLayout())
        EXPECT_TRUE (rack.contains (MORVAEditor::getLayoutRect (entry.name))) << entry.name;
    // Names absent from the table, the empty string among them, resolve to an empty rectangle
    // rather than failing.
    for (const char* missing : { "TitleLogo", "nothing", "" })
        EXPECT_TRUE (MORVAEditor::getLayoutRect (missing).isEmpty()) << missing;
}

TEST_F (EditorTest, EveryChildStaysInsideTheWindowAndNoTwoOverlap)
{
    MORVAEditor editor (processor);
    // Only the trim, tone, compressor and limiter rows' lamps are listed, so only these may
    // overlap a control.
    const std::set<const juce::Component*> lamps { &editor.getTrimRow().getLamp(), &editor.getToneRow().getLamp(),
                                                   &editor.getCompressorRow().getLamp(), &editor.getLimiterRow().getLamp() };
    // The overlays are left out of the bounds and overlap checks because they lie over the rack on
    // purpose; they are checked for z-order at the end instead.
    const std::set<const juce::Component*> overlays { &editor.getFlameOverlay(), &editor.getAutoScanLayer() };

    // All rows, one row folded, two, two shown, none shown.
    for (int mask : { 63, 63 & ~1, 63 & ~(4 | 32), 1 | 8, 0 })
    {
        SCOPED_TRACE ("rack mask " + std::to_string (mask));
        editor.applyRackMask (mask);

        // What the fold pass did not move out of sight lies inside the window.
        std::vector<const juce::Component*> shown;
        // The fold pass parks children of folded rows at y 100000 or more, so this filter keeps
        // just what is on screen.
        for (auto* child : editor.getChildren())
            if (child->isVisible() && ! child->getBounds().isEmpty() && child->getY() < 100000 && overlays.count (child) == 0)
            {
                EXPECT_TRUE (editor.getLocalBounds().contains (child->getBounds()))
                    << typeid (*child).name() << " at " << child->getBounds().toString();
                shown.push_back (child);
            }
        EXPECT_GE (shown.size(), 5u) << "at least the header's controls";

        // An AUTO lamp may sit on the corner of a control of its unit, drawn over it; nothing
        // else overlaps.
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
            {
                if (! shown[i]->getBounds().intersects (shown[j]->getBounds()))
                    continue;
                // Exclusive or: the pair passes only when exactly one of the two is a lamp. Two
                // lamps, or two ordinary controls, that overlap fail.
                const bool oneLamp = (lamps.count (shown[i]) != 0) != (lamps.count (shown[j]) != 0);
                EXPECT_TRUE (oneLamp) << typeid (*shown[i]).name() << " and " << typeid (*shown[j]).name() << " overlap";
                const auto* lamp = lamps.count (shown[i]) != 0 ? shown[i] : shown[j];
                const auto* other = lamp == shown[i] ? shown[j] : shown[i];
                // A higher child index means the lamp is painted later, so it is drawn over the
                // control it sits on.
                EXPECT_GT (editor.getIndexOfChildComponent (lamp), editor.getIndexOfChildComponent (other)) << "the lamp is in front";
            }

        // The overlays cover the rack, over every control.
        for (const auto* overlay : overlays)
            EXPECT_GE (editor.getIndexOfChildComponent (overlay), editor.getIndexOfChildComponent (&editor.getTrimRow().getKnob()));
    }
}

TEST_F (EditorTest, RowsFoldAwayTheirHeightAndPlaceTheRestAbove)
{
    MORVAEditor editor (processor);
    EXPECT_EQ (editor.getWidth(), 980);
    EXPECT_EQ (editor.getHeight(), 845);
    // With all six rows shown (mask 63), nothing above row 6 is folded away.
    EXPECT_EQ (editor.getRowFolding().getFoldedHeightAbove (6), 0);

    editor.applyRackMask (0);
    // Mask 0 folds every row, removing 593 pixels above row 6: 845 - 593 = 252, which is also
    // where the footer strip ends.
    EXPECT_EQ (editor.getRowFolding().getFoldedHeightAbove (6), 593);
    EXPECT_EQ (editor.getHeight(), 252);

    // The footer follows: a tab per row with a height, in the footer strip, side by side 4 pixels
    // apart and centred under the power switches (x 57).
    const auto footer = editor.getFooter().getStripBounds();
    EXPECT_EQ (footer.getBottom(), 252);
    EXPECT_TRUE (editor.getFooter().getRowTabBounds (1).isEmpty()) << "row 1 has no height";
    std::vector<juce::Rectangle<int>> tabs;
    for (int row : { 0, 2, 3, 4, 5 })
    {
        tabs.push_back (editor.getFooter().getRowTabBounds (row));
        EXPECT_TRUE (footer.contains (tabs.back())) << row;
    }
    for (size_t i = 1; i < tabs.size(); ++i)
        EXPECT_EQ (tabs[i].getX() - tabs[i - 1].getRight(), 4);
    // Centred on x 57 means the first tab's left edge plus the last tab's right edge equals 114.
    EXPECT_EQ (tabs.front().getX() + tabs.back().getRight(), 2 * 57);

    // Rows 0 and 2 folded: a rectangle in row 3 moves up by (137 - 34) + (152 - 34).
    editor.applyRackMask (63 & ~1 & ~4);
    const juce::Rectangle<int> inCompressor (199, 423, 60, 60), inEq (766, 241, 64, 64), header (665, 20, 26, 24);
    // With row 0 and row 2 folded, the shift is 103 + 118 = 221, so the compressor rectangle at y
    // 423 lands at 202.
    EXPECT_EQ (editor.getRowFolding().placeInRack (inCompressor), inCompressor.translated (0, -221));
    // This rectangle lies inside folded row 2, so it has no place on screen.
    EXPECT_TRUE (editor.getRowFolding().placeInRack (inEq).isEmpty());
    EXPECT_EQ (editor.getRowFolding().placeInRack (header), header);
    // A rectangle whose bottom edge is exactly row 0's top (40 + 24 = 64) counts as header and is
    // not moved.
    EXPECT_EQ (editor.getRowFolding().placeInRack ({ 0, 40, 10, 24 }), juce::Rectangle<int> (0, 40, 10, 24)) << "ending exactly at 64";

    // On screen: row 0's strip [64, 98), row 2's strip [98, 132), row 3 from 132, row 4 from 292.
    struct Case { juce::Point<int> window, design; };
    // Points inside a folded strip, or below the window, map to the -9999 sentinel. Points in the
    // rows below are shifted back by 221, so window y 140 maps to design y 361.
    const Case points[] {
        { { 500, 30 }, { 500, 30 } },
        { { 500, 80 }, { -9999, -9999 } },
        { { 500, 110 }, { -9999, -9999 } },
        { { 500, 140 }, { 500, 361 } },
        { { 500, 300 }, { 500, 521 } },
        { { 500, 2000 }, { -9999, -9999 } },
    };
    for (const auto& c : points)
        EXPECT_EQ (editor.getRowFolding().toDesignPoint (c.window), c.design) << c.window.toString();

    // Children of folded rows leave the window; those below move up.
    EXPECT_GE (editor.getToneRow().getFrequencyKnob().getY(), 100000);
    EXPECT_EQ (editor.getCompressorRow().getGainKnob (0).getY(), 423 - 221);
    EXPECT_EQ (editor.getPresetSelector().getBox().getY(), 19) << "the header never moves";
}

TEST_F (EditorTest, FoldingIsAnimatedSavedInTheStateAndRestored)
{
    auto editor = std::make_unique<MORVAEditor> (processor);
    juce::Component window;
    window.addToDesktop (0);
    window.setVisible (true);
    window.addAndMakeVisible (*editor);
    morva::test::deliverPostedMessages();

    // Choosing from row 2's tab starts its fold, and saveMask writes the mask into the processor
    // state. One tick advances the fold to 0.45; the settled window has lost 118 pixels.
    editor->getRowFolding().chooseFromTab (2, {});
    editor->getRowFolding().saveMask();
    editor->timerCallback();
    EXPECT_NEAR (editor->getRowFolding().foldOf (2), 0.45f, 1.0e-6f);
    settleFolds (*editor);
    EXPECT_EQ (editor->getRowFolding().foldOf (2), 1.0f);
    EXPECT_EQ (editor->getHeight(), 845 - (152 - 34));
    // Row 2 is bit 4 of the mask, so the saved mask is 59.
    EXPECT_EQ ((int) processor.parameters.state["rackMask"], 63 - 4);

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    window.removeChildComponent (editor.get());
    editor.reset();

    MORVAProcessor restored;
    // The mask travels in the saved state, so an editor opened on the restored processor starts
    // with row 2 already folded and the window already short.
    restored.setStateInformation (state.getData(), (int) state.getSize());
    MORVAEditor reopened (restored);
    EXPECT_FALSE (reopened.getRowFolding().isShown (2));
    EXPECT_EQ (reopened.getHeight(), 845 - 118);

    // A restore while the editor is open applies the new mask at the next tick, at once.
    juce::MemoryBlock allShown;
    MORVAProcessor fresh;
    fresh.getStateInformation (allShown);
    // The fresh processor's state has every row shown. Restoring it under an open editor takes
    // effect on the very next tick, without animation.
    restored.setStateInformation (allShown.getData(), (int) allShown.getSize());
    reopened.timerCallback();
    EXPECT_TRUE (reopened.getRowFolding().isShown (2));
    EXPECT_EQ (reopened.getHeight(), 845);
}

TEST_F (EditorTest, ZoomSnapsToItsStepsAndIsStored)
{
    MORVAEditor editor (processor);
    struct Case { float scale; bool save, snap; float expected; const char* file; };
    // Snapped scales are stored as a step index: 0.5 as "0", 1.0 as "2", 1.5 as "3", 2.0 as "4".
    // Unsnapped scales are stored to three decimals. 3.0 is held to 2.0. With saving off, 0.2
    // comes out as 0.5 and no file is written.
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
        // The file is deleted before each case so that the cases which do not save can prove that
        // no file appears.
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
    // 1470 / 980 = 1.5, and the height follows as 845 × 1.5 rounded. A scale set this way is
    // stored unsnapped, as "1.500".
    EXPECT_FLOAT_EQ (editor.getUiScale(), 1.5f);
    EXPECT_EQ (shell->getHeight(), juce::roundToInt (845 * 1.5f));
    EXPECT_EQ (settings().getChildFile ("scale.txt").loadFileAsString(), juce::String ("1.500"));

    // Two pixels of difference are pulled back to the exact size.
    shell->setSize (1472, shell->getHeight());
    // 1472 / 980 would be about 1.502. Instead the scale stays 1.5 and the shell is set back to
    // 1470 wide.
    EXPECT_FLOAT_EQ (editor.getUiScale(), 1.5f);
    EXPECT_EQ (shell->getWidth(), 1470);

    // Folding a row shrinks the window by its height times the zoom.
    editor.applyRackMask (63 & ~8);
    // Clearing bit 8 folds row 3, whose 126 design pixels shrink the window by 126 × 1.5; the
    // width is unchanged.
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
    // Leaving the block destroys the editor, and its destruction turns both published flags off on
    // the processor.
    EXPECT_FALSE (processor.published.compareOn.load());
    EXPECT_FALSE (processor.published.bandListenOn.load());
}

TEST_F (EditorTest, KnobsReturnToTheirValuesOnDoubleClick)
{
    MORVAEditor editor (processor);
    struct Case { juce::Slider* knob; bool returns; double value; };
    // Each knob's double-click value: focus 100, frequency 20, ceiling -0.1, first band gain 0.
    // The trim knob has no double-click return at all.
    const Case cases[] {
        { &editor.getStereoRow().getFocusKnob(), true, 100.0 },
        { &editor.getToneRow().getFrequencyKnob(), true, 20.0 },
        { &editor.getLimiterRow().getCeilingKnob(), true, -0.1 },
        { &editor.getCompressorRow().getGainKnob (0), true, 0.0 },
        { &editor.getTrimRow().getKnob(), false, 0.0 },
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
