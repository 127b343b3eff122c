/*
 * Builds and drives the tone row. The constructor ties the knobs and switches to the processor's
 * parameter tree through attachments, and points the readouts, lamp and knob drags at the AUTO EQ
 * state that the processor publishes in atomics. The tick methods run on the editor's refresh and
 * read those atomics each time. A click on the lamp arms AUTO EQ or commits its result, and
 * grabbing a knob or a node commits it too. commitAutoEqResult is the only path that turns a found
 * result into parameter writes.
 */
#include "ToneRow.h"

#include "EditorParameters.h"
#include "LayoutTable.h"
#include "MORVAProcessor.h"
#include "RowFolding.h"
#include "UnitHeaders.h"

ToneRow::ToneRow (juce::Component& e, MORVAProcessor& p, EditorParameters& params, const RowFolding& f, const UnitHeaders& h,
                  const EditorClock& clock, std::function<void()> committed)
    : UnitRow (e, params, f, h, { 2, "eq_on", "eqPowerLabel", 238, { 732, 205, 243, 144 } }),
      processor (p),
      resultCommitted (std::move (committed)),
      spectrum (p, clock),
      airBandButton (clock),
      frequencyReadout (p, "eq_freq", " Hz", false, "eq_on"),
      airGainReadout (p, "eq_air_gain", " dB", true, "eq_on")
{
    setUpKnob (frequencyKnob);
    setUpKnob (airGainKnob);

    lowCutButton.setComponentID ("textlabel");
    lowCutButton.setButtonText ("LOW CUT");
    airBandButton.setComponentID ("textlabel");
    for (juce::Button* b : { static_cast<juce::Button*> (&lowCutButton), static_cast<juce::Button*> (&airBandButton) })
    {
        b->setClickingTogglesState (true);
        editor.addAndMakeVisible (*b);
    }
    lowCutAttachment = std::make_unique<ButtonAttachment> (processor.parameters, "eq_lc_on", lowCutButton);
    airAttachment = std::make_unique<ButtonAttachment> (processor.parameters, "eq_air_on", airBandButton);
    // Sets the caption from the stored gain, using the same -0.05 threshold as tickAirCaption. The
    // false argument means no animation at construction.
    airBandButton.setMode (parameters.raw ("eq_air_gain") < -0.05f, false);

    allowVelocityDrag (frequencyKnob);
    allowVelocityDrag (airGainKnob);
    editor.addAndMakeVisible (spectrum);
    editor.addAndMakeVisible (frequencyReadout);
    editor.addAndMakeVisible (airGainReadout);
    frequencyAttachment = std::make_unique<SliderAttachment> (processor.parameters, "eq_freq", frequencyKnob);
    airGainAttachment = std::make_unique<SliderAttachment> (processor.parameters, "eq_air_gain", airGainKnob);

    editor.addAndMakeVisible (lamp);
    lamp.onClick = [this]
    {
        // With AUTO EQ on, a click commits what it found. Otherwise the click asks the processor
        // to arm it.
        if (parameters.isOn ("eq_auto"))
            commitAutoEqResult();
        else
            processor.armAutoEq();
    };
    // The air knob passes true, so it only takes over once an air target is valid; see
    // takeOverAutoEq.
    frequencyKnob.onDragStart = [this] { takeOverAutoEq (false); };
    spectrum.onNodeGrab = [this] { takeOverAutoEq (false); };
    airGainKnob.onDragStart = [this] { takeOverAutoEq (true); };

    // While AUTO EQ runs, the readouts show what it found.
    auto& pv = processor.published;
    // A NaN from a value source tells the readout there is no found value to show.
    const float notShown = std::numeric_limits<float>::quiet_NaN();
    frequencyReadout.valueSource = [this, &pv, notShown] { return parameters.isOn ("eq_auto") ? pv.autoEqFreq.load() : notShown; };
    airGainReadout.valueSource = [this, &pv, notShown]
    {
        // The air gain is shown only once AUTO EQ has a valid air target. Until then the readout
        // gets NaN, like the frequency readout does with AUTO EQ off.
        return parameters.isOn ("eq_auto") && pv.autoEqTargetValid.load() ? pv.autoEqAirGain.load() : notShown;
    };

    // After the attachments, which would put each parameter's default there.
    airGainKnob.setDoubleClickReturnValue (true, 0.0);
    frequencyKnob.setDoubleClickReturnValue (true, 20.0);
}

//==============================================================================
void ToneRow::takeOverAutoEq (bool airOnly)
{
    // With AUTO EQ off, a drag is an ordinary edit and nothing is committed.
    if (! parameters.isOn ("eq_auto"))
        return;
    // Grabbing the air knob before an air target exists leaves AUTO EQ running.
    if (airOnly && ! processor.published.autoEqTargetValid.load())
        return;

    commitAutoEqResult();
    // Opens a fresh undo transaction, so the drag that follows is undone separately from the
    // committed result.
    processor.undoManager.beginNewTransaction();
}

void ToneRow::commitAutoEqResult()
{
    // If the arming was withdrawn before any result existed, only the switch goes off. No found
    // values are written and resultCommitted is not called.
    if (processor.withdrawAutoEqArm())
    {
        parameters.write ("eq_auto", 0.0f);
        return;
    }

    auto& pv = processor.published;
    parameters.write ("eq_freq", pv.autoEqFreq.load());
    // The gp_ band is written only for mode 2 with a gain magnitude above 0.3. It is then also
    // unmuted and switched on.
    if (pv.autoEqGpMode.load() == 2 && std::abs (pv.autoEqGpGain.load()) > 0.3f)
    {
        parameters.write ("gp_freq", pv.autoEqGpFreq.load());
        parameters.write ("gp_gain", pv.autoEqGpGain.load());
        parameters.write ("gp_q", pv.autoEqGpQ.load());
        parameters.write ("gp_mute", 0.0f);
        parameters.write ("gp_on", 1.0f);
    }
    if (pv.autoEqTargetValid.load())
    {
        const float g = pv.autoEqAirGain.load();
        const float fallbackGain = pv.autoEqAirFallbackGain.load();
        // The fallback is used when g lies more than 0.05 below the smaller of the fallback gain
        // and zero. With fallback 1.5 and g -0.2, the limit is -0.05, so the fallback frequency
        // and gain 1.5 are written. With fallback -1 and g -0.5, the limit is -1.05, so g is kept.
        const bool useFallback = g < std::min (fallbackGain, 0.0f) - 0.05f;
        parameters.write ("eq_air_freq", useFallback ? pv.autoEqAirFallbackFreq.load() : pv.autoEqAirFreq.load());
        parameters.write ("eq_air_gain", useFallback ? fallbackGain : g);
        parameters.write ("eq_air_slope", 0.0f);
    }
    // AUTO EQ is switched off only after every found value has been written.
    parameters.write ("eq_auto", 0.0f);
    resultCommitted();
}

//==============================================================================
void ToneRow::placeControls()
{
    spectrum.setBounds (134, 232, 571, 109);
    frequencyKnob.setBounds (766, 241, 64, 64);
    airGainKnob.setBounds (873, 241, 64, 64);
    lowCutButton.setBounds (752, 216, 96, 22);
    airBandButton.setBounds (857, 216, 96, 22);
    lamp.setBounds (morva::layout::rectOf ("eqAutoLamp"));
    frequencyReadout.setBounds (752, 311, 94, 22);
    airGainReadout.setBounds (860, 311, 94, 22);
}

void ToneRow::dimControls (float eq)
{
    for (juce::Component* c : { static_cast<juce::Component*> (&lowCutButton), static_cast<juce::Component*> (&airBandButton),
                                static_cast<juce::Component*> (&lamp) })
        setAlphaIfChanged (*c, eq);
    // A switched-off low cut dims its knob and readout to 35% of the unit's alpha.
    const float lowCut = eq * (parameters.isOn ("eq_lc_on") ? 1.0f : 0.35f);
    setAlphaIfChanged (frequencyKnob, lowCut);
    setAlphaIfChanged (frequencyReadout, lowCut);
    const float air = eq * (parameters.isOn ("eq_air_on") ? 1.0f : 0.35f);
    setAlphaIfChanged (airGainKnob, air);
    setAlphaIfChanged (airGainReadout, air);
    // The spectrum never fades below 0.6, even with the unit off.
    setAlphaIfChanged (spectrum, juce::jmax (eq, 0.6f));
}

//==============================================================================
void ToneRow::tickAirCaption (bool editorShowing)
{
    auto& pv = processor.published;
    // Reads the same source as the air readout, so the caption follows the found gain while AUTO
    // EQ runs.
    const float airGain = parameters.isOn ("eq_auto") && pv.autoEqTargetValid.load() ? pv.autoEqAirGain.load() : parameters.raw ("eq_air_gain");
    // Animates only when the editor is showing, the button is visible, and the row is shown and
    // fully unfolded (fold at most 0.001).
    airBandButton.setMode (airGain < -0.05f,
                           editorShowing && airBandButton.isVisible() && folding.isShown (getRow()) && folding.foldOf (getRow()) <= 0.001f);
}

void ToneRow::tickSpectrum()
{
    auto& pv = processor.published;
    spectrum.refreshPresetLocks();
    spectrum.refreshGpLock();
    // Band listen follows the gp_ band. Its Q is floored at 0.5, and nothing is copied if the tree
    // has no gp_freq.
    if (pv.bandListenOn.load() && processor.parameters.getParameter ("gp_freq") != nullptr)
    {
        pv.bandListenFreq.exchange (parameters.raw ("gp_freq"));
        pv.bandListenQ.exchange (juce::jmax (0.5f, parameters.raw ("gp_q")));
    }

    spectrum.pullFromProcessor();
    spectrum.repaint();
}

void ToneRow::tickLamp (float levelAverage)
{
    auto& pv = processor.published;
    const bool lit = parameters.isOn ("eq_on") && parameters.isOn ("eq_auto");
    // The glow follows the pre-limiter peak against the running average passed in.
    glow.ease (lit, pv.preLimiterPeakDb.load(), levelAverage);
    const auto change = glow.show (lamp, lit);

    if (lit)
    {
        showOnKnob (frequencyKnob, pv.autoEqFreq.load(), 0.5f, frequencyReadout);
        if (pv.autoEqTargetValid.load())
            showOnKnob (airGainKnob, pv.autoEqAirGain.load(), 0.05f, airGainReadout);
        spectrum.repaint();
    }
    else if (change.litChanged || change.glowUpdated)
    {
        frequencyKnob.setValue (parameters.raw ("eq_freq"), juce::dontSendNotification);
        if (! airGainKnob.isMouseButtonDown())
            airGainKnob.setValue (parameters.raw ("eq_air_gain"), juce::dontSendNotification);
    }
}

//==============================================================================
void ToneRow::paintContent (juce::Graphics& g) const
{
    headers.paintTitle (g, 210, "MRV-EQ");
}
