#include "MORVAEditor.h"

#include "CoffeeWindow.h"
#include "EditorOverlays.h"
#include "TutorialOverlay.h"
#include "MORVAProcessor.h"
#include "PreferenceFiles.h"
#include "RackRows.h"
#include "ThemePalette.h"

namespace
{
bool tutorialAlreadyDone()
{
    const auto folder = getSettingsFolder();
    return folder != juce::File() && folder.getChildFile ("tutorial_done.txt").existsAsFile();
}

/** The title emblem: only its alpha is painted (tinted with the theme's accent), so it is drawn
    here rather than stored. */
juce::Image makeTitleLogo()
{
    juce::Image image (juce::Image::ARGB, 118, 108, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.drawEllipse (7.0f, 2.0f, 104.0f, 104.0f, 6.0f);

    juce::Path m;
    m.startNewSubPath (31.0f, 80.0f);
    m.lineTo (31.0f, 30.0f);
    m.lineTo (59.0f, 62.0f);
    m.lineTo (87.0f, 30.0f);
    m.lineTo (87.0f, 80.0f);
    g.strokePath (m, juce::PathStrokeType (9.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::square));
    return image;
}

void keepFocusOffControls (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (dynamic_cast<juce::Button*> (child) != nullptr || dynamic_cast<juce::ComboBox*> (child) != nullptr
            || dynamic_cast<juce::Slider*> (child) != nullptr)
            child->setWantsKeyboardFocus (false);
        keepFocusOffControls (*child);
    }
}
} // namespace

MORVAEditor::MORVAEditor (MORVAProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      spectrum (p),
      scope (p),
      threshBarLow (p, "thresh_l", 0),
      threshBarMid (p, "thresh_m", 1),
      threshBarHigh (p, "thresh_h", 2),
      bandStrip (p),
      trimLcd (p, "trim_gain", " dB", false, "trim_on"),
      focusLcd (p, "st_focus", " %", true, "st_on"),
      widthLcd (p, "st_width", " %", true, "st_on"),
      eqFreqLcd (p, "eq_freq", " Hz", false, "eq_on"),
      airGainLcd (p, "eq_air_gain", " dB", true, "eq_on"),
      depthLcd (p, "depth", " %", false, "comp_on"),
      gainLowLcd (p, "gain_l", " dB", false, "comp_on"),
      gainMidLcd (p, "gain_m", " dB", false, "comp_on"),
      gainHighLcd (p, "gain_h", " dB", false, "comp_on"),
      limGainLcd (p, "lim_gain", " dB", false, "lim_on"),
      limCeilLcd (p, "lim_ceil", " dB", false, nullptr)
{
    auto& pv = processor.published;
    auto rawOf = [this] (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); };

    // 1. Look and logo.
    setLookAndFeel (&rackLookAndFeel);
    titleLogoImage = makeTitleLogo();

    // 2. Knobs and the depth fader.
    for (auto* knob : { &trimKnob, &focusKnob, &widthKnob, &eqFreqKnob, &airGainKnob, &gainHighKnob, &gainMidKnob,
                        &gainLowKnob, &limGainKnob, &limCeilKnob })
        setUpKnob (*knob);
    depthFader.setSliderStyle (juce::Slider::LinearHorizontal);
    depthFader.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    depthFader.setPopupDisplayEnabled (false, false, this, 2000);
    depthFader.setDoubleClickReturnValue (true, 0.0);
    addAndMakeVisible (depthFader);

    // 3. Power buttons.
    powerButtons = { { &trimPower, "trim_on" }, { &stPower, "st_on" }, { &eqPower, "eq_on" },
                     { &compPower, "comp_on" }, { &limPower, "lim_on" } };
    for (int i = 0; i < (int) powerButtons.size(); ++i)
    {
        auto* button = powerButtons[(size_t) i].first;
        addAndMakeVisible (*button);
        button->setToggleState (rawOf (powerButtons[(size_t) i].second) > 0.5f, juce::dontSendNotification);
        button->onPowerClick = [this, i] (const juce::ModifierKeys& m) { clickUnitPower (i, m); };
    }

    // 4. Undo, redo and preset arrows.
    undoButton.setComponentID ("iconbtn");
    redoButton.setComponentID ("iconbtn");
    undoButton.setButtonText ("undo");
    redoButton.setButtonText ("redo");
    undoButton.onClick = [this] { processor.undo(); };
    redoButton.onClick = [this] { processor.redo(); };
    presetUpButton.setComponentID ("steparrow");
    presetDownButton.setComponentID ("steparrow");
    presetUpButton.setButtonText ("up");
    presetDownButton.setButtonText ("down");
    presetUpButton.onClick = [this] { stepPreset (-1); };
    presetDownButton.onClick = [this] { stepPreset (1); };
    for (auto* b : { &undoButton, &redoButton, &presetUpButton, &presetDownButton })
        addAndMakeVisible (*b);

    // 5. Stereo voicing buttons.
    stModeParam = processor.parameters.getParameter ("st_mode");
    static constexpr const char* modeTexts[] { "VOX", "LESS VOX", "LEAD1", "LEAD2", "STRINGS" };
    static constexpr int modeIndexes[] { 3, 4, 6, 7, 5 };
    for (int i = 0; i < 5; ++i)
    {
        auto& b = stModeButtons[(size_t) i];
        b.setComponentID ("lcdbutton");
        b.setButtonText (modeTexts[i]);
        b.onClick = [this, i] { applyStereoMode (modeIndexes[i]); };
        addAndMakeVisible (b);
    }

    // 6. The stereo mode dial.
    stModeStepper.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    stModeStepper.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    stModeStepper.setRange (0.0, 7.0, 1.0);
    stModeStepper.setDoubleClickReturnValue (true, 0.0);
    stModeStepper.onValueChange = [this]
    {
        if (! stModeSyncing)
            applyStereoMode (juce::jlimit (0, 7, juce::roundToInt (stModeStepper.getValue())));
    };
    addAndMakeVisible (stModeStepper);

    // 7. Follow st_mode.
    if (stModeParam != nullptr)
    {
        stModeAttachment = std::make_unique<juce::ParameterAttachment> (*stModeParam, [this] (float) { syncStereoButtons(); },
                                                                        &processor.undoManager);
        stModeAttachment->sendInitialUpdate();
    }

    // 8. Low cut and air buttons.
    lowCutButton.setComponentID ("textlabel");
    lowCutButton.setButtonText ("LOW CUT");
    airBandButton.setComponentID ("textlabel");
    for (juce::Button* b : { static_cast<juce::Button*> (&lowCutButton), static_cast<juce::Button*> (&airBandButton) })
    {
        b->setClickingTogglesState (true);
        addAndMakeVisible (*b);
    }
    lowCutAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (processor.parameters, "eq_lc_on", lowCutButton);
    airAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (processor.parameters, "eq_air_on", airBandButton);
    airBandButton.setMode (rawOf ("eq_air_gain") < -0.05f, false);

    // 9. Velocity drags with Ctrl on every slider.
    for (auto* s : { &trimKnob, &focusKnob, &widthKnob, &eqFreqKnob, &airGainKnob, &depthFader, &gainHighKnob,
                     &gainMidKnob, &gainLowKnob, &limGainKnob, &limCeilKnob })
        s->setVelocityModeParameters (0.22, 1, 0.0, true, juce::ModifierKeys::ctrlModifier);

    // 10. A reset button that the rack never shows.
    compResetButton.setComponentID ("eraseicon");
    compResetButton.setButtonText ("RESET");
    addChildComponent (compResetButton);

    // 11. Displays.
    addAndMakeVisible (spectrum);
    addAndMakeVisible (scope);
    scope.onClear = [this] { processor.published.stereoFieldClear.store (true); };
    scopeClearButton.setComponentID ("eraseicon");
    addChildComponent (scopeClearButton);

    // 12. MONO.
    monoButton.setComponentID ("lcdbutton");
    monoButton.setButtonText ("MONO");
    monoButton.onClick = [this] { applyStereoMode (2); };
    addAndMakeVisible (monoButton);

    // 13-14. Slot memories and their buttons, hidden until the memory page shows.
    loadStereoSlots();
    for (int s = 0; s < 8; ++s)
    {
        auto& b = memButtons[(size_t) s];
        b.setWantsKeyboardFocus (false);
        b.setComponentID ("lcdbutton");
        b.setColour (juce::ToggleButton::tickColourId, ThemePalette::stereoTintB);
        addChildComponent (b);
        b.onSlotClick = [this, s] { handleSlotClick (s); };
        b.onRightPress = [this, s] { handleSlotRightPress (s); };
        b.onDoubleClick = [this, s] { handleSlotDoubleClick (s); };
    }

    // 15. THRU and MASTER.
    thruButton.setComponentID ("lcdbutton");
    thruButton.setButtonText ("THRU");
    thruButton.setColour (juce::ToggleButton::tickColourId, juce::Colour (0xFFB4B8B4));
    thruButton.onClick = [this] { applyStereoMode (0); };
    addAndMakeVisible (thruButton);
    masterButton.setComponentID ("lcdbutton");
    masterButton.setButtonText ("MASTER");
    masterButton.onClick = [this] { applyStereoMode (1); };
    addAndMakeVisible (masterButton);

    // 16. Threshold bars and the band strip.
    for (auto* bar : { &threshBarLow, &threshBarMid, &threshBarHigh })
        addAndMakeVisible (*bar);
    bandStrip.setName ("bandStrip");
    addAndMakeVisible (bandStrip);

    // 17. The LCDs.
    for (auto* lcd : { &trimLcd, &focusLcd, &widthLcd, &eqFreqLcd, &airGainLcd, &depthLcd, &gainLowLcd, &gainMidLcd,
                       &gainHighLcd, &limGainLcd, &limCeilLcd })
        addAndMakeVisible (*lcd);

    // 18-19. The preset box.
    rebuildPresetMenu();
    presetBox.onPopupOpening = [this]
    {
        const auto text = presetBox.getText();
        rebuildPresetMenu();
        presetBox.setText (text, juce::dontSendNotification);
    };
    presetBox.onPopupChoice = [this] (int id) { handlePresetMenuChoice (id); };
    presetBox.setSelectedId (processor.getCurrentProgram() + 1, juce::dontSendNotification);
    shownProgram = processor.getCurrentProgram();
    presetBox.onChange = [this] { handlePresetMenuChoice (presetBox.getSelectedId()); };
    addAndMakeVisible (presetBox);

    // 20. Attachments, lamps, drag-start handlers and LCD value sources.
    auto attach = [this] (const char* id, juce::Slider& s)
    {
        sliderAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.parameters, id, s));
    };
    attach ("trim_gain", trimKnob);
    attach ("st_focus", focusKnob);
    attach ("st_width", widthKnob);
    attach ("eq_freq", eqFreqKnob);
    attach ("eq_air_gain", airGainKnob);
    attach ("depth", depthFader);
    attach ("gain_h", gainHighKnob);
    attach ("gain_m", gainMidKnob);
    attach ("gain_l", gainLowKnob);
    attach ("lim_gain", limGainKnob);

    auto isOn = [this] (const char* id) { return isParamOn (id); };
    const float notShown = std::numeric_limits<float>::quiet_NaN();

    addAndMakeVisible (autoTrimLamp);
    autoTrimLamp.onClick = [this] { toggleTrimMode(); };
    addAndMakeVisible (autoDuzurLamp);
    autoDuzurLamp.onClick = [this]
    {
        if (isParamOn ("ul_auto"))
            commitDuzurResult();
        else
            processor.armAutoDuzur();
    };
    depthFader.onDragStart = [this]
    {
        if (isParamOn ("ul_auto"))
            commitDuzurResult();
    };
    addAndMakeVisible (autoEqLamp);
    autoEqLamp.onClick = [this]
    {
        if (isParamOn ("eq_auto"))
            commitAutoEqResult();
        else
            processor.armAutoEq();
    };
    eqFreqKnob.onDragStart = [this] { takeOverAutoEq (false); };
    spectrum.onNodeGrab = [this] { takeOverAutoEq (false); };
    eqFreqLcd.valueSource = [&pv, isOn, notShown] { return isOn ("eq_auto") ? pv.autoEqFreq.load() : notShown; };
    airGainKnob.onDragStart = [this] { takeOverAutoEq (true); };
    airGainLcd.valueSource = [&pv, isOn, notShown]
    {
        return isOn ("eq_auto") && pv.autoEqTargetValid.load() ? pv.autoEqAirGain.load() : notShown;
    };
    trimKnob.onDragStart = [this]
    {
        if (juce::roundToInt (processor.parameters.getRawParameterValue ("trim_mode")->load()) == 0)
            writeParameter ("trim_mode", 2.0f);
    };
    depthLcd.valueSource = [&pv, isOn, notShown] { return isOn ("ul_auto") ? pv.duzurDepthTarget.load() * 100.0f : notShown; };
    gainLowLcd.valueSource = [&pv, isOn, notShown] { return isOn ("ul_auto") ? pv.duzurGainTargetL.load() : notShown; };
    gainMidLcd.valueSource = [&pv, isOn, notShown] { return isOn ("ul_auto") ? pv.duzurGainTargetM.load() : notShown; };
    gainHighLcd.valueSource = [&pv, isOn, notShown] { return isOn ("ul_auto") ? pv.duzurGainTargetH.load() : notShown; };
    addAndMakeVisible (autoGainLamp);
    autoGainLamp.onClick = [this] { clickAutoGainLamp(); };
    limGainKnob.onDragStart = [this]
    {
        if (processor.published.limAutoOn.load())
        {
            writeParameter ("lim_gain", processor.published.limAutoGainDb.load());
            processor.setLimAuto (false);
        }
    };
    limGainLcd.valueSource = [&pv, notShown] { return pv.limAutoOn.load() ? pv.limAutoGainDb.load() : notShown; };
    attach ("lim_ceil", limCeilKnob);
    limCeilLcd.valueSource = [this, &pv, notShown]
    {
        if (pv.outAutoOn.load())
            return -0.1f;
        if (limCeilKnob.getValue() <= -59.95)
            return -std::numeric_limits<float>::infinity();
        return notShown;
    };

    // Double-click values, after the attachments (which would put every knob's default there).
    focusKnob.setDoubleClickReturnValue (true, 100.0);
    airGainKnob.setDoubleClickReturnValue (true, 0.0);
    limCeilKnob.setDoubleClickReturnValue (true, -0.1);
    for (auto* knob : { &gainLowKnob, &gainMidKnob, &gainHighKnob, &limGainKnob, &widthKnob })
        knob->setDoubleClickReturnValue (true, 0.0);
    eqFreqKnob.setDoubleClickReturnValue (true, 20.0);
    trimKnob.setDoubleClickReturnValue (false, 0.0);

    // 21. The stereo unit is driven by its modes and memories, not by these.
    for (juce::Component* c : { static_cast<juce::Component*> (&focusKnob), static_cast<juce::Component*> (&widthKnob),
                                static_cast<juce::Component*> (&focusLcd), static_cast<juce::Component*> (&widthLcd) })
        c->setVisible (false);

    // 22. Layout overrides start as the built-in table.
    layoutOverrides = morva::layout::builtInLayout();

    // 23-27. Size (the rack rows came from the state), zoom, meter mode and resizing.
    setSize (morva::rack::designWidth, getDesignHeight());
    zoom.reloadStoredScale();
    outMeterMode = loadOutMeterMode();
    if (outMeterMode > 0)
        outMeterMode = 0;
    setResizable (true, false);
    if (auto* c = getConstrainer())
        c->setFixedAspectRatio (juce::jmax (0.0, 980.0 / getDesignHeight()));
    updateSizeLimits();

    // 28. The zoom grip.
    addAndMakeVisible (zoom.getGrip());

    // 29-31. Keys reach the editor, the pointer is followed, the timer runs.
    keepFocusOffControls (*this);
    pointer.startFollowing();
    startTimer (33);
    setOpaque (true);

    // 32. The tutorial on first use.
    if (! tutorialAlreadyDone())
    {
        juce::Component::SafePointer<MORVAEditor> safe (this);
        juce::MessageManager::callAsync ([safe]
        {
            if (safe != nullptr)
                safe->startTutorial (false);
        });
    }

    // 33-35. The overlays of the editor itself.
    autoScanLayer = std::make_unique<AutoScanLayer> (*this);
    autoScanLayer->setInterceptsMouseClicks (false, false);
    autoScanLayer->setComponentID ("autoscan");
    addAndMakeVisible (*autoScanLayer);
    autoScanLayer->setBounds (0, 0, getWidth(), getHeight());
    raiseAutoLamps();
    flameOverlay = std::make_unique<FlameOverlay> (*this);
    flameOverlay->setInterceptsMouseClicks (false, false);
    flameOverlay->setComponentID ("flameoverlay");
    addAndMakeVisible (*flameOverlay);
    flameOverlay->setBounds (0, 0, 980, 827);

    // 36-37. The compare badge shows the compare as it stands.
    compare.update (false);

    // 38. Touching a control while listening to the unprocessed side ends that.
    compare.watchParameterTouches();

    // 39. The coffee window can open by itself for debugging the page.
    openDebugCoffeeWindowLater();
}

MORVAEditor::~MORVAEditor()
{
    // A window closed mid-drag still closes the host's gesture.
    endCeilingDrag();
    processor.published.compareOn.store (false);
    processor.published.compareSideA.store (false);
    // Band-listen is a listening aid of the open window only.
    processor.published.bandListenOn.store (false);

    closeCreditCallout();
    pointer.stopFollowing();

    if (tutorialOverlay != nullptr)
        restoreTutorialSnapshot();

    setLookAndFeel (nullptr);

    stModeAttachment.reset();
    while (! sliderAttachments.empty())
        sliderAttachments.pop_back();
    layoutOverrides.clear();
    autoScanLayer.reset();
    flameOverlay.reset();
    airAttachment.reset();
    lowCutAttachment.reset();
    tutorialOverlay.reset();
    coffeeWindow.reset();
    shortcutOverlay.reset();
}

//==============================================================================
void MORVAEditor::setUpKnob (juce::Slider& knob)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setPopupDisplayEnabled (false, false, this, 2000);
    addAndMakeVisible (knob);
}

void MORVAEditor::flashPresetBox()
{
    presetFlashUntilMs = clock.wallMs() + 400;
}

bool MORVAEditor::isParamOn (const char* id) const
{
    return params.isOn (id);
}
