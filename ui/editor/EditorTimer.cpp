// The 33 ms heartbeat: follows state restores and stalled audio, moves every animation one step
// (folds, fades, flashes, lamp glows, flames, meters), feeds the displays with what the audio
// thread published, mirrors AUTO results into the knobs, dims switched-off units, keeps the power
// buttons and the preset box in step with the state, closes undo transactions and repaints.

#include "MORVAEditor.h"

#include "EditorFunctions.h"
#include "EditorOverlays.h"
#include "MORVAProcessor.h"
#include "RackRows.h"

using morva::rack::numRows;

namespace
{

/** The glow a lamp aims for: it pulses with peaks above the running level. */
float glowTarget (bool lit, float peakDb, float averageDb)
{
    if (! lit || peakDb < -55.0f)
        return 0.0f;
    return juce::jlimit (0.0f, 1.0f, (peakDb - averageDb + 2.0f) * 0.125f);
}

/** Quick to rise, slow to fall. */
void easeGlow (float& glow, float target)
{
    glow += (target - glow) * (target > glow ? 0.7f : 0.22f);
}

struct LampChange
{
    bool glowUpdated = false;
    bool litChanged = false;
};

/** Lights a lamp and hands it a glow that moved by more than 0.02; repaints what changed. */
LampChange showLamp (AutoLamp& lamp, bool lit, float glow)
{
    LampChange change;
    change.litChanged = lamp.active != lit;
    lamp.active = lit;
    if (std::abs (glow - lamp.level) > 0.02f)
    {
        lamp.level = glow;
        change.glowUpdated = true;
        lamp.repaint();
    }
    else if (change.litChanged)
    {
        lamp.repaint();
    }
    return change;
}

/** The framework alpha, changed only when its 8-bit value differs. */
void setAlphaIfChanged (juce::Component& c, float alpha)
{
    if (juce::roundToInt (c.getAlpha() * 255.0f) != juce::roundToInt (alpha * 255.0f))
        c.setAlpha (alpha);
}

void showOnKnob (juce::Slider& knob, float value, float tolerance, juce::Component& readout)
{
    if (std::abs ((float) knob.getValue() - value) > tolerance)
    {
        knob.setValue (value, juce::dontSendNotification);
        readout.repaint();
    }
}
} // namespace

void MORVAEditor::timerCallback()
{
    auto& pv = processor.published;
    const auto now = clock.wallMs();
    auto raw = [this] (const char* id)
    {
        auto* v = processor.parameters.getRawParameterValue (id);
        return v != nullptr ? v->load() : 0.0f;
    };
    auto on = [&raw] (const char* id) { return raw (id) > 0.5f; };

    // 1. The coffee button glows while its window is open.
    const bool coffeeOpen = coffeeWindow != nullptr;
    if (coffeeOpen || coffeeOpen != coffeeStateSeen)
        repaint (getCoffeeButtonBounds().expanded (14));
    coffeeStateSeen = coffeeOpen;

    // 2. A state restore brings its own row folding.
    if (folding.followStateRestore())
        relayoutRows();

    // 3. With no audio for 300 ms the meters fall to rest instead of freezing.
    silence.tick();

    const bool showing = isShowing();

    // 4. The air band's caption: HI CUT once its gain turns negative.
    {
        const float airGain = on ("eq_auto") && pv.autoEqTargetValid.load() ? pv.autoEqAirGain.load() : raw ("eq_air_gain");
        airBandButton.setMode (airGain < -0.05f, showing && airBandButton.isVisible() && folding.isShown (2) && folding.foldOf (2) <= 0.001f);
    }

    // 5. A hidden window never leaves the user listening to the unprocessed side.
    compare.releaseWhenHidden (showing && getPeer() != nullptr && ! getPeer()->isMinimised());

    if (! showing)
        return;

    // 6-8. Logo hover and the compare badge.
    updateLogoHover();
    compare.tick (tutorialOverlay != nullptr, hoverId);
    if (autoScanLayer != nullptr)
        autoScanLayer->updateUnits();

    // 9. Row folding: seven ticks from open to folded.
    if (folding.stepFolds())
    {
        setBounds (getX(), getY(), morva::rack::designWidth, getDesignHeight());
        resized();
        repaint();
    }

    // 10. The flash of a clicked row tab.
    footer.tickTabFlash();

    // 11. Hover tips.
    tickHoverTiming();

    // 12-13. Tab hover veils and the footer's help button fade.
    footer.tickFades();

    // 14. Voicing buttons.
    syncStereoButtons();

    // 15. The flash of a unit reset.
    unitHeaders.tick();

    // 16. Flames.
    if (flameOverlay != nullptr)
        flameOverlay->repaint();

    // 17. Spectrum locks, and band listen follows the Vuvir Ede.
    spectrum.refreshPresetLocks();
    spectrum.refreshGpLock();
    if (pv.bandListenOn.load() && processor.parameters.getParameter ("gp_freq") != nullptr)
    {
        pv.bandListenFreq.exchange (raw ("gp_freq"));
        pv.bandListenQ.exchange (juce::jmax (0.5f, raw ("gp_q")));
    }

    // 18. Spectrum feed from both sample rings.
    spectrum.pullFromProcessor();
    spectrum.repaint();

    // 19. Scope: sparks, levels, side warning, mid flame.
    scope.feed();

    // 20. Band gain reduction for the painter.
    for (size_t k = 0; k < 3; ++k)
        bandGainShown[k] += (juce::jlimit (-15.0f, 15.0f, pv.compBandGainDb[k].load()) - bandGainShown[k]) * 0.35f;

    // 21. Threshold bars and the band strip.
    {
        const bool compOn = on ("comp_on");
        const bool muted[] { on ("mute_l"), on ("mute_m"), on ("mute_h") };
        ThresholdBar* bars[] { &threshBarLow, &threshBarMid, &threshBarHigh };
        for (size_t k = 0; k < 3; ++k)
        {
            bars[k]->active = compOn && ! muted[k];
            bars[k]->peakDb = pv.compBandPeakDb[k].load();
            bars[k]->repaint();
        }
        bandStrip.repaint();
    }

    // 22. Band flames.
    {
        int warmBands = 0;
        bool burning = false;
        for (size_t k = 0; k < 3; ++k)
        {
            const float a = pv.bandActivity[k].load();
            const bool hot = a > 7.0f, warm = a > 0.75f;
            if (! juce::exactlyEqual (a, bandActivitySeen[k]))
            {
                bandActivitySeen[k] = a;
                if (hot)
                    bandFlameAmount[k] = 1.0f;
                else if (warm)
                    bandFlameAmount[k] = juce::jmax (bandFlameAmount[k], 0.75f);
            }
            bandFlameAmount[k] *= hot ? 0.78f : 0.9f;
            warmBands += warm ? 1 : 0;
            burning = burning || bandFlameAmount[k] > 0.05f;
        }
        duzurFlameOn = warmBands >= 2;
        if (burning && flameOverlay != nullptr)
            flameOverlay->repaint();
    }

    // 23. Limiter flame.
    {
        const int zone = meterZone (0, pv.limiterOvershoot.load(), pv.limiterMaxReductionDb.load());
        if (const int counter = pv.limiterMeterCounter.load(); counter != flameMeterSeen)
        {
            flameMeterSeen = counter;
            if (zone == 2)
                limiterFlameAmount = 1.0f;
            else if (zone == 1)
                limiterFlameAmount = juce::jmax (limiterFlameAmount, 0.75f);
        }
        limiterFlameAmount *= zone == 2 ? 0.78f : 0.9f;
        if (limiterFlameAmount > 0.05f && flameOverlay != nullptr)
            flameOverlay->repaint();
    }

    // 24. A tutorial that closed ends its demonstration.
    endTutorialDemoIfGone();

    // 25. Trim AUTO lamp: lit in SMART mode.
    {
        const bool lit = on ("trim_on") && juce::roundToInt (raw ("trim_mode")) == 0;
        const float in = pv.inputPeakDb.load();
        trimLampAverage += (in - trimLampAverage) * 0.05f;
        easeGlow (trimLampGlow, glowTarget (lit, in, trimLampAverage));
        showLamp (autoTrimLamp, lit, trimLampGlow);
    }

    // 26. Limiter AUTO lamp; while it runs the gain knob shows the drive AUTO GAIN found.
    {
        const bool lit = on ("lim_on") && pv.limAutoOn.load();
        const float peak = pv.preLimiterPeakDb.load();
        limLampAverage += (peak - limLampAverage) * 0.05f;
        easeGlow (limLampGlow, glowTarget (lit, peak, limLampAverage));
        if (showLamp (autoGainLamp, lit, limLampGlow).glowUpdated && lit && flameOverlay != nullptr)
            flameOverlay->repaint();
        if (lit)
        {
            const float drive = pv.limAutoGainDb.load();
            if (std::abs ((float) limGainKnob.getValue() - drive) > 0.05f)
                limGainKnob.setValue (drive, juce::dontSendNotification);
            limGainLcd.repaint();
            if (flameOverlay != nullptr)
                flameOverlay->repaint();
        }
    }

    // 27-28. Demonstrations: lamp blinks and moves.
    tickDemoLamps();
    tickDemoMoves();

    // 29. Muted bands look switched off.
    {
        const bool muted[] { on ("mute_l"), on ("mute_m"), on ("mute_h") };
        juce::Slider* knobs[] { &gainLowKnob, &gainMidKnob, &gainHighKnob };
        ValueLCD* lcds[] { &gainLowLcd, &gainMidLcd, &gainHighLcd };
        for (size_t k = 0; k < 3; ++k)
        {
            auto& knobProperties = knobs[k]->getProperties();
            if ((bool) knobProperties.getWithDefault ("dim", false) != muted[k])
            {
                knobProperties.set ("dim", muted[k]);
                knobs[k]->repaint();
            }
            if (lcds[k]->dim != muted[k])
            {
                lcds[k]->dim = muted[k];
                lcds[k]->repaint();
            }
        }
    }

    // 30. AUTO DUZUR! lamp; while it runs the compressor's controls show its targets.
    {
        const bool demoBlink = tutorialDemoMode == 7;
        const float peak = pv.preLimiterPeakDb.load();
        lampLevelAverage += (peak - lampLevelAverage) * 0.05f;
        const bool lit = demoBlink ? autoDuzurLamp.active : on ("comp_on") && on ("ul_auto");

        LampChange change;
        if (! demoBlink)
        {
            easeGlow (duzurLampGlow, glowTarget (lit, peak, lampLevelAverage));
            change = showLamp (autoDuzurLamp, lit, duzurLampGlow);
            if (change.glowUpdated && lit && flameOverlay != nullptr)
                flameOverlay->repaint();
        }

        if (lit)
        {
            showOnKnob (depthFader, pv.duzurDepthTarget.load() * 100.0f, 0.15f, depthLcd);
            showOnKnob (gainLowKnob, pv.duzurGainTargetL.load(), 0.03f, gainLowLcd);
            showOnKnob (gainMidKnob, pv.duzurGainTargetM.load(), 0.03f, gainMidLcd);
            showOnKnob (gainHighKnob, pv.duzurGainTargetH.load(), 0.03f, gainHighLcd);
            bandStrip.repaint();
        }
        else if (change.litChanged || change.glowUpdated)
        {
            depthFader.setValue (raw ("depth"), juce::dontSendNotification);
            gainLowKnob.setValue (raw ("gain_l"), juce::dontSendNotification);
            gainMidKnob.setValue (raw ("gain_m"), juce::dontSendNotification);
            gainHighKnob.setValue (raw ("gain_h"), juce::dontSendNotification);
        }
    }

    // 31. AUTO EQ lamp; while it runs the EQ knobs show what it found.
    {
        const bool lit = on ("eq_on") && on ("eq_auto");
        easeGlow (eqLampGlow, glowTarget (lit, pv.preLimiterPeakDb.load(), lampLevelAverage));
        const auto change = showLamp (autoEqLamp, lit, eqLampGlow);

        if (lit)
        {
            showOnKnob (eqFreqKnob, pv.autoEqFreq.load(), 0.5f, eqFreqLcd);
            if (pv.autoEqTargetValid.load())
                showOnKnob (airGainKnob, pv.autoEqAirGain.load(), 0.05f, airGainLcd);
            spectrum.repaint();
        }
        else if (change.litChanged || change.glowUpdated)
        {
            eqFreqKnob.setValue (raw ("eq_freq"), juce::dontSendNotification);
            if (! (airGainKnob.isMouseButtonDown()))
                airGainKnob.setValue (raw ("eq_air_gain"), juce::dontSendNotification);
        }
    }

    // 32. Limiter meters, with the gain-reduction hold.
    const bool demoMeters = applyDemoMeters();
    if (! demoMeters)
    {
        outMeter[0] += (pv.preLimiterPeakDb.load() - outMeter[0]) * 0.4f;
        outMeter[1] += (pv.limiterGainDb.load() - outMeter[1]) * 0.5f;
    }
    if (grHoldDb > outMeter[1])
    {
        grHoldDb = outMeter[1];
        grHoldTicks = 0;
    }
    else if (++grHoldTicks > 36)
    {
        grHoldDb = juce::jmin (grHoldDb + 0.25f, 0.0f);
    }
    if (tutorialOverlay == nullptr)
    {
        if (const int counter = pv.limiterMeterCounter.load(); counter != grMeterSeen)
        {
            grMeterSeen = counter;
            const float deepest = -pv.limiterMaxReductionDb.load();
            if (grHoldDb > deepest)
            {
                grHoldDb = deepest;
                grHoldTicks = 0;
            }
        }
    }

    // 33. Demonstrations of the displays.
    tickDemoDisplays();

    // 34. Output, trim input and output gain meters.
    if (demoMeters)
        outMeter[2] = demoMeterDb;
    else
        outMeter[2] += (pv.outputPeakDb.load() - outMeter[2]) * 0.4f;
    outMeter[3] += (pv.inputPeakDb.load() - outMeter[3]) * 0.4f;
    outMeter[4] += (pv.outputGainDb.load() - outMeter[4]) * 0.5f;

    // 35. Switched-off units fade their controls.
    {
        auto unitAlpha = [&on] (const char* id) { return on (id) ? 1.0f : 0.45f; };

        const float trim = unitAlpha ("trim_on");
        for (juce::Component* c : { static_cast<juce::Component*> (&trimKnob), static_cast<juce::Component*> (&autoTrimLamp),
                                    static_cast<juce::Component*> (&trimLcd) })
            setAlphaIfChanged (*c, trim);

        const float stereo = unitAlpha ("st_on");
        for (juce::Component* c : { static_cast<juce::Component*> (&focusKnob), static_cast<juce::Component*> (&widthKnob),
                                    static_cast<juce::Component*> (&monoButton), static_cast<juce::Component*> (&masterButton),
                                    static_cast<juce::Component*> (&thruButton), static_cast<juce::Component*> (&focusLcd),
                                    static_cast<juce::Component*> (&widthLcd) })
            setAlphaIfChanged (*c, stereo);
        for (auto& b : stModeButtons)
            setAlphaIfChanged (b, stereo);

        const float eq = unitAlpha ("eq_on");
        for (juce::Component* c : { static_cast<juce::Component*> (&lowCutButton), static_cast<juce::Component*> (&airBandButton),
                                    static_cast<juce::Component*> (&autoEqLamp) })
            setAlphaIfChanged (*c, eq);
        const float lowCut = eq * (on ("eq_lc_on") ? 1.0f : 0.35f);
        setAlphaIfChanged (eqFreqKnob, lowCut);
        setAlphaIfChanged (eqFreqLcd, lowCut);
        const float air = eq * (on ("eq_air_on") ? 1.0f : 0.35f);
        setAlphaIfChanged (airGainKnob, air);
        setAlphaIfChanged (airGainLcd, air);
        setAlphaIfChanged (spectrum, juce::jmax (eq, 0.6f));

        const float comp = unitAlpha ("comp_on");
        for (juce::Component* c : { static_cast<juce::Component*> (&depthFader), static_cast<juce::Component*> (&compResetButton),
                                    static_cast<juce::Component*> (&autoDuzurLamp), static_cast<juce::Component*> (&gainLowKnob),
                                    static_cast<juce::Component*> (&gainMidKnob), static_cast<juce::Component*> (&gainHighKnob),
                                    static_cast<juce::Component*> (&depthLcd), static_cast<juce::Component*> (&gainLowLcd),
                                    static_cast<juce::Component*> (&gainMidLcd), static_cast<juce::Component*> (&gainHighLcd) })
            setAlphaIfChanged (*c, comp);

        const float lim = unitAlpha ("lim_on");
        for (juce::Component* c : { static_cast<juce::Component*> (&autoGainLamp), static_cast<juce::Component*> (&limGainKnob),
                                    static_cast<juce::Component*> (&limGainLcd) })
            setAlphaIfChanged (*c, lim);
    }

    // 36. Power buttons mirror their parameters.
    for (const auto& [button, id] : powerButtons)
        button->setToggleState (isParamOn (id), juce::dontSendNotification);

    // 37. A program change: no voicing button stays lit until the user picks one.
    if (processor.getCurrentProgram() != shownProgram)
    {
        shownProgram = processor.getCurrentProgram();
        presetNameDirty = false;
        stereoSyncPending = true;
    }

    // 38. The preset box follows the preset name in the state (a restore, an undo).
    if (const auto name = processor.parameters.state.getProperty ("presetName").toString(); name != shownPresetName)
    {
        shownPresetName = name;
        int id = 0;
        if (name == MORVAProcessor::fullResetProgramName)
            id = 1;
        for (int j = 0; id == 0 && j < userPresetFiles.size(); ++j)
            if (userPresetFiles[j].getFileNameWithoutExtension() == name)
                id = 1000 + j;

        if (id != 0)
            presetBox.setSelectedId (id, juce::dontSendNotification);
        else
            presetBox.setText (name, juce::dontSendNotification);
    }

    // 39. Each user gesture its own undo step; a preset load, an AUTO EQ commit and the AUTO
    // listeners' moves keep theirs open.
    if (now >= presetFlashUntilMs && ! juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown()
        && ! on ("eq_auto") && ! (on ("ul_auto") && pv.duzurArmed.load()))
        processor.undoManager.beginNewTransaction();

    // 40. Undo and redo show whether there is anything to go back or forward to.
    setAlphaIfChanged (undoButton, processor.undoManager.canUndo() ? 1.0f : 0.35f);
    setAlphaIfChanged (redoButton, processor.undoManager.canRedo() ? 1.0f : 0.35f);

    // 41.
    repaint();
}
