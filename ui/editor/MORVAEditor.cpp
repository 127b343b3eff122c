/*
 * Builds the plug-in's rack window from its parts and drives them. The constructor wires the power
 * switches, sizing, pointer following, overlays and a 33 ms timer. Each visible tick steps every
 * part in a fixed order and ends in one repaint. Presses go to the footer first (outside the
 * tour), then to design-coordinate hit tests, and last to the unit headers. Layout holds the
 * editor at design width, turns any other width into a zoom, and shifts each child by the folded
 * height above its row or moves it out of sight.
 */
#include "MORVAEditor.h"

#include "EditorFunctions.h"
#include "LayoutTable.h"
#include "MORVAProcessor.h"
#include "PreferenceFiles.h"
#include "RackRows.h"
#include "TutorialOverlay.h"

using namespace morva::rack;

namespace
{
// Walks the whole child tree and takes keyboard focus away from every button, combo box and
// slider, so key presses stay with the editor instead of going to the last clicked control.
void keepFocusOffControls (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (dynamic_cast<juce::Button*> (child) != nullptr || dynamic_cast<juce::ComboBox*> (child) != nullptr
            || dynamic_cast<juce::Slider*> (child) != nullptr)
            child->setWantsKeyboardFocus (false);
        // The recursion reaches controls nested inside row components, not only direct children.
        keepFocusOffControls (*child);
    }
}

/** The switch of each rack row, for the power spots of folded rows. */
constexpr const char* rowPowerIds[] { "trim_on", "even_on", "eq_on", "comp_on", "st_on", "lim_on" };
} // namespace

// Members are initialised in declaration order, so the look-and-feel is set before any row builds
// its widgets. Each power button's click is routed through clickUnitPower with its index, so the
// modifier rules apply across every row.
MORVAEditor::MORVAEditor (MORVAProcessor& p) : juce::AudioProcessorEditor (p), processor (p)
{
    // The rows made their widgets; the editor wires what spans parts.
    for (int i = 0; i < (int) powerSwitches.size(); ++i)
        powerSwitches[(size_t) i]->getPowerButton().onPowerClick = [this, i] (const juce::ModifierKeys& m) { clickUnitPower (i, m); };
    presets.addArrows();
    presets.addBox();

    // Size, zoom, meter mode and resizing.
    setSize (designWidth, folding.getDesignHeight());
    zoom.reloadStoredScale();
    // jmin caps the stored mode at 0, so a stored 2 becomes 0.
    outMeterMode = juce::jmin (loadOutMeterMode(), 0);
    setResizable (true, false);
    if (auto* c = getConstrainer())
        c->setFixedAspectRatio (juce::jmax (0.0, 980.0 / folding.getDesignHeight()));
    zoom.updateSizeLimits();
    addAndMakeVisible (zoom.getGrip());

    // Keys reach the editor, the pointer is followed, the timer runs.
    keepFocusOffControls (*this);
    // Moves reported by the pointer tracker also reach the hover help, alongside those that
    // mouseMove passes on.
    pointer.onMove ([this] (juce::Point<int> at) { hover.pointerMoved (at); });
    pointer.startFollowing();
    // At 33 ms the meters, fades and lamps update about 30 times a second.
    startTimer (33);
    setOpaque (true);

    tutorial.startOnFirstUse();

    // The overlays of the editor itself take no clicks.
    autoScan.setInterceptsMouseClicks (false, false);
    autoScan.setComponentID ("autoscan");
    addAndMakeVisible (autoScan);
    // The auto-scan glow covers the whole editor, while the flames below cover only the rack down
    // to rackBottom.
    autoScan.setBounds (0, 0, getWidth(), getHeight());
    // Called after autoScan is added, so the AUTO lamps end up above the glow.
    raiseAutoLamps();
    flames.setInterceptsMouseClicks (false, false);
    flames.setComponentID ("flameoverlay");
    addAndMakeVisible (flames);
    flames.setBounds (0, 0, designWidth, rackBottom);

    // The badge shows the compare as it stands; touching a control while listening to the
    // unprocessed side ends that.
    compare.update (false);
    compare.watchParameterTouches();

    coffee.openDebugWindowLater();

    // A host shows the window it asked for: its displays are fed from the first block on, and
    // the first tick takes that back if the window is not showing after all.
    publishShownDisplays (true);
}

MORVAEditor::~MORVAEditor()
{
    // A window closed mid-drag still closes the host's gesture.
    limiter.endCeilingDrag();
    // Both compare flags are cleared, so once no window is left to switch back, the processor
    // returns to normal output.
    processor.published.compareOn.store (false);
    processor.published.compareSideA.store (false);
    // Band-listen is a listening aid of the open window only.
    processor.published.bandListenOn.store (false);
    // An all-zero mask stops the audio side computing display data for a window that is gone.
    publishShownDisplays (false);

    credits.close();
    pointer.stopFollowing();
    if (tutorial.isRunning())
        tutorial.restoreSnapshot();

    // The editor drops its pointer to the rack look-and-feel before that member is destroyed.
    setLookAndFeel (nullptr);
}

// Returns true only so it can initialise the const member rackLookApplied, which runs during
// member initialisation, before the rows build widgets.
bool MORVAEditor::applyRackLook()
{
    setLookAndFeel (&rackLookAndFeel);
    return true;
}

//==============================================================================
void MORVAEditor::timerCallback()
{
    // Every tick.
    coffee.tickGlow();
    if (folding.followStateRestore())
        relayoutRows();
    silence.tick();
    const bool showing = isShowing();
    // Published on every tick, hidden or not, so a window that stops showing stops display work
    // within one tick.
    publishShownDisplays (showing);
    tone.tickAirCaption (showing);
    // Compare is released once the window is hidden, has no peer or is minimised.
    compare.releaseWhenHidden (showing && getPeer() != nullptr && ! getPeer()->isMinimised());
    // Everything below steps only while the window is on screen.
    if (! showing)
        return;

    // While showing.
    credits.tickLogoHover (mayOpenCredits());
    compare.tick (tutorial.isRunning(), hover.getHoveredId());
    autoScan.updateUnits();
    // While a fold animates, the height changes step by step. resized is called explicitly as
    // well, so children move even on a step where the height did not change.
    if (folding.stepFolds())
    {
        setBounds (getX(), getY(), designWidth, folding.getDesignHeight());
        resized();
        repaint();
    }
    footer.tickTabFlash();
    hover.tick();
    footer.tickFades();
    stereo.syncStereoButtons();
    unitHeaders.tick();
    flames.repaint();
    tone.tickSpectrum();
    stereo.feedScope();
    compressor.tickBands();
    flames.tick();
    demos.endIfTourGone();
    trim.tickLamp();
    // When the lamp changes, the flame overlay drawn over the rack repaints too.
    if (limiter.tickLamp())
        flames.repaint();
    demos.tickLamps();
    demos.tickMoves();
    compressor.tickMutedBands();
    if (compressor.tickLamp (demos.blinksDuzurLamp()))
        flames.repaint();
    tone.tickLamp (compressor.getLampLevelAverage());
    limiter.tickMeters (demos.getMeterValues(), tutorial.isRunning());
    demos.tickDisplays();
    trim.tickInputMeter();
    // Each power button follows its switch parameter, including changes made by the host or by
    // automation.
    for (auto* row : powerSwitches)
        row->followSwitch();
    presets.followProgram();
    presets.followPresetName();
    header.tickUndo();
    // One full repaint ends every tick in which the window is showing.
    repaint();
}

void MORVAEditor::publishShownDisplays (bool showing)
{
    // For example, with the window showing, the tone row folded and the stereo row open, the mask
    // is levelDisplays | stereoScope. A relaxed store is enough because no other data is published
    // with the flag.
    std::uint32_t displays = 0;
    if (showing)
    {
        displays |= morva::PublishedValues::levelDisplays;
        if (folding.isShown (tone.getRow()))
            displays |= morva::PublishedValues::spectrumDisplay;
        if (folding.isShown (stereo.getRow()))
            displays |= morva::PublishedValues::stereoScope;
    }
    processor.published.displaysShown.store (displays, std::memory_order_relaxed);
}

bool MORVAEditor::mayOpenCredits() const
{
    // The logo may open credits only when neither the tour, help, coffee window nor any modal
    // component is in front.
    return ! tutorial.isRunning() && ! help.isOpen() && ! coffee.isOpen() && juce::Component::getCurrentlyModalComponent() == nullptr;
}

//==============================================================================
void MORVAEditor::paint (juce::Graphics& g)
{
    // Order matters: each call draws over the one before it, with the background first and the
    // footer highlights last.
    background.paint (g, getLocalBounds());
    header.paint (g);
    compare.paint (g);
    header.paintBaseLine (g);

    // Every power label is drawn before any row body.
    for (auto* row : { static_cast<UnitRow*> (&trim), static_cast<UnitRow*> (&tone), static_cast<UnitRow*> (&compressor),
                       static_cast<UnitRow*> (&stereo), static_cast<UnitRow*> (&limiter) })
        row->paintPowerLabel (g);
    // Row bodies are drawn in the same order as powerSwitches.
    for (auto* row : { static_cast<UnitRow*> (&trim), static_cast<UnitRow*> (&stereo), static_cast<UnitRow*> (&tone),
                       static_cast<UnitRow*> (&compressor), static_cast<UnitRow*> (&limiter) })
        row->paint (g);

    // Twinkles, reset flashes and the footer are drawn after the rows, so they sit on top.
    background.paintTwinkles (g);
    unitHeaders.paintResetFlash (g);
    footer.paint (g, coffee.isOpen());
    footer.paintRowHighlights (g);
}

// Runs after child widgets have painted, so the veil, question and tip cover the controls too.
void MORVAEditor::paintOverChildren (juce::Graphics& g)
{
    // Fixed colours, the same in every theme.
    compare.paintVeil (g);
    stereo.getMemories().paintQuestion (g);
    hover.paintTip (g);
}

//==============================================================================
void MORVAEditor::resized()
{
    // For example, at scale 1.0 a host that hands over 1470 pixels gets the bounds reset to 980
    // and the scale set to 1.5. The guard stops the nested resized from entering this branch
    // again.
    if (! resizeGuard && getWidth() != designWidth)
    {
        // A width handed over by a host becomes a zoom: the editor stays 980 design pixels wide.
        const float s = zoom.getUiScale();
        const int w = getWidth();
        {
            const juce::ScopedValueSetter<bool> guard (resizeGuard, true);
            setBounds (getX(), getY(), designWidth, folding.getDesignHeight());
        }
        // A difference of 2 pixels or less counts as rounding and leaves the zoom unchanged.
        if (std::abs (w - designWidth) > 2)
            zoom.setUiScale (s * (float) w / (float) designWidth, true, false);
        return;
    }

    const int folded = folding.getFoldedHeightAbove (numRows);
    // The grip sits at the right edge (964 + 16 = 980). Its y depends on how many rack rows there
    // are and is lifted by the height folded away.
    zoom.getGrip().setBounds (964, (countRackRows() >= 2 ? 829 : 811) - folded, 16, 16);
    zoom.getGrip().toFront (false);

    if (auto* c = getConstrainer())
        c->setFixedAspectRatio (juce::jmax (0.0, (double) designWidth / folding.getDesignHeight()));

    placeChildren();

    // The overlays, once they are the editor's.
    if (autoScan.getParentComponent() == this)
    {
        autoScan.setBounds (getLocalBounds());
        raiseAutoLamps();
    }
    if (flames.getParentComponent() == this)
    {
        flames.setBounds (0, 0, designWidth, rackBottom);
        flames.toFront (false);
    }
    tutorial.placeOverlay();
    help.placeOverlay();

    // Folding shifts the bounds that placement has just set, so it has to come after placement.
    foldChildren();
}

void MORVAEditor::placeChildren()
{
    presets.place();
    for (auto* row : powerSwitches)
        row->place();
    header.place();
}

void MORVAEditor::foldChildren()
{
    // Pushes children far below any visible area instead of hiding them.
    constexpr int outOfSight = 100000;

    for (auto* child : getChildren())
    {
        // Call-out boxes and the overlays keep their own positions and are never shifted.
        if (dynamic_cast<juce::CallOutBox*> (child) != nullptr || child == &flames || child == &autoScan || child == help.getOverlay()
            || child == tutorial.getOverlay())
            continue;

        const auto b = child->getBounds();
        // A child belongs to the row that holds its vertical centre; children whose centre is in
        // no row stay where they are.
        const int centre = b.getY() + b.getHeight() / 2;
        for (int r = 0; r < numRows; ++r)
        {
            const auto row = rackRowRect (r);
            // Rows of zero height are skipped. The interval is half-open, so a centre on a
            // boundary belongs to the lower row.
            if (row.getHeight() > 0 && row.getY() <= centre && centre < row.getBottom())
            {
                // For example, in a shown row with 120 pixels folded above it, a child moves up
                // 120; in a folded row it moves out of sight.
                child->setBounds (b.translated (0, folding.isShown (r) ? -folding.getFoldedHeightAbove (r) : outOfSight));
                break;
            }
        }
    }

    // A row's power switch comes back only once the row has fully opened.
    for (auto* unit : powerSwitches)
        if (folding.isShown (unit->getRow()) && folding.foldOf (unit->getRow()) > 0.001f)
        {
            auto& power = unit->getPowerButton();
            power.setBounds (power.getBounds().translated (0, outOfSight));
        }
}

juce::Rectangle<int> MORVAEditor::getLayoutRect (const char* name)
{
    return morva::layout::rectOf (name);
}

//==============================================================================
void MORVAEditor::applyRackMask (int mask)
{
    folding.applyMask (mask);
    // A mask applies at once, so the size and children follow immediately.
    relayoutRows();
}

void MORVAEditor::relayoutRows()
{
    setSize (designWidth, folding.getDesignHeight());
    resized();
    repaint();
}

void MORVAEditor::showAllUnits()
{
    // When showAll changes nothing it returns false, and no resize is made.
    if (! folding.showAll())
        return;
    setSize (designWidth, folding.getDesignHeight());
    repaint();
}

void MORVAEditor::clickRowTab (int row, const juce::ModifierKeys& modifiers)
{
    // The tab flashes even when the click changes no row.
    footer.flashTab (row);
    if (! folding.chooseFromTab (row, modifiers))
        return;

    // The mask is saved only when chooseFromTab reports a change.
    folding.saveMask();
    resized();
    repaint();
}

void MORVAEditor::raiseAutoLamps()
{
    if (autoScan.getParentComponent() != this)
        return;

    autoScan.toFront (false);
    for (auto* lamp : { &limiter.getLamp(), &trim.getLamp(), &compressor.getLamp(), &tone.getLamp() })
        lamp->toFront (false);
}

void MORVAEditor::clickUnitPower (int index, const juce::ModifierKeys& modifiers)
{
    // The busy flag blocks re-entry while this loop writes parameters; an index outside 0..4 is
    // ignored.
    if (index < 0 || index >= (int) powerSwitches.size() || powerClickBusy)
        return;

    const juce::ScopedValueSetter<bool> busy (powerClickBusy, true);

    // For example, Alt-clicking index 2 sets tone to 1 and the other four to 0. Ctrl sets tone to
    // 0 and the rest to 1. A plain click toggles only tone.
    for (int j = 0; j < (int) powerSwitches.size(); ++j)
    {
        const char* id = powerSwitches[(size_t) j]->getPowerId();
        float target;
        if (modifiers.isAltDown())
            target = j == index ? 1.0f : 0.0f; // solo
        else if (modifiers.isCtrlDown())
            target = j == index ? 0.0f : 1.0f; // all but this one
        else if (j == index)
            target = params.isOn (id) ? 0.0f : 1.0f;
        else
            continue;

        auto* p = processor.parameters.getParameter (id);
        // Compares normalised values; switches already within 1e-6 of the target are not written,
        // so no empty gesture reaches the host.
        if (p != nullptr && std::abs (p->getValue() - target) > 1.0e-6f)
            params.write (id, target);
    }
}

// The argument is ignored; the tour starts the same way from everywhere.
void MORVAEditor::startTutorial (bool)
{
    tutorial.start();
}

//==============================================================================
void MORVAEditor::creditThemeChanged()
{
    rackLookAndFeel.applyPaletteColours();
    // The palette is applied first, then every child is told to recolour, and the layout is
    // redone.
    sendLookAndFeelChange();
    resized();
    repaint();
}

void MORVAEditor::creditSizeChanged()
{
    // The page stays open while the window grows or shrinks under the pointer.
    credits.keepOpenWhileResizing();
    zoom.reloadStoredScale();
}

void MORVAEditor::creditLanguageChanged()
{
    // Every text of the editor reads the language when it is drawn: the tip that shows takes
    // the new one at once, the rest at the repaint.
    hover.refreshText();
    repaint();
}

void MORVAEditor::creditTutorialRequested()
{
    // The start is deferred until the credits callback has returned; if the editor is deleted in
    // between, the SafePointer is null and nothing happens.
    juce::Component::SafePointer<MORVAEditor> safe (this);
    juce::MessageManager::callAsync ([safe]
    {
        if (safe != nullptr)
            safe->startTutorial (false);
    });
}

//==============================================================================
bool MORVAEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    return presets.isInterestedInFileDrag (files);
}

void MORVAEditor::filesDropped (const juce::StringArray& files, int, int)
{
    presets.filesDropped (files);
}

void MORVAEditor::setScaleFactor (float newScale)
{
    // The host's scale factor goes to the zoom.
    zoom.setHostScale (newScale);
}

//==============================================================================
void MORVAEditor::mouseDown (const juce::MouseEvent& e)
{
    const auto pos = e.getPosition();
    // The memory question sees every press first, even one the footer then handles.
    stereo.getMemories().pressedAt (pos);

    const bool touring = tutorial.isRunning();
    // During the tour the footer takes no presses.
    if (! touring && pressFooter (pos, e.mods))
        return;

    // Hit tests below use design coordinates, which undo folding. The ceiling also gets the raw x
    // for dragging.
    const auto p = folding.toDesignPoint (pos);
    // Short-circuit evaluation: the first part to claim the press wins, and the unit headers get
    // it only if none does.
    if (limiter.pressCeiling (p, pos.x, e.mods) || compare.press (p, e.mods, touring) || credits.pressLogo (p, e.mods))
        return;
    unitHeaders.press (p);
}

bool MORVAEditor::pressFooter (juce::Point<int> pos, const juce::ModifierKeys& mods)
{
    switch (footer.buttonAt (pos))
    {
        case FooterBar::Button::help:
            help.open();
            return true;
        case FooterBar::Button::settings:
            // Opens credits page 3 without an anchor.
            credits.show (3, false);
            return true;
        case FooterBar::Button::coffee:
            // Every row is unfolded before the coffee window shows.
            if (! folding.allUnitsShown())
                showAllUnits();
            if (coffee.isOpen())
                coffee.raise();
            else
                coffee.showQuestion();
            return true;
        case FooterBar::Button::none:
            break;
    }

    if (const int tab = footer.tabAt (pos); tab >= 0)
    {
        clickRowTab (tab, mods);
        return true;
    }

    const int row = footer.powerSpotAt (pos);
    if (row < 0)
        return false;
    // The footer's row number is matched to a switch by parameter id, not by index. A row whose id
    // matches no switch does nothing but still consumes the press.
    for (int i = 0; i < (int) powerSwitches.size(); ++i)
        if (juce::String (powerSwitches[(size_t) i]->getPowerId()) == rowPowerIds[row])
        {
            clickUnitPower (i, mods);
            break;
        }
    return true;
}

void MORVAEditor::mouseDrag (const juce::MouseEvent& e)
{
    limiter.dragCeiling (e.getPosition().x);
}

void MORVAEditor::mouseUp (const juce::MouseEvent& e)
{
    // Ending the drag on every release is harmless when no drag is running.
    limiter.endCeilingDrag();
    // The badge receives the distance from the press in whole pixels along with the release point.
    compare.release (folding.toDesignPoint (e.getPosition()), juce::roundToInt (e.getDistanceFromDragStart()), tutorial.isRunning());
}

void MORVAEditor::mouseMove (const juce::MouseEvent& e)
{
    const auto pos = e.getPosition();
    const bool touring = tutorial.isRunning();
    const bool overFooter = footer.pointerMoved (pos, touring);
    hover.pointerMoved (pos);

    const auto p = folding.toDesignPoint (pos);
    // The hand cursor shows over anything a press would act on: footer buttons, power spots, the
    // logo, unit headers or a clickable badge.
    const bool pointing = overFooter || footer.powerSpotAt (pos) >= 0 || CreditsCallout::getLogoArea().contains (p)
                          || hitUnitHeader (p) != 0 || compare.isClickable (p, touring);
    setMouseCursor (pointing ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void MORVAEditor::mouseExit (const juce::MouseEvent&)
{
    footer.pointerLeft();
    hover.pointerLeft();
}

void MORVAEditor::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The default Component behaviour passes the wheel on to the parent.
    juce::Component::mouseWheelMove (e, wheel);
}
