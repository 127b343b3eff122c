#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include "AutoScanLayer.h"
#include "CoffeeBreakHost.h"
#include "CompareBadge.h"
#include "CompressorRow.h"
#include "CreditsCallout.h"
#include "EditorClock.h"
#include "EditorParameters.h"
#include "FlameOverlay.h"
#include "FooterBar.h"
#include "HeaderBar.h"
#include "HelpOverlayHost.h"
#include "HoverHelp.h"
#include "LimiterRow.h"
#include "LookAndFeelRack.h"
#include "PointerTracker.h"
#include "PresetSelector.h"
#include "RackBackground.h"
#include "RowFolding.h"
#include "SilenceWatch.h"
#include "StereoRow.h"
#include "ToneRow.h"
#include "TourDemonstrations.h"
#include "TrimRow.h"
#include "TutorialHost.h"
#include "UiZoom.h"
#include "UnitHeaders.h"

#include <array>

class MORVAProcessor;

/** The plug-in's window content: the whole rack, 980 design pixels wide, drawn in one of the
    sixteen themes and zoomed by a transform; the host sees it through MORVAEditorShell.

    The editor is the face of its parts, each a small class with its own state: the header (logo,
    wordmark, undo and redo), the preset box, the compare badge, one row per unit, the row folding,
    the footer with its row tabs, the unit headers' resets, the hover help, the flame and auto-scan
    overlays, the tour with its demonstrations, the credits page, the coffee break and the help
    overlay, the zoom, the pointer tracker and the silence watch, all reading one clock. It wires
    them at construction, calls their steps in order on its 33 ms refresh tick and when it paints,
    hands mouse gestures to the part they are for, and offers the operations that span parts. */
class MORVAEditor : public juce::AudioProcessorEditor,
                    public juce::FileDragAndDropTarget,
                    public juce::Timer
{
public:
    explicit MORVAEditor (MORVAProcessor&);
    ~MORVAEditor() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void setScaleFactor (float newScale) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** The refresh tick: every part's step, in order (public, so that tests can step it). */
    void timerCallback() override;

    // The classes of the editor's own widgets and overlays, by the names the editor knows them.
    using MemButton = ::MemButton;
    using AirBandButton = ::AirBandButton;
    using ScaleGrip = ::ScaleGrip;
    using RescanComboBox = ::RescanComboBox;
    using ShortcutOverlay = ::ShortcutOverlay;
    using FlameOverlay = ::FlameOverlay;
    using AutoScanLayer = ::AutoScanLayer;

    //==============================================================================
    // Zoom and shell.
    void setUiScale (float scale, bool save, bool snap) { zoom.setUiScale (scale, save, snap); }
    float getUiScale() const noexcept { return zoom.getUiScale(); }
    void applyScaleTransform() { zoom.applyScaleTransform(); }
    void updateSizeLimits() { zoom.updateSizeLimits(); }
    /** The shell applies the host's scale factor from now on. */
    void placeInShell() { zoom.placeInShell(); }
    /** The shell has applied the host's scale factor to itself. */
    void rememberHostScale (float factor) { zoom.rememberHostScale (factor); }

    // Layout and rack rows.
    /** A named element of the layout table, in design coordinates. */
    static juce::Rectangle<int> getLayoutRect (const char* name);
    /** Shows the rows of a mask at once; the editor takes its new size. */
    void applyRackMask (int mask);
    /** Shows every row (and saves the mask), unfolded at once. */
    void showAllUnits();
    /** The editor's size follows the rows as they stand; the children are laid out again. */
    void relayoutRows();
    /** A click on a row's footer tab: folds or shows rows, saved in the state. */
    void clickRowTab (int row, const juce::ModifierKeys& modifiers);
    /** The AUTO lamps stay above the auto-scan glow. */
    void raiseAutoLamps();

    // Controls.
    /** A parameter write of the editor's own: one gesture, or inside the one a control holds. */
    void writeParameter (const char* id, float plainValue) { params.write (id, plainValue); }
    /** Power switch 0..4 (trim, stereo, tone, compressor, limiter): a click toggles it, Alt solos
        it, Ctrl switches on every unit but it. */
    void clickUnitPower (int index, const juce::ModifierKeys& modifiers);
    void applyStereoMode (int choice) { stereo.applyStereoMode (choice); }
    void setStereoMemoryPage (bool memoryPage) { stereo.setMemoryPage (memoryPage); }

    // Presets and guidance.
    void rebuildPresetMenu() { presets.rebuildMenu(); }
    void handlePresetMenuChoice (int itemId) { presets.handleChoice (itemId); }
    void flashPresetBox() { presets.flash(); }
    void showSavePresetDialog() { presets.showSaveDialog(); }
    void startTutorial (bool fromSettings);
    void restoreTutorialSnapshot() { tutorial.restoreSnapshot(); }
    void showCredit (int pageIndex, bool anchored) { credits.show (pageIndex, anchored); }
    void closeCreditCallout() { credits.close(); }
    /** The credits page's choices: a theme, a size, a language, the tour. */
    void creditThemeChanged();
    void creditSizeChanged();
    void creditLanguageChanged();
    void creditTutorialRequested();

    // Pop-ups.
    void openCoffeeWindow (bool webView) { coffee.open (webView); }
    void showCoffeeDialog() { coffee.showQuestion(); }
    void raiseCoffeeWindow() { coffee.raise(); }
    void openHelpOverlay() { help.open(); }

    // The compare badge.
    /** The badge follows the processor's compare state (animated or at once). */
    void updateCompareAnimation (bool animate) { compare.update (animate); }
    /** Once per display frame. */
    void onVBlank() { compare.onVBlank(); }

    //==============================================================================
    // The parts, for the parts that work together and for tests.
    EditorClock& getClock() noexcept { return clock; }
    EditorParameters& getEditorParameters() noexcept { return params; }
    RowFolding& getRowFolding() noexcept { return folding; }
    const PointerTracker& getPointerTracker() const noexcept { return pointer; }
    UiZoom& getZoom() noexcept { return zoom; }
    CompareBadge& getCompareBadge() noexcept { return compare; }
    UnitHeaders& getUnitHeaders() noexcept { return unitHeaders; }
    FooterBar& getFooter() noexcept { return footer; }
    TrimRow& getTrimRow() noexcept { return trim; }
    ToneRow& getToneRow() noexcept { return tone; }
    CompressorRow& getCompressorRow() noexcept { return compressor; }
    StereoRow& getStereoRow() noexcept { return stereo; }
    LimiterRow& getLimiterRow() noexcept { return limiter; }
    PresetSelector& getPresetSelector() noexcept { return presets; }
    HeaderBar& getHeader() noexcept { return header; }
    TutorialHost& getTutorial() noexcept { return tutorial; }
    TourDemonstrations& getTourDemonstrations() noexcept { return demos; }
    CreditsCallout& getCredits() noexcept { return credits; }
    CoffeeBreakHost& getCoffeeBreak() noexcept { return coffee; }
    HelpOverlayHost& getHelpOverlay() noexcept { return help; }
    HoverHelp& getHoverHelp() noexcept { return hover; }
    FlameOverlay& getFlameOverlay() noexcept { return flames; }
    AutoScanLayer& getAutoScanLayer() noexcept { return autoScan; }

private:
    bool applyRackLook();
    void placeChildren();
    /** Moves the children of folded rows out of sight and those below up. */
    void foldChildren();
    /** A press on the footer: its buttons, the row tabs and the power spots of folded rows. */
    bool pressFooter (juce::Point<int> windowPoint, const juce::ModifierKeys&);
    /** Nothing covers the editor that the credits call-out would open over. */
    bool mayOpenCredits() const;
    /** Tells the audio thread which displays this window shows, so it computes nothing for the
        others: none while the window is hidden, and of the rows only those that are open. */
    void publishShownDisplays (bool showing);

    MORVAProcessor& processor;
    EditorClock clock;
    EditorParameters params { processor };
    // The look-and-feel is the editor's before any widget is made: widgets take what it gives
    // them when they are set up.
    LookAndFeelRack rackLookAndFeel;
    const bool rackLookApplied = applyRackLook();

    RowFolding folding { processor };
    UiZoom zoom { *this };
    PointerTracker pointer { *this, clock };
    SilenceWatch silence { processor, clock };
    CompareBadge compare { *this, processor, clock, pointer, [this] { hover.refreshText(); },
                           [this] { hover.forget (CompareBadge::endLampHoverId); } };
    UnitHeaders unitHeaders { *this, processor, params, folding, clock };
    FooterBar footer { *this, params, folding, clock };

    TrimRow trim { *this, processor, params, folding, unitHeaders };
    ToneRow tone { *this, processor, params, folding, unitHeaders, [this] { presets.flash(); } };
    CompressorRow compressor { *this, processor, params, folding, unitHeaders };
    StereoRow stereo { *this, processor, params, folding, unitHeaders, clock };
    LimiterRow limiter { *this, processor, params, folding, unitHeaders };
    /** The power switches in the order of their index. */
    const std::array<UnitRow*, 5> powerSwitches { &trim, &stereo, &tone, &compressor, &limiter };
    RackBackground background { folding, { &trim, &stereo, &tone, &compressor, &limiter } };

    HeaderBar header { *this, processor, params, presets };
    PresetSelector presets { *this, processor, clock, tone.getSpectrum(), stereo };
    TutorialHost tutorial { *this, processor, clock };
    CreditsCallout credits { *this, clock, pointer, footer };
    CoffeeBreakHost coffee { *this, footer };
    HelpOverlayHost help { *this };

    AutoScanLayer autoScan { processor, params, folding, clock, [this] { return tutorial.isRunning(); } };
    FlameOverlay flames { processor, params, folding, clock, trim, tone, compressor, limiter };
    HoverHelp hover { *this, clock, footer, folding, trim, compressor, stereo, limiter, compare, [this] { return tutorial.isRunning(); } };
    TourDemonstrations demos { clock, params, tutorial, trim, tone, compressor, stereo, limiter, flames };

    bool powerClickBusy = false;
    bool resizeGuard = false;
    // The output meter has one mode in this build: outmeter.txt is read, any other mode ignored.
    int outMeterMode = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MORVAEditor)
};
