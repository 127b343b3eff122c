// Where every child goes: the named layout table and the placement of the children, then the
// fold pass that moves the children of folded rows.

#include "MORVAEditor.h"

#include "EditorOverlays.h"
#include "TutorialOverlay.h"
#include "CoffeeWindow.h"
#include "RackRows.h"
#include "ThemePalette.h"

using namespace morva::rack;

// Named rectangles come from findLayoutRect over layoutOverrides; the lamps, labels, LCD panels
// and title logo are placed or hit-tested through these names, while most widgets use the fixed
// coordinates in placeChildren.
juce::Rectangle<int> MORVAEditor::getLayoutRect (const char* name) const
{
    return morva::layout::findLayoutRect (layoutOverrides, name);
}

void MORVAEditor::resized()
{
    // A width other than designWidth is turned into a UI scale instead of being laid out. For
    // example, at scale 1.0 a host width of 1470 against a designWidth of 980 gives setUiScale
    // (1.5).
    if (! resizeGuard && getWidth() != designWidth)
    {
        // A width handed over by a host becomes a zoom: the editor stays 980 design pixels wide.
        const float s = zoom.getUiScale();
        const int w = getWidth();
        {
            // The bounds reset below calls resized again. With the guard held true, that nested
            // call skips this branch and runs the normal layout at design size. The setter
            // restores the flag when the block ends.
            const juce::ScopedValueSetter<bool> guard (resizeGuard, true);
            setBounds (getX(), getY(), designWidth, getDesignHeight());
        }
        // Widths within 2 pixels of the design width only get the bounds reset, and the scale
        // stays unchanged.
        if (std::abs (w - designWidth) > 2)
            setUiScale (s * (float) w / (float) designWidth, true, false);
        return;
    }

    // This is the folded height above numRows, which is every folded row. The grip moves up by
    // that amount, so it follows the rack's bottom.
    const int folded = getFoldedHeightAbove (numRows);
    zoom.getGrip().setBounds (964, (countRackRows() >= 2 ? 829 : 811) - folded, 16, 16);
    // toFront (false) raises the grip above the children placed later, without taking keyboard
    // focus.
    zoom.getGrip().toFront (false);

    if (auto* c = getConstrainer())
        c->setFixedAspectRatio (juce::jmax (0.0, (double) designWidth / getDesignHeight()));

    // placeChildren writes absolute, unfolded design positions. foldChildren, at the end,
    // translates from whatever bounds it finds, so it must run only after a fresh placeChildren. A
    // second call on its own would shift the children twice.
    placeChildren();

    if (autoScanLayer != nullptr)
    {
        // The scan layer covers the whole editor, and raiseAutoLamps runs after it is placed.
        autoScanLayer->setBounds (getLocalBounds());
        raiseAutoLamps();
    }
    if (flameOverlay != nullptr)
    {
        // The flame and tutorial overlays stop at rackBottom, so the footer below them stays
        // uncovered.
        flameOverlay->setBounds (0, 0, designWidth, rackBottom);
        flameOverlay->toFront (false);
    }
    if (tutorialOverlay != nullptr)
    {
        tutorialOverlay->setBounds (0, 0, designWidth, rackBottom);
        tutorialOverlay->toFront (false);
    }
    if (shortcutOverlay != nullptr)
    {
        shortcutOverlay->setBounds (getLocalBounds());
        // toFront (true) also asks for keyboard focus, which the overlay's keyPressed needs to see
        // Escape.
        shortcutOverlay->toFront (true);
    }

    // foldChildren skips all four overlays, so only the widgets placed above are moved.
    foldChildren();
}

void MORVAEditor::placeChildren()
{
    // All coordinates are design pixels in the 980-wide space. Each widget's vertical centre
    // decides which rack row foldChildren assigns it to.
    presetBox.setBounds (733, 19, 186, 26);
    presetUpButton.setBounds (923, 19, 22, 26);
    presetDownButton.setBounds (947, 19, 22, 26);
    // The power switches are listed out of row order, but their y values follow the rows: trim 93,
    // eq 238, comp 397, stereo 553, limiter 710.
    trimPower.setBounds (28, 93, 58, 96);
    stPower.setBounds (28, 553, 58, 96);
    eqPower.setBounds (28, 238, 58, 96);
    compPower.setBounds (28, 397, 58, 96);
    limPower.setBounds (28, 710, 58, 96);
    trimKnob.setBounds (822, 97, 64, 64);
    compResetButton.setBounds (840, 475, 34, 30);
    focusKnob.setBounds (768, 555, 64, 64);
    widthKnob.setBounds (876, 555, 64, 64);
    stModeStepper.setBounds (821, 555, 64, 64);
    // These two lamps take their rectangles from the named layout table. The lamps further down
    // are derived from knob bounds.
    autoDuzurLamp.setBounds (getLayoutRect ("duzurAutoLamp"));
    autoEqLamp.setBounds (getLayoutRect ("eqAutoLamp"));
    scope.setBounds (132, 542, 220, 122);
    scopeClearButton.setBounds (836, 635, 34, 30);

    // The three quick buttons share one line at y 541 on a 106-pixel pitch. The mode buttons below
    // reuse the same columns.
    const juce::Rectangle<int> quick[] { { 372, 541, 96, 32 }, { 478, 541, 96, 32 }, { 584, 541, 96, 32 } };
    thruButton.setBounds (quick[0]);
    masterButton.setBounds (quick[1]);
    monoButton.setBounds (quick[2]);
    // VOX, LESS VOX, LEAD1, LEAD2, STRINGS
    const juce::Rectangle<int> modes[] { { 372, 581, 96, 32 }, { 478, 581, 96, 32 }, { 372, 621, 96, 32 },
                                         { 478, 621, 96, 32 }, { 584, 581, 96, 32 } };
    for (size_t i = 0; i < 5; ++i)
        stModeButtons[i].setBounds (modes[i]);
    // The memory buttons share the rectangles in the order THRU, MASTER, MONO, VOX, LESS VOX,
    // STRINGS, LEAD1, LEAD2.
    const juce::Rectangle<int> slots[] { quick[0], quick[1], quick[2], modes[0], modes[1], modes[4], modes[2], modes[3] };
    // Each memory button gets exactly the rectangle of the quick or mode button listed at the same
    // position. setStereoMemoryPage is called only after all of them have bounds.
    for (size_t s = 0; s < 8; ++s)
        memButtons[s].setBounds (slots[s]);
    setStereoMemoryPage (stereoMemoryPage);

    // Tick colours are reapplied on every layout pass, together with the bounds.
    thruButton.setColour (juce::ToggleButton::tickColourId, juce::Colour (0xFFB4B8B4));
    masterButton.setColour (juce::ToggleButton::tickColourId, ThemePalette::lcdText);
    monoButton.setColour (juce::ToggleButton::tickColourId, ThemePalette::lcdText);
    stModeButtons[0].setColour (juce::ToggleButton::tickColourId, ThemePalette::stereoTintA);
    stModeButtons[1].setColour (juce::ToggleButton::tickColourId, ThemePalette::stereoTintA);
    stModeButtons[2].setColour (juce::ToggleButton::tickColourId, ThemePalette::stereoTintB);
    stModeButtons[3].setColour (juce::ToggleButton::tickColourId, ThemePalette::stereoTintB);
    stModeButtons[4].setColour (juce::ToggleButton::tickColourId, ThemePalette::stereoTintC);

    spectrum.setBounds (134, 232, 571, 109);
    eqFreqKnob.setBounds (766, 241, 64, 64);
    airGainKnob.setBounds (873, 241, 64, 64);
    lowCutButton.setBounds (752, 216, 96, 22);
    airBandButton.setBounds (857, 216, 96, 22);
    threshBarLow.setBounds (162, 404, 134, 14);
    threshBarMid.setBounds (354, 404, 134, 14);
    threshBarHigh.setBounds (546, 404, 134, 14);
    bandStrip.setBounds (133, 381, 576, 16);
    gainLowKnob.setBounds (199, 423, 60, 60);
    gainMidKnob.setBounds (391, 423, 60, 60);
    gainHighKnob.setBounds (583, 423, 60, 60);
    depthFader.setBounds (744, 407, 220, 46);

    // The lamps beside knobs sit on the knob's lower left corner.
    auto lampBeside = [] (juce::Rectangle<int> knob) { return juce::Rectangle<int> (knob.getX() - 11, knob.getBottom() - 18, 26, 26); };
    limGainKnob.setBounds (768, 711, 64, 64);
    // The knob bounds this reads are the ones set a line earlier, or at the top of the method for
    // trimKnob. The lamps must therefore stay after their knobs.
    autoGainLamp.setBounds (lampBeside (limGainKnob.getBounds()));
    autoTrimLamp.setBounds (lampBeside (trimKnob.getBounds()));
    limCeilKnob.setBounds (876, 711, 64, 64);
    undoButton.setBounds (665, 20, 26, 24);
    redoButton.setBounds (695, 20, 26, 24);

    trimLcd.setBounds (798, 165, 110, 22);
    focusLcd.setBounds (752, 628, 94, 20);
    widthLcd.setBounds (860, 628, 94, 20);
    eqFreqLcd.setBounds (752, 311, 94, 22);
    airGainLcd.setBounds (860, 311, 94, 22);
    depthLcd.setBounds (800, 462, 110, 22);
    gainLowLcd.setBounds (181, 485, 96, 22);
    gainMidLcd.setBounds (373, 485, 96, 22);
    gainHighLcd.setBounds (565, 485, 96, 22);
    limGainLcd.setBounds (752, 784, 94, 22);
    limCeilLcd.setBounds (860, 784, 94, 22);
}

void MORVAEditor::foldChildren()
{
    // Children of folded rows are pushed 100000 pixels down rather than hidden.
    constexpr int outOfSight = 100000;

    for (auto* child : getChildren())
    {
        // Callout boxes and the overlays span several rows or float over them, so they keep their
        // bounds.
        if (dynamic_cast<juce::CallOutBox*> (child) != nullptr || child == flameOverlay.get() || child == autoScanLayer.get()
            || child == shortcutOverlay.get() || child == tutorialOverlay.get())
            continue;

        const auto b = child->getBounds();
        // A child belongs to the row containing its vertical centre. For example, trimKnob at y 97
        // with height 64 has centre 129. A child whose centre lies in no row, such as a header
        // widget, keeps its bounds.
        const int centre = b.getY() + b.getHeight() / 2;
        for (int r = 0; r < numRows; ++r)
        {
            const auto row = rackRowRect (r);
            // Rows of zero height are skipped, so none can claim a child.
            if (row.getHeight() > 0 && row.getY() <= centre && centre < row.getBottom())
            {
                // A shown row's children move up by the folded height above that row. A hidden
                // row's children go out of sight.
                child->setBounds (b.translated (0, folding.isShown (r) ? -getFoldedHeightAbove (r) : outOfSight));
                break;
            }
        }
    }

    // A row's power switch comes back only once the row has fully opened.
    const std::pair<int, PowerButton*> rowPower[] { { 0, &trimPower }, { 2, &eqPower }, { 3, &compPower },
                                                    { 4, &stPower }, { 5, &limPower } };
    // A switch of a shown row whose fold is still above 0.001 is sent out of sight, even though
    // its row moved it into place a moment earlier.
    for (const auto& [row, button] : rowPower)
        if (folding.isShown (row) && folding.foldOf (row) > 0.001f)
            button->setBounds (button->getBounds().translated (0, outOfSight));
}
