/*
 * Runs the guided tour on the editor's behalf. start records each ranged parameter's normalised
 * value and the stereo memory page, then switches the six units on. It then creates the
 * TutorialOverlay and gives it callbacks for target rectangles, spark spots, mission progress and
 * finishing. finish writes the done file and defers restoring the snapshot and destroying the
 * overlay through the message loop. startOnFirstUse also defers start through the message loop,
 * after checking the done file. All rectangles here are in the editor's 980-wide design
 * coordinates.
 */
#include "TutorialHost.h"

#include "LayoutTable.h"
#include "MORVAEditor.h"
#include "MORVAProcessor.h"
#include "PreferenceFiles.h"
#include "RackRows.h"
#include "TextFunctions.h"
#include "TutorialOverlay.h"

using morva::TutTarget;

namespace
{
// rackArea is the rect the overlay is given in placeOverlay.
const juce::Rectangle<int> rackArea { 0, 0, 980, 827 };
const juce::Rectangle<int> duzurPanel { 732, 357, 243, 152 };
const juce::Rectangle<int> powerColumns { 22, 87, 70, 725 };
const juce::Rectangle<int> undoRedoButtons { 661, 16, 64, 32 };
/** The three band gain knobs, where FIRE WATCH's sparks glow. */
const juce::Rectangle<int> bandGainKnobs[] { { 199, 423, 60, 60 }, { 391, 423, 60, 60 }, { 583, 423, 60, 60 } };

juce::Rectangle<int> lampTarget (juce::Component& lamp)
{
    // This adds a 10 px margin on every side: a 26x26 lamp becomes a 46x46 target.
    return lamp.getBounds().expanded (10);
}
} // namespace

TutorialHost::TutorialHost (MORVAEditor& e, MORVAProcessor& p, const EditorClock& c) : editor (e), processor (p), clock (c) {}

TutorialHost::~TutorialHost() = default;

juce::File TutorialHost::doneFile()
{
    const auto folder = getSettingsFolder();
    // The result is an empty File when there is no settings folder. startOnFirstUse then starts
    // the tour on each opening, and finish writes nothing.
    return folder == juce::File() ? juce::File() : folder.getChildFile ("tutorial_done.txt");
}

void TutorialHost::startOnFirstUse()
{
    // Only the file's presence counts; a folder of that name does not.
    if (const auto done = doneFile(); done != juce::File() && done.existsAsFile())
        return;

    // The SafePointer turns null if the editor is deleted before the queued call runs, and the
    // call then does nothing.
    juce::Component::SafePointer<MORVAEditor> safe (&editor);
    juce::MessageManager::callAsync ([safe]
    {
        if (safe != nullptr)
            safe->startTutorial (false);
    });
}

void TutorialHost::start()
{
    editor.closeCreditCallout();
    editor.showAllUnits();
    // Closing the credits and showing the units happen even when the tour already runs. Returning
    // here keeps a second start from taking a snapshot of values the tour has changed.
    if (overlay != nullptr)
        return;

    snapshot.clear();
    // dynamic_cast skips parameters that are not ranged. Values are kept as normalised 0..1 from
    // getValue.
    for (auto* param : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param))
            snapshot.emplace_back (ranged, ranged->getValue());
    // The memory page is recorded before it is turned off below, so restoreSnapshot can put it
    // back.
    snapshotMemoryPage = editor.getStereoRow().isMemoryPage();
    // Units are switched on after the snapshot, so their power states are among the values
    // restored.
    switchUnitsOn();
    if (editor.getStereoRow().isMemoryPage())
        editor.setStereoMemoryPage (false);

    overlay = std::make_unique<morva::TutorialOverlay> (clock);
    morva::TutorialCallbacks callbacks;
    callbacks.getTargetBounds = [this] (TutTarget t) { return getTargetBounds (t); };
    callbacks.onStepTarget = [this] (TutTarget t, bool cardStarting)
    {
        // Once finish has begun, target changes no longer drive demonstrations that end() has
        // stopped.
        if (! finishing)
            editor.getTourDemonstrations().handleTarget (t, cardStarting);
    };
    callbacks.getSparkSpots = [this] { return getSparkSpots(); };
    callbacks.getMissionProgress = [this] { return getMissionProgress(); };
    callbacks.onFinish = [this] { finish(); };
    overlay->setCallbacks (std::move (callbacks));

    editor.addAndMakeVisible (*overlay);
    // Focus is grabbed only if the overlay is actually showing after it has been added and placed.
    placeOverlay();
    if (overlay->isShowing())
        overlay->grabKeyboardFocus();
}

void TutorialHost::switchUnitsOn()
{
    // Only units whose normalised power value is below 0.5 are written, so units already on get no
    // write.
    for (const char* id : { "trim_on", "even_on", "eq_on", "comp_on", "st_on", "lim_on" })
        if (auto* p = processor.parameters.getParameter (id); p != nullptr && p->getValue() < 0.5f)
            editor.writeParameter (id, 1.0f);
}

void TutorialHost::finish()
{
    // The guard makes a second call ignored until the queued restore below has run and cleared it.
    if (finishing)
        return;
    finishing = true;

    // Nothing moves any more; the tour has been seen and will not start by itself again.
    editor.getTourDemonstrations().end();
    if (const auto done = doneFile(); done != juce::File())
        morva::prefs::writePreferenceText (done, "1");

    // The overlay called this from its own handler: the parameters go back and the overlay goes
    // once that handler has returned.
    juce::Component::SafePointer<MORVAEditor> safe (&editor);
    // The restore runs after the overlay's handler that called finish has returned, so the overlay
    // is not destroyed while its own code is running.
    juce::MessageManager::callAsync ([safe, this]
    {
        if (safe == nullptr)
            return;
        restoreSnapshot();
        overlay.reset();
        // finishing is cleared only after the restore, so a finish request arriving in between is
        // ignored.
        finishing = false;
    });
}

void TutorialHost::restoreSnapshot()
{
    // The comparison is on normalised values with a 0.0001 tolerance. Untouched parameters get no
    // write, and each changed one gets its own begin/end gesture.
    for (const auto& [param, value] : snapshot)
        if (std::abs (param->getValue() - value) > 0.0001f)
        {
            param->beginChangeGesture();
            param->setValueNotifyingHost (value);
            param->endChangeGesture();
        }
    // Clearing makes a later call, such as on closing, leave the parameters alone.
    snapshot.clear();

    if (snapshotMemoryPage != editor.getStereoRow().isMemoryPage())
        editor.setStereoMemoryPage (snapshotMemoryPage);
}

void TutorialHost::placeOverlay()
{
    if (overlay == nullptr)
        return;
    overlay->setBounds (rackArea);
    overlay->toFront (false);
}

//==============================================================================
juce::Rectangle<int> TutorialHost::getTargetBounds (TutTarget target) const
{
    switch (target)
    {
        // Rows 0, 2, 3, 4 and 5 are targets; row 1 is used by no target.
        case TutTarget::trim:      return morva::rack::rackRowRect (0);
        case TutTarget::eq:        return morva::rack::rackRowRect (2);
        case TutTarget::multiband: return morva::rack::rackRowRect (3);
        case TutTarget::stereo:    return morva::rack::rackRowRect (4);
        case TutTarget::limiter:   return morva::rack::rackRowRect (5);
        case TutTarget::duzur:
        // DUZUR and FIRE WATCH point at the same panel.
        case TutTarget::fireWatch: return duzurPanel;
        case TutTarget::power:     return powerColumns;
        case TutTarget::undoRedo:  return undoRedoButtons;
        case TutTarget::autoPilot: return lampTarget (editor.getLimiterRow().getLamp());
        case TutTarget::autoTrim:  return lampTarget (editor.getTrimRow().getLamp());
        case TutTarget::autoDuzur: return lampTarget (editor.getCompressorRow().getLamp());
        case TutTarget::none:      break;
    }
    // TutTarget::none, or any value not listed, gives an empty rectangle.
    return {};
}

std::vector<juce::Rectangle<int>> TutorialHost::getSparkSpots() const
{
    auto& folding = editor.getRowFolding();
    std::vector<juce::Rectangle<int>> spots;
    // placeInRack maps a design rect into the rack's current folded layout, and an empty result
    // adds no spot. Each spot is 24x24 over the knob's top-right corner: the spot's x is 14 px
    // left of the knob's right edge and its y is 8 px above the knob's top.
    for (const auto& knob : bandGainKnobs)
        if (const auto placed = folding.placeInRack (knob); ! placed.isEmpty())
            spots.emplace_back (placed.getRight() - 14, placed.getY() - 8, 24, 24);

    // Beside the spaced-out "D U Z U R !" caption, just after its last letter.
    const auto label = folding.placeInRack (MORVAEditor::getLayoutRect ("duzurLabel"));
    if (! label.isEmpty())
    {
        const auto caption = spaceLetters ("DUZUR") + " !";
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (morva::look::sansFont (13.0f, true), caption, 0.0f, 0.0f);
        // tw is the caption's width in the same 13 pt bold font the label uses.
        const float tw = glyphs.getBoundingBox (0, -1, true).getWidth();
        // (width + tw) / 2 + x is the right end of the caption centred in the label. The spot sits
        // 9 px past that point, shifted 12 left to centre its width, and 7 px below the label top,
        // shifted 10 up.
        spots.emplace_back (juce::roundToInt (((float) label.getWidth() + tw) * 0.5f + (float) label.getX() + 9.0f) - 12,
                            juce::roundToInt ((float) label.getY() + 7.0f) - 10, 24, 20);
    }
    return spots;
}

float TutorialHost::getMissionProgress() const
{
    auto* depth = processor.parameters.getParameter ("depth");
    if (depth == nullptr)
        return 0.0f;
    const auto range = depth->getNormalisableRange();
    // An empty or inverted range gives 0 instead of dividing by zero.
    if (range.end - range.start <= 0.0f)
        return 0.0f;
    // The plain value is mapped linearly over the range: range 0..10 with the fader at 2.5 gives
    // 0.25.
    return (depth->convertFrom0to1 (depth->getValue()) - range.start) / (range.end - range.start);
}
