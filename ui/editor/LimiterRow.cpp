/*
 * Drives the limiter row: it wires the gain and ceiling knobs to their parameters, runs the AUTO
 * GAIN lamp, lets a Ctrl drag on the output strip move the ceiling, and eases and paints the three
 * meters. The refresh tick calls tickLamp and tickMeters, and paintContent draws from the values
 * they leave. pressCeiling, dragCeiling and endCeilingDrag bracket one host change gesture on
 * lim_ceil. All live values come from the processor's published atomics.
 */
#include "LimiterRow.h"

#include "ColourFunctions.h"
#include "EditorParameters.h"
#include "LayoutTable.h"
#include "MORVAProcessor.h"
#include "RackDrawing.h"
#include "RackRows.h"
#include "TextFunctions.h"
#include "ThemePalette.h"
#include "UnitHeaders.h"

using namespace morva::rackdraw;

namespace
{
// The output meter with its caption: Ctrl drags move the ceiling.
const juce::Rectangle<int> ceilingStrip { 102, 786, 543, 20 };
// 50 pixels of drag move the ceiling by 1 dB.
constexpr float ceilingDbPerPixel = 0.02f;
} // namespace

LimiterRow::LimiterRow (juce::Component& e, MORVAProcessor& p, EditorParameters& params, const RowFolding& f, const UnitHeaders& h)
    : UnitRow (e, params, f, h, { 5, "lim_on", "limPowerLabel", 710, { 732, 675, 243, 148 } }),
      processor (p),
      gainReadout (p, "lim_gain", " dB", false, "lim_on"),
      ceilingReadout (p, "lim_ceil", " dB", false, nullptr)
{
    setUpKnob (gainKnob);
    setUpKnob (ceilingKnob);
    allowVelocityDrag (gainKnob);
    allowVelocityDrag (ceilingKnob);
    editor.addAndMakeVisible (gainReadout);
    editor.addAndMakeVisible (ceilingReadout);
    gainAttachment = std::make_unique<SliderAttachment> (processor.parameters, "lim_gain", gainKnob);

    editor.addAndMakeVisible (lamp);
    lamp.onClick = [this] { clickAutoGainLamp(); };
    // Grabbing the gain knob while AUTO GAIN runs keeps its drive and stops it.
    gainKnob.onDragStart = [this]
    {
        // The running drive is written into lim_gain first, so the knob keeps what AUTO GAIN had
        // found when it stops.
        if (processor.published.limAutoOn.load())
        {
            parameters.write ("lim_gain", processor.published.limAutoGainDb.load());
            processor.setLimAuto (false);
        }
    };

    auto& pv = processor.published;
    const float notShown = std::numeric_limits<float>::quiet_NaN();
    // While AUTO GAIN runs, the readout's source gives the drive; otherwise it gives NaN.
    gainReadout.valueSource = [&pv, notShown] { return pv.limAutoOn.load() ? pv.limAutoGainDb.load() : notShown; };
    ceilingAttachment = std::make_unique<SliderAttachment> (processor.parameters, "lim_ceil", ceilingKnob);
    ceilingReadout.valueSource = [this, &pv, notShown]
    {
        // While the output AUTO runs, the ceiling readout's source gives -0.1 dB; when the knob is
        // at its bottom, it gives minus infinity. -59.95 leaves room for a double that sits just
        // above -60.
        if (pv.outAutoOn.load())
            return -0.1f;
        if (ceilingKnob.getValue() <= -59.95)
            return -std::numeric_limits<float>::infinity();
        return notShown;
    };

    // After the attachments, which would put each parameter's default there.
    ceilingKnob.setDoubleClickReturnValue (true, -0.1);
    gainKnob.setDoubleClickReturnValue (true, 0.0);
}

void LimiterRow::clickAutoGainLamp()
{
    const bool running = processor.published.limAutoOn.load();
    // Only stopping opens a transaction, so the written drive is an undo step of its own. Starting
    // writes nothing.
    if (running && processor.parameters.getParameter ("lim_gain") != nullptr)
    {
        processor.undoManager.beginNewTransaction ("AUTO GAIN");
        parameters.write ("lim_gain", processor.published.limAutoGainDb.load());
    }
    processor.setLimAuto (! running);
}

//==============================================================================
bool LimiterRow::pressCeiling (juce::Point<int> p, int windowX, const juce::ModifierKeys& mods)
{
    // false lets the caller route the press elsewhere. A press without Cmd is still taken here and
    // only repaints.
    if (! ceilingStrip.contains (p))
        return false;

    auto* ceiling = processor.parameters.getParameter ("lim_ceil");
    if (mods.isCommandDown() && ceiling != nullptr)
    {
        // A press that arrives without the release of the previous one closes its gesture.
        endCeilingDrag();
        ceilingDrag = true;
        ceilingDragStartX = windowX;
        // The start value is kept in dB, so that dragCeiling can add to it.
        ceilingDragStartDb = ceiling->convertFrom0to1 (ceiling->getValue());
        ceiling->beginChangeGesture();
    }
    editor.repaint();
    return true;
}

void LimiterRow::dragCeiling (int windowX)
{
    if (! ceilingDrag)
        return;

    auto* ceiling = processor.parameters.getParameter ("lim_ceil");
    if (ceiling == nullptr)
        return;

    // Relative to where the drag began, anywhere in the parameter's range: a muted ceiling
    // (-60 dB) comes up by the drag's own amount rather than jumping to the top few dB.
    const auto& range = ceiling->getNormalisableRange();
    // From -1.0 dB, a drag 50 pixels to the right asks for -1.0 + 50 × 0.02 = 0.0 dB, which is
    // then clamped to the range and snapped.
    const float wanted = ceilingDragStartDb + (float) (windowX - ceilingDragStartX) * ceilingDbPerPixel;
    const float value = range.snapToLegalValue (juce::jlimit (range.start, range.end, wanted));
    ceiling->setValueNotifyingHost (range.convertTo0to1 (value));
    editor.repaint();
}

void LimiterRow::endCeilingDrag()
{
    // The guard makes repeated calls harmless, which pressCeiling relies on.
    if (! ceilingDrag)
        return;
    if (auto* ceiling = processor.parameters.getParameter ("lim_ceil"))
        ceiling->endChangeGesture();
    ceilingDrag = false;
}

//==============================================================================
void LimiterRow::placeControls()
{
    // Design coordinates: the gain knob at left, the ceiling knob 108 pixels to its right, and
    // their readouts under them.
    gainKnob.setBounds (768, 711, 64, 64);
    lamp.setBounds (lampBeside (gainKnob.getBounds()));
    ceilingKnob.setBounds (876, 711, 64, 64);
    gainReadout.setBounds (752, 784, 94, 22);
    ceilingReadout.setBounds (860, 784, 94, 22);
}

void LimiterRow::dimControls (float unitAlpha)
{
    // Only the gain side dims with the unit. The ceiling knob and its readout stay at full alpha,
    // as the OUT label is painted at 1.0 whatever the unit's state.
    for (juce::Component* c : { static_cast<juce::Component*> (&lamp), static_cast<juce::Component*> (&gainKnob),
                                static_cast<juce::Component*> (&gainReadout) })
        setAlphaIfChanged (*c, unitAlpha);
}

//==============================================================================
bool LimiterRow::tickLamp()
{
    auto& pv = processor.published;
    // The lamp is lit only with the unit on and AUTO GAIN running.
    const bool lit = parameters.isOn ("lim_on") && pv.limAutoOn.load();
    const float peak = pv.preLimiterPeakDb.load();
    // The running level follows first, then the glow eases against the updated level.
    glow.followLevel (peak);
    glow.ease (lit, peak, glow.getLevelAverage());
    // Together with the lit branch below, the result ends up equal to lit.
    bool flames = glow.show (lamp, lit).glowUpdated && lit;
    if (lit)
    {
        const float drive = pv.limAutoGainDb.load();
        // The knob is moved only when it is off by more than 0.05 dB. dontSendNotification keeps
        // slider listeners, the attachment among them, from being told.
        if (std::abs ((float) gainKnob.getValue() - drive) > 0.05f)
            gainKnob.setValue (drive, juce::dontSendNotification);
        gainReadout.repaint();
        flames = true;
    }
    return flames;
}

void LimiterRow::tickMeters (const std::optional<MeterValues>& tourValues, bool tourRunning)
{
    auto& pv = processor.published;
    if (tourValues)
    {
        inputDb = tourValues->inputDb;
        reductionDb = tourValues->reductionDb;
    }
    else
    {
        // Each tick closes 40 % of the gap on the input and 50 % on the reduction.
        inputDb += (pv.preLimiterPeakDb.load() - inputDb) * 0.4f;
        reductionDb += (pv.limiterGainDb.load() - reductionDb) * 0.5f;
    }

    // A deeper (lower) reduction takes over the hold and restarts its count. After 36 ticks
    // without one, the hold returns 0.25 dB a tick toward 0, so from -6 dB it reaches 0 in 24 more
    // ticks.
    if (holdDb > reductionDb)
    {
        holdDb = reductionDb;
        holdTicks = 0;
    }
    else if (++holdTicks > 36)
    {
        holdDb = juce::jmin (holdDb + 0.25f, 0.0f);
    }
    if (! tourRunning)
    {
        // A changed counter marks a new reading. Its maximum reduction is a positive amount and is
        // negated to compare with the hold.
        if (const int counter = pv.limiterMeterCounter.load(); counter != readingsSeen)
        {
            readingsSeen = counter;
            const float deepest = -pv.limiterMaxReductionDb.load();
            if (holdDb > deepest)
            {
                holdDb = deepest;
                holdTicks = 0;
            }
        }
    }

    if (tourValues)
        outputDb = tourValues->outputDb;
    else
        outputDb += (pv.outputPeakDb.load() - outputDb) * 0.4f;
    outputGainDb += (pv.outputGainDb.load() - outputGainDb) * 0.5f;
}

//==============================================================================
void LimiterRow::paintContent (juce::Graphics& g) const
{
    const bool on = isOn();
    headers.paintTitle (g, 679, "MRV-L2");
    // Design coordinates. The reduction meter shares its x and size with the input and output
    // meters, between them.
    const juce::Rectangle<int> inMeter (198, 702, 447, 20), grMeter (getReductionMeterArea()), outMeter (198, 786, 447, 20);
    drawMeterCaption (g, inMeter, "IN");
    drawMeterCaption (g, grMeter, "GR");
    drawMeterCaption (g, outMeter, "OUT");
    // -30 to 0 dB maps to 0 to 1: -15 dB fills half.
    drawSegmentMeter (g, inMeter, (inputDb + 30.0f) / 30.0f, true);
    paintReductionMeter (g, grMeter, on);
    drawSegmentMeter (g, outMeter, (outputDb + 30.0f) / 30.0f, true);
    drawDbReadout (g, morva::layout::rectOf ("limValIn"), inputDb, on);

    // Alert colour only for a held reduction deeper than -0.05 dB.
    const bool reducing = on && holdDb < -0.05f;
    const auto [top, bottom] = morva::rackdraw::rowPanelFaces (on);
    g.setColour (withReadableLightness (reducing ? ThemePalette::lcdTextAlert : ThemePalette::lcdTextDim, top, bottom,
                                        reducing ? litControlTextContrast : controlTextContrast));
    g.setFont (morva::look::monoFont (11.5f, true));
    g.drawText (juce::String (holdDb, 1) + " dB", morva::layout::rectOf ("limValGr"), juce::Justification::centredRight, true);
    drawDbReadout (g, morva::layout::rectOf ("limValOut"), outputDb, on);

    const auto gr = grMeter.toFloat();
    g.setColour (ThemePalette::textSecondary);
    g.setFont (morva::look::sansFont (8.5f));
    for (int v : { 0, -1, -3, -6, -12 })
    {
        // Ticks on the meter's square-root scale, measured from the right: -3 dB gives √0.25 =
        // 0.5, half of the 439-pixel span.
        const float px = (gr.getRight() - 4.0f) - (gr.getWidth() - 8.0f) * std::sqrt ((float) -v / 12.0f);
        g.drawLine (px, gr.getBottom() + 2.0f, px, gr.getBottom() + 6.0f, 1.0f);
        g.drawText (juce::String (v), juce::Rectangle<int> ((int) px - 12, grMeter.getBottom() + 7, 24, 10), juce::Justification::centred, true);
    }
    drawMeterScale (g, outMeter, { -30, -24, -18, -12, -6, 0 }, -30.0f, 0.0f);
    drawSpacedLabel (g, morva::layout::rectOf ("limGainLabel"), "GAIN", on ? 1.0f : 0.45f);
    drawSpacedLabel (g, morva::layout::rectOf ("limOutLabel"), "OUT", 1.0f);
}

void LimiterRow::paintReductionMeter (juce::Graphics& g, juce::Rectangle<int> grMeter, bool on) const
{
    // Gain reduction grows from the right on a square-root scale.
    const auto gr = grMeter.toFloat();
    g.setColour (ThemePalette::meterBackground);
    g.fillRoundedRectangle (gr, 2.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (gr, 2.0f, 1.0f);
    // One segment per 8 pixels: (447 - 6) × 0.125 = 55.125 gives 55 segments.
    const int n = (int) ((grMeter.getWidth() - 6) * 0.125);
    // 12 dB of reduction fills the whole meter.
    const float level = juce::jlimit (0.0f, 1.0f, -reductionDb / 12.0f);
    const float held = juce::jlimit (0.0f, 1.0f, -holdDb / 12.0f);
    // On the square-root scale, -3 dB gives 55 × 0.5 = 27.5 before morva::rack::nearest. When the
    // unit is off, nothing is lit.
    const int lit = on ? morva::rack::nearest ((float) n * std::sqrt (level)) : 0;
    const int peak = on ? morva::rack::nearest ((float) n * std::sqrt (held)) : 0;
    for (int i = 0; i < n; ++i)
    {
        const float t = ((float) i + 0.5f) / (float) n;
        // The dB at the centre of each segment on the same scale sets its zone: green below 5 dB,
        // orange below 7 dB, hot beyond.
        const float d = 12.0f * t * t;
        const auto zone = d < 5.0f ? ThemePalette::meterGreen : d < 7.0f ? ThemePalette::meterOrange : ThemePalette::reductionHot;
        juce::Colour c = ThemePalette::meterOff;
        // The held peak lights its own segment, peak - 1, even beyond the lit run. All other
        // segments keep 14 % of their zone colour.
        if (on)
            c = (i < lit || (peak > 0 && i == peak - 1)) ? zone : zone.withAlpha (0.14f);
        g.setColour (c);
        // Segment 0 is drawn at the right end, so reduction grows leftward.
        g.fillRect (gr.getX() + 3.0f + 8.0f * (float) (n - 1 - i), gr.getY() + 3.0f, 6.0f, gr.getHeight() - 6.0f);
    }
}
