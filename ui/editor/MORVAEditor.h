#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include "AirBandButton.h"
#include "AutoLamp.h"
#include "BandStrip.h"
#include "CompareBadge.h"
#include "EditorClock.h"
#include "EditorParameters.h"
#include "FooterBar.h"
#include "GestureTracker.h"
#include "PaintCache.h"
#include "LayoutTable.h"
#include "LookAndFeelRack.h"
#include "MemButton.h"
#include "PointerTracker.h"
#include "PowerButton.h"
#include "RowFolding.h"
#include "ScopeDisplay.h"
#include "SpectrumDisplay.h"
#include "SilenceWatch.h"
#include "ThresholdBar.h"
#include "UnitHeaders.h"
#include "UiZoom.h"
#include "ValueLCD.h"

#include <array>
#include <memory>
#include <vector>

class MORVAProcessor;

namespace morva
{
class CoffeeWindow;
class TutorialOverlay;
} // namespace morva

/** The plug-in's window content: the whole rack, 980 design pixels wide, drawn in one of the
    sixteen themes and zoomed by a transform. It owns every widget, wires each to its parameter,
    polls the processor on a 33 ms timer and turns mouse gestures into parameter changes. The host
    sees it through MORVAEditorShell. */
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

    void timerCallback() override;

    using MemButton = ::MemButton;
    using ScaleGrip = ::ScaleGrip;
    using AirBandButton = ::AirBandButton;

    //==============================================================================
    // Nested helpers of the frame.

    /** The preset box: refreshes its menu whenever its popup is about to open. */
    class RescanComboBox : public juce::ComboBox
    {
    public:
        void mouseDown (const juce::MouseEvent&) override;
        void showPopup() override;

        std::function<void()> onPopupOpening;
        std::function<void (int)> onPopupChoice;
    };

    class ShortcutOverlay;
    class FlameOverlay;
    class AutoScanLayer;

    struct StereoSlot
    {
        bool filled = false;
        float focus = 0.0f, width = 0.0f;
        int mode = 0;
        juce::String label;
    };

    //==============================================================================
    // Scale and shell.
    void setUiScale (float scale, bool save, bool snap);
    void applyScaleTransform();
    void updateSizeLimits();
    float getUiScale() const noexcept { return zoom.getUiScale(); }
    /** The shell applies the host's scale factor from now on; it only hands it over. */
    void placeInShell();
    void rememberHostScale (float factor);

    // Layout and rack rows.
    juce::Rectangle<int> getLayoutRect (const char* name) const;
    int getFoldedHeightAbove (int rows) const;
    int getRemovedHeight (int row) const;
    juce::Rectangle<int> getUnitRowBounds (int unit) const;
    juce::Rectangle<int> getCollapsedHeaderBounds (int row) const;
    juce::Rectangle<int> getRowTabBounds (int row) const { return footer.getRowTabBounds (row); }
    juce::Rectangle<int> getCoffeeButtonBounds() const { return footer.getCoffeeButtonBounds(); }
    juce::Rectangle<int> placeInRack (juce::Rectangle<int> designRect) const;
    juce::Point<int> toDesignPoint (juce::Point<int> windowPoint) const;
    void saveRackMask();
    int loadRackMask() const;
    void applyRackMask (int mask);
    /** The editor's size follows the rows as they stand; the children are laid out again. */
    void relayoutRows();
    void showAllUnits();
    int getDesignHeight() const;
    bool isParamOn (const char* id) const;
    void raiseAutoLamps();
    bool allUnitsShown() const;


    // Construction helpers.
    void setUpKnob (juce::Slider& knob);
    void flashPresetBox();

    // Presets and guidance.
    void rebuildPresetMenu();
    void handlePresetMenuChoice (int itemId);
    void startTutorial (bool fromSettings);
    void showCredit (int pageIndex, bool anchored);
    void closeCreditCallout();
    /** The credits page's callbacks: a theme or a size was chosen there, or the tour asked for. */
    void creditThemeChanged();
    void creditSizeChanged();
    void creditTutorialRequested();

    // Coffee break.
    /** Opens the coffee window over the editor, unless one is open. */
    void openCoffeeWindow (bool webView);
    /** The coffee-break question, as a call-out on the footer's coffee button. */
    void showCoffeeDialog();
    /** Brings an open coffee window's own desktop window back to the front. */
    void raiseCoffeeWindow();

    // Parameter writes of the editor's own code: one begin/set/end gesture each.
    void writeParameter (const char* id, float plainValue);

    // Control callbacks.
    void clickUnitPower (int index, const juce::ModifierKeys& modifiers);
    void stepPreset (int delta);
    void commitDuzurResult();
    void commitAutoEqResult();
    void applyStereoMode (int index);
    void applyStereoSettings (float focus, float width, int mode);
    void syncStereoButtons();
    void refreshSlotButtons();
    void setStereoMemoryPage (bool memoryPage);
    void loadStereoSlots();
    void saveStereoSlots();
    void beginSlotRename (int slot);
    void endSlotRename (bool commit);
    void restoreTutorialSnapshot();

    void toggleTrimMode();
    void takeOverAutoEq (bool airOnly);
    void clickAutoGainLamp();
    void handleSlotClick (int slot);
    void handleSlotRightPress (int slot);
    void handleSlotDoubleClick (int slot);
    void openDebugCoffeeWindowLater();

    // Hover help and the title logo's call-out (called by the refresh tick).
    void updateLogoHover();
    void tickHoverTiming();

    /** One target of the hover help, in window coordinates. */
    struct HoverItem
    {
        int id = -1;
        juce::Rectangle<int> area;
        juce::String text;
    };

    /** The hover targets of the current layout and language; none while the tour runs. */
    std::vector<HoverItem> collectHoverItems() const;
    /** Re-reads the hovered item's text and area (a compare tip changes while it shows). */
    void refreshHoverText();
    /** The pointer moved to a window point: follows the hover item under it. */
    void updateHoverAt (juce::Point<int> windowPoint);
    /** Ends the ceiling drag and its gesture, if one runs. */
    void endCeilingDrag();

    // Tutorial demonstrations (called by the refresh tick at its steps).
    void endTutorialDemoIfGone();
    void tickDemoLamps();
    void tickDemoMoves();
    /** Demos that drive the limiter meters replace the eased values; false when none runs. */
    bool applyDemoMeters();
    void tickDemoDisplays();
    /** The tour entered (leaving false) or left a step: picks the demonstration that runs. */
    void handleTutorialTarget (int target, bool leaving);
    /** Stops the running demonstration, putting back the voicing that demo 6 replaced. */
    void endTutorialDemo();

    // Header and A/B compare.
    /** The badge follows the processor's compare state (animated or at once). */
    void updateCompareAnimation (bool animate) { compare.update (animate); }
    /** Once per display frame. */
    void onVBlank() { compare.onVBlank(); }
    /** The end lamp's tip goes with the lamp. */
    void forgetEndLampTip();

    // Pop-ups of the editor itself.
    /** The help overlay, from the footer's help button; nothing while one is open. */
    void openHelpOverlay();

    //==============================================================================
    // Members, by group.
    MORVAProcessor& processor;

private:
    EditorClock clock;
    EditorParameters params { processor };
    RowFolding folding { processor };
    UiZoom zoom { *this };
    PointerTracker pointer { *this, clock };
    SilenceWatch silence { processor, clock };
    CompareBadge compare { *this, processor, clock, pointer, [this] { refreshHoverText(); }, [this] { forgetEndLampTip(); } };
    UnitHeaders unitHeaders { *this, processor, params, folding, clock };
    FooterBar footer { *this, params, folding, clock };

public:
    // Mouse and header state.
    bool ceilDragActive = false;
    int ceilDragStartX = 0;
    float ceilDragStartDb = -0.1f;
    juce::Rectangle<int> titleHitArea { 24, 6, 290, 52 };

    // Overlays and pointer.
    std::unique_ptr<juce::Component> creditContent;
    std::unique_ptr<juce::CallOutBox> creditCallout;
    juce::uint32 creditHoverMs = 0, creditLeaveMs = 0, creditKeepUntilMs = 0;
    bool creditHoverArmed = true;
    juce::Image titleLogoImage;

    // Widgets, in construction order.
    LookAndFeelRack rackLookAndFeel;
    SpectrumDisplay spectrum;
    ScopeDisplay scope;
    ThresholdBar threshBarLow, threshBarMid, threshBarHigh;
    BandStrip bandStrip;
    juce::TextButton scopeClearButton;
    juce::Slider trimKnob, focusKnob, widthKnob, eqFreqKnob, airGainKnob;
    juce::Slider depthFader;
    juce::Slider gainHighKnob, gainMidKnob, gainLowKnob;
    juce::Slider limGainKnob, limCeilKnob;
    AutoLamp autoGainLamp, autoTrimLamp, autoDuzurLamp, autoEqLamp;

    // Refresh timer state.
    float lampLevelAverage = -60.0f, duzurLampGlow = 0.0f, eqLampGlow = 0.0f;
    float trimLampAverage = -60.0f, trimLampGlow = 0.0f;
    float limLampAverage = -60.0f, limLampGlow = 0.0f;
    std::array<float, 3> bandFlameAmount {};
    std::array<float, 3> bandActivitySeen { -1.0f, -1.0f, -1.0f };
    bool duzurFlameOn = false;
    float limiterFlameAmount = 0.0f;
    int flameMeterSeen = 0;
    juce::uint32 hiddenSinceMs = 0;
    std::array<float, 3> bandGainShown {};

    PowerButton trimPower, stPower, eqPower, compPower, limPower;
    std::array<juce::ToggleButton, 5> stModeButtons;
    bool stereoMemoryPage = false;
    std::array<StereoSlot, 8> stereoSlots;
    std::array<MemButton, 8> memButtons;
    int memClickSlot = -1, memClickCount = 0;
    juce::uint32 memClickMs = 0;
    std::unique_ptr<juce::TextEditor> slotNameEditor;
    int slotNameEditSlot = -1;
    juce::ToggleButton monoButton, masterButton, thruButton;
    juce::Slider stModeStepper;
    bool stModeSyncing = false;
    juce::TextButton lowCutButton;
    AirBandButton airBandButton;
    juce::TextButton compResetButton;
    juce::TextButton undoButton, redoButton;
    juce::TextButton presetUpButton, presetDownButton;
    RescanComboBox presetBox;
    juce::Array<juce::File> userPresetFiles;
    bool presetNameDirty = false;
    int shownProgram = -1;
    juce::String shownPresetName;
    juce::uint32 presetFlashUntilMs = 0;
    bool stereoSyncPending = false;
    int hoverKey = -1, hoverId = -1;
    juce::Rectangle<int> hoverRect;
    juce::String hoverText;
    bool hoverShown = false;
    juce::uint32 hoverSinceMs = 0, hoverLeftMs = 0;
    bool demoLampOn = false;
    juce::uint32 demoLampMs = 0;
    float demoMeterDb = -60.0f;
    int demoPointerStage = 0;
    bool resizeGuard = false;
    int outMeterMode = 0;
    std::unique_ptr<ShortcutOverlay> shortcutOverlay;
    std::unique_ptr<morva::CoffeeWindow> coffeeWindow;
    bool coffeeStateSeen = false;
    int tutorialDemoMode = 0;
    juce::uint32 tutorialDemoStartMs = 0;
    int demoSegment = -1;
    std::vector<std::pair<juce::AudioProcessorParameter*, float>> tutorialSnapshot;
    bool tutorialSnapshotPage = false;
    float demoSavedFocus = 0.0f, demoSavedWidth = 0.0f;
    int demoSavedMode = 0;
    bool demoStereoSaved = false;
    int demoStereoIndex = -1;
    std::unique_ptr<morva::TutorialOverlay> tutorialOverlay;
    std::vector<std::pair<PowerButton*, const char*>> powerButtons;
    ValueLCD trimLcd, focusLcd, widthLcd, eqFreqLcd, airGainLcd, depthLcd;
    ValueLCD gainLowLcd, gainMidLcd, gainHighLcd, limGainLcd, limCeilLcd;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> lowCutAttachment, airAttachment;
    float grHoldDb = 0.0f;
    int grMeterSeen = 0, grHoldTicks = 0;
    std::unique_ptr<FlameOverlay> flameOverlay;
    std::unique_ptr<AutoScanLayer> autoScanLayer;
    std::vector<LayoutEntry> layoutOverrides;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::unique_ptr<juce::ParameterAttachment> stModeAttachment;
    juce::RangedAudioParameter* stModeParam = nullptr;
    std::array<float, 5> outMeter { -60.0f, 0.0f, -60.0f, -60.0f, 0.0f };
    bool powerClickBusy = false;

    //==============================================================================
    // Mouse handling: the painted surface's hit areas, row tab clicks and unit resets.
    void clickRowTab (int row, const juce::ModifierKeys& modifiers);

    //==============================================================================
    // Painting: the static background (window, header band, row panels and plates) kept as an
    // image.
    morva::rackdraw::CachedLayer backgroundLayer { true };

    /** The time every part of the editor reads. */
    EditorClock& getClock() noexcept { return clock; }

    /** The parts, for the parts that work together and for tests. */
    RowFolding& rowFolding() noexcept { return folding; }
    const RowFolding& rowFolding() const noexcept { return folding; }
    EditorParameters& parameters() noexcept { return params; }
    const PointerTracker& pointerTracker() const noexcept { return pointer; }
    UiZoom& uiZoom() noexcept { return zoom; }
    CompareBadge& compareBadge() noexcept { return compare; }
    UnitHeaders& unitHeaderParts() noexcept { return unitHeaders; }
    FooterBar& footerBar() noexcept { return footer; }

private:
    void placeChildren();
    void foldChildren();
    void discardSlotNameEditor();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MORVAEditor)
};
