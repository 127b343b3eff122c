/*
 * Builds and drives the compressor row: three band gain knobs, a depth fader, three threshold
 * bars, a band strip, four readouts, a reset button and the AUTO DUZUR! lamp, all added to the
 * editor rather than to a component of their own. The constructor ties the sliders to processor
 * parameters through attachments. It also routes lamp clicks and depth drags through
 * commitDuzurResult, and points the readouts at the processor's published targets. The tick
 * methods are stepped from outside. They read the processor's published atomics and set what each
 * control shows. While ul_auto is on, the controls show the listening targets. Otherwise they show
 * the parameters.
 */
#include "CompressorRow.h"

#include "EditorParameters.h"
#include "LayoutTable.h"
#include "MORVAProcessor.h"
#include "PaintCache.h"
#include "RackDrawing.h"
#include "TextFunctions.h"
#include "ThemePalette.h"
#include "UnitHeaders.h"

CompressorRow::CompressorRow (juce::Component& e, MORVAProcessor& p, EditorParameters& params, const RowFolding& f,
                              const UnitHeaders& h)
    : UnitRow (e, params, f, h, { 3, "comp_on", "ottPowerLabel", 397, { 732, 357, 243, 152 } }),
      processor (p),
      lowBar (p, "thresh_l", 0),
      midBar (p, "thresh_m", 1),
      highBar (p, "thresh_h", 2),
      bandStrip (p),
      depthReadout (p, "depth", " %", false, "comp_on"),
      lowReadout (p, "gain_l", " dB", false, "comp_on"),
      midReadout (p, "gain_m", " dB", false, "comp_on"),
      highReadout (p, "gain_h", " dB", false, "comp_on")
{
    // The three gain knobs are prepared alike. The depth fader is set up by hand below because its
    // double-click value and popup differ.
    for (auto* knob : { &highKnob, &midKnob, &lowKnob })
        setUpKnob (*knob);
    depthFader.setPopupDisplayEnabled (false, false, &editor, 2000);
    // Double-click returns depth to 0 rather than the parameter's default.
    depthFader.setDoubleClickReturnValue (true, 0.0);
    editor.addAndMakeVisible (depthFader);
    // The cast gives the initializer list one element type, so the fader and the knobs can share
    // the loop.
    for (juce::Slider* s : { static_cast<juce::Slider*> (&depthFader), &highKnob, &midKnob, &lowKnob })
        allowVelocityDrag (*s);

    resetButton.setComponentID ("eraseicon");
    resetButton.setButtonText ("RESET");
    // Added without being made visible, so the row starts with the reset button hidden.
    editor.addChildComponent (resetButton);

    for (auto* bar : bars)
        editor.addAndMakeVisible (*bar);
    bandStrip.setName ("bandStrip");
    editor.addAndMakeVisible (bandStrip);
    for (auto* lcd : { &depthReadout, &lowReadout, &midReadout, &highReadout })
        editor.addAndMakeVisible (*lcd);

    depthAttachment = std::make_unique<SliderAttachment> (processor.parameters, "depth", depthFader);
    highAttachment = std::make_unique<SliderAttachment> (processor.parameters, "gain_h", highKnob);
    midAttachment = std::make_unique<SliderAttachment> (processor.parameters, "gain_m", midKnob);
    lowAttachment = std::make_unique<SliderAttachment> (processor.parameters, "gain_l", lowKnob);

    editor.addAndMakeVisible (lamp);
    // One lamp serves both ways. While ul_auto is on, a click takes the listening result into the
    // parameters. Otherwise it asks the processor to arm a listening run.
    lamp.onClick = [this]
    {
        if (parameters.isOn ("ul_auto"))
            commitDuzurResult();
        else
            processor.armAutoDuzur();
    };
    // Grabbing the depth fader during a listening run first commits the result, so the drag then
    // moves a parameter that already holds the targets.
    depthFader.onDragStart = [this]
    {
        if (parameters.isOn ("ul_auto"))
            commitDuzurResult();
    };

    // While AUTO DUZUR! runs, the readouts show its targets.
    auto& pv = processor.published;
    const float notShown = std::numeric_limits<float>::quiet_NaN();
    // Wraps a target getter so it yields the target only while ul_auto is on and a quiet NaN
    // otherwise. The check is made on each read, not once here.
    auto whileListening = [this, notShown] (auto value) { return [this, notShown, value] { return parameters.isOn ("ul_auto") ? value() : notShown; }; };
    // The depth target is published as a fraction. The readout is in percent, so 0.42 reads as 42
    // %.
    depthReadout.valueSource = whileListening ([&pv] { return pv.duzurDepthTarget.load() * 100.0f; });
    lowReadout.valueSource = whileListening ([&pv] { return pv.duzurGainTargetL.load(); });
    midReadout.valueSource = whileListening ([&pv] { return pv.duzurGainTargetM.load(); });
    highReadout.valueSource = whileListening ([&pv] { return pv.duzurGainTargetH.load(); });

    // After the attachments, which would put each parameter's default there.
    for (auto* knob : gainKnobs)
        knob->setDoubleClickReturnValue (true, 0.0);
}

// Writes the six listening targets into their parameters, then clears ul_auto. The crossovers are
// written too, though no control in this row shows them.
void CompressorRow::commitDuzurResult()
{
    // Armed and committed with no audio block between: nothing was heard, nothing changes.
    if (processor.withdrawAutoDuzurArm())
    {
        // Withdrawing the arm only switches ul_auto off. Depth, gains and crossovers keep their
        // current values.
        parameters.write ("ul_auto", 0.0f);
        return;
    }

    auto& pv = processor.published;
    parameters.write ("depth", pv.duzurDepthTarget.load() * 100.0f);
    parameters.write ("gain_l", pv.duzurGainTargetL.load());
    parameters.write ("gain_m", pv.duzurGainTargetM.load());
    parameters.write ("gain_h", pv.duzurGainTargetH.load());
    parameters.write ("xover_lo", pv.duzurXoverTargetLo.load());
    parameters.write ("xover_hi", pv.duzurXoverTargetHi.load());
    parameters.write ("ul_auto", 0.0f);
}

//==============================================================================
void CompressorRow::placeControls()
{
    // Fixed design coordinates. Only the lamp's rectangle comes from the layout table.
    resetButton.setBounds (840, 475, 34, 30);
    lamp.setBounds (morva::layout::rectOf ("duzurAutoLamp"));
    lowBar.setBounds (162, 404, 134, 14);
    midBar.setBounds (354, 404, 134, 14);
    highBar.setBounds (546, 404, 134, 14);
    bandStrip.setBounds (133, 381, 576, 16);
    lowKnob.setBounds (199, 423, 60, 60);
    midKnob.setBounds (391, 423, 60, 60);
    highKnob.setBounds (583, 423, 60, 60);
    depthFader.setBounds (744, 407, 220, 46);
    depthReadout.setBounds (800, 462, 110, 22);
    lowReadout.setBounds (181, 485, 96, 22);
    midReadout.setBounds (373, 485, 96, 22);
    highReadout.setBounds (565, 485, 96, 22);
}

// Applies the unit's fade alpha to ten controls. The threshold bars and the band strip are not
// among them.
void CompressorRow::dimControls (float unitAlpha)
{
    for (juce::Component* c : { static_cast<juce::Component*> (&depthFader), static_cast<juce::Component*> (&resetButton),
                                static_cast<juce::Component*> (&lamp), static_cast<juce::Component*> (&lowKnob),
                                static_cast<juce::Component*> (&midKnob), static_cast<juce::Component*> (&highKnob),
                                static_cast<juce::Component*> (&depthReadout), static_cast<juce::Component*> (&lowReadout),
                                static_cast<juce::Component*> (&midReadout), static_cast<juce::Component*> (&highReadout) })
        setAlphaIfChanged (*c, unitAlpha);
}

//==============================================================================
void CompressorRow::tickBands()
{
    auto& pv = processor.published;
    // Eases each shown band gain 35% of the way to the published value, clamped to ±15 dB. From 0
    // with 20 dB published, the target clamps to 15, giving 5.25, then 8.66.
    for (size_t k = 0; k < 3; ++k)
        bandGainShown[k] += (juce::jlimit (-15.0f, 15.0f, pv.compBandGainDb[k].load()) - bandGainShown[k]) * 0.35f;

    const bool compOn = parameters.isOn ("comp_on");
    const bool muted[] { parameters.isOn ("mute_l"), parameters.isOn ("mute_m"), parameters.isOn ("mute_h") };
    for (size_t k = 0; k < 3; ++k)
    {
        // A bar counts as active only when the compressor is on and its band is not muted.
        bars[k]->active = compOn && ! muted[k];
        bars[k]->peakDb = pv.compBandPeakDb[k].load();
        bars[k]->repaint();
    }
    bandStrip.repaint();
}

void CompressorRow::tickMutedBands()
{
    const bool muted[] { parameters.isOn ("mute_l"), parameters.isOn ("mute_m"), parameters.isOn ("mute_h") };
    for (size_t k = 0; k < 3; ++k)
    {
        auto& knobProperties = gainKnobs[k]->getProperties();
        // The knob's "dim" property and the readout's dim flag are written and repainted only when
        // they differ from the mute state. This spares a repaint on every tick.
        if ((bool) knobProperties.getWithDefault ("dim", false) != muted[k])
        {
            knobProperties.set ("dim", muted[k]);
            gainKnobs[k]->repaint();
        }
        if (gainReadouts[k]->dim != muted[k])
        {
            gainReadouts[k]->dim = muted[k];
            gainReadouts[k]->repaint();
        }
    }
}

// Returns true only when the glow updated on a tick where the lamp is lit.
bool CompressorRow::tickLamp (bool tourBlinksLamp)
{
    auto& pv = processor.published;
    const float peak = pv.preLimiterPeakDb.load();
    glow.followLevel (peak);
    // During a tour blink the lamp's own active state decides lit, and the glow is neither eased
    // nor shown. The default Change then reports nothing.
    const bool lit = tourBlinksLamp ? lamp.active : parameters.isOn ("comp_on") && parameters.isOn ("ul_auto");

    LampGlow::Change change;
    if (! tourBlinksLamp)
    {
        glow.ease (lit, peak, glow.getLevelAverage());
        change = glow.show (lamp, lit);
    }

    if (lit)
    {
        // While lit, the controls display the published targets in place of their parameter
        // values. targetsShown remembers this, so the controls are reset once the lamp goes dark.
        showOnKnob (depthFader, pv.duzurDepthTarget.load() * 100.0f, 0.15f, depthReadout);
        showOnKnob (lowKnob, pv.duzurGainTargetL.load(), 0.03f, lowReadout);
        showOnKnob (midKnob, pv.duzurGainTargetM.load(), 0.03f, midReadout);
        showOnKnob (highKnob, pv.duzurGainTargetH.load(), 0.03f, highReadout);
        bandStrip.repaint();
        targetsShown = true;
    }
    else if (targetsShown || change.litChanged || change.glowUpdated)
    {
        // Whoever darkened the lamp (the listener's end, or the tour's blink that this row does
        // not follow), the controls go back to the parameters, so that a drag starts from them.
        targetsShown = false;
        // dontSendNotification keeps these resets from writing back through the attachments into
        // the parameters.
        depthFader.setValue (parameters.raw ("depth"), juce::dontSendNotification);
        lowKnob.setValue (parameters.raw ("gain_l"), juce::dontSendNotification);
        midKnob.setValue (parameters.raw ("gain_m"), juce::dontSendNotification);
        highKnob.setValue (parameters.raw ("gain_h"), juce::dontSendNotification);
        for (auto* readout : { &depthReadout, &lowReadout, &midReadout, &highReadout })
            readout->repaint();
        bandStrip.repaint();
    }
    return change.glowUpdated && lit;
}

//==============================================================================
void CompressorRow::paintContent (juce::Graphics& g) const
{
    headers.paintTitle (g, 360, "MORVA");
    g.setColour (juce::Colours::white.withAlpha (0.1f));
    // One-pixel separators at x 325 and 517 between the three band columns.
    g.fillRect (325, 410, 1, 95);
    g.fillRect (517, 410, 1, 95);

    // "D U Z U R" upright, then " !" in italics, centred together on the label.
    const auto label = morva::layout::rectOf ("duzurLabel");
    // The label ink drops to 45% opacity while the unit is off.
    g.setColour (morva::rackdraw::alphaTimes (ThemePalette::plateInk, isOn() ? 1.0f : 0.45f));
    const auto partA = spaceLetters ("DUZUR");
    const juce::String partB (" !");
    const auto fontA = morva::look::sansFont (13.0f, true);
    const auto fontB = juce::Font (juce::FontOptions (13.0f, juce::Font::bold | juce::Font::italic));
    const float wA = morva::rackdraw::cachedStringWidth (fontA, partA);
    const float wB = morva::rackdraw::cachedStringWidth (fontB, partB);
    // Centres both parts as one run. With a label 100 wide, wA 60 and wB 10, x0 sits 15 pixels in
    // from the label's left edge.
    const float x0 = (float) label.getX() + ((float) label.getWidth() - (wA + wB)) / 2.0f;
    g.setFont (fontA);
    // The widths are truncated to int, so 2 pixels are added to keep each box from being narrower
    // than its measured text.
    g.drawText (partA, juce::Rectangle<int> ((int) x0, label.getY(), (int) wA + 2, 15), juce::Justification::centredLeft, false);
    g.setFont (fontB);
    g.drawText (partB, juce::Rectangle<int> ((int) (x0 + wA), label.getY(), (int) wB + 2, 15), juce::Justification::centredLeft, false);
}
