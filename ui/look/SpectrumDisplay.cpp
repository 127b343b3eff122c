/*
 * Draws a spectrum view with two analysed traces, the response curve of the current EQ settings,
 * and nodes for low cut, air band and peak. Samples are pulled from the processor's trim and tone
 * FIFOs into two analysers. Each analyser turns every full block of fftSize samples into
 * Hann-windowed, log-spaced band peaks that fall at a limited rate. Each paint first re-reads the
 * parameters and published auto-EQ values into curve and the response settings, then recomputes
 * the plot area and node positions before drawing, so every layer uses the same values. Node bumps
 * are short horizontal shakes timed from bumpStartMs.
 */
#include "SpectrumDisplay.h"

#include "ParameterValues.h"

#include "ColourFunctions.h"
#include "EditorClock.h"
#include "TextFunctions.h"
#include "ThemePalette.h"
#include "engine/MORVAProcessor.h"

#include <cmath>

namespace
{
// The frequency axis is logarithmic from 20 Hz to 20 kHz, a ratio of 1000, which is why the band
// and curve code use pow (1000, t).
constexpr float minFrequency = 20.0f;
constexpr float maxFrequency = 20000.0f;
const float logFrequencySpan = std::log (maxFrequency / minFrequency);

// These arrays pair index by index with the label tables below, so their order and length must
// stay equal.
constexpr float gridDb[] { 12.0f, 6.0f, 0.0f, -6.0f, -12.0f };
constexpr float gridFrequencies[] { 20.0f, 50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f, 10000.0f, 20000.0f };

const juce::String& gridDbLabel (int i)
{
    static const juce::String labels[] { "+12", "+6", "0", "-6", "-12" };
    return labels[i];
}

const juce::String& gridFrequencyLabel (int i)
{
    static const juce::String labels[] { "20", "50", "100", "200", "500", "1k", "2k", "5k", "10k", "20k" };
    return labels[i];
}

/** Hue distance on the colour circle, or 0.5 for a reference too grey or too dark to clash. */
float hueDistance (juce::Colour candidate, juce::Colour reference)
{
    // Hue runs 0..1 around the circle, so the distance wraps: hues 0.95 and 0.05 are 0.1 apart.
    // The result is at most 0.5, and a grey or dark reference returns that maximum so it never
    // rules a candidate out.
    if (reference.getSaturation() < 0.25f || reference.getBrightness() < 0.2f)
        return 0.5f;

    const float d = std::abs (candidate.getHue() - reference.getHue());
    return std::min (d, 1.0f - d);
}
} // namespace

SpectrumDisplay::SpectrumDisplay (MORVAProcessor& p, const EditorClock& c) : processor (p), clock (c)
{
    // Unknown ids give null; isOn and normalisedValue read a null parameter as off or 0.
    auto find = [this] (const char* id) { return processor.parameters.getParameter (id); };
    eqFreq = find ("eq_freq");
    eqAirFreq = find ("eq_air_freq");
    eqAirGain = find ("eq_air_gain");
    eqAirSlope = find ("eq_air_slope");
    eqQ = find ("eq_q");
    eqLcOn = find ("eq_lc_on");
    eqAirOn = find ("eq_air_on");
    gpOn = find ("gp_on");
    gpFreq = find ("gp_freq");
    gpGain = find ("gp_gain");
    gpQ = find ("gp_q");
    gpMute = find ("gp_mute");
    eqOn = find ("eq_on");
    eqAuto = find ("eq_auto");

    for (int i = 0; i < fftSize; ++i)
        window[(size_t) i] = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * (float) i / (float) fftSize);

    // Traces start on the floor, so nothing shows before audio arrives.
    preAnalyser.bands.fill (floorDb);
    postAnalyser.bands.fill (floorDb);

    setOpaque (false);
    // Off-screen marker for a hidden peak node; paintAirNode's overlap test ignores any point left
    // of x = -50.
    gpNode = { -100.0f, -100.0f };
    // Curve values and response settings are ready before the first paint.
    gatherCurveValues();
    refreshPresetLocks();
}

SpectrumDisplay::~SpectrumDisplay()
{
    endDragGestures();

    // Band listen replaces the whole output: it must not outlive the display that offered it.
    if (bandListenSetHere)
        processor.published.bandListenOn.store (false);
}

//==============================================================================
float SpectrumDisplay::currentSampleRate() const noexcept
{
    const double fs = processor.getSampleRate();
    // An unprepared processor reports 0; 48 kHz keeps the bin arithmetic finite.
    return fs > 0.0 ? (float) fs : 48000.0f;
}

void SpectrumDisplay::pushSamples (Analyser& analyser, int count) noexcept
{
    // Samples come from scratch, which the caller fills, and the count is clamped to fftSize. A
    // frame is analysed exactly when the write index wraps, so the buffer then holds fftSize
    // samples in time order and frames never overlap.
    count = juce::jlimit (0, fftSize, count);
    for (int i = 0; i < count; ++i)
    {
        analyser.buffer[(size_t) analyser.writeIndex] = scratch[(size_t) i];
        if (++analyser.writeIndex >= fftSize)
        {
            analyser.writeIndex = 0;
            analyseFrame (analyser);
        }
    }
}

void SpectrumDisplay::pullFromProcessor() noexcept
{
    // scratch is shared: the trim samples go into their ring before the tone pull overwrites it.
    pushSamples (preAnalyser, processor.getTrimFifo().pull (scratch.data(), (int) scratch.size()));
    pushSamples (postAnalyser, processor.getToneFifo().pull (scratch.data(), (int) scratch.size()));
}

void SpectrumDisplay::analyseFrame (Analyser& analyser) noexcept
{
    for (int i = 0; i < fftSize; ++i)
        fftData[(size_t) i] = analyser.buffer[(size_t) i] * window[(size_t) i];
    // The window fills the first fftSize values, and the rest of fftData is zeroed before the
    // in-place transform.
    std::fill (fftData.begin() + fftSize, fftData.end(), 0.0f);

    fft.performFrequencyOnlyForwardTransform (fftData.data(), true);

    const float fs = currentSampleRate();
    // Bin k sits at k × fs / fftSize Hz, so a frequency maps to bin f × fftSize / fs.
    const float binsPerHz = (float) fftSize / fs;
    constexpr int lastBin = fftSize / 2;

    for (int j = 0; j < numBands; ++j)
    {
        // Band edges at 20 × 1000^(j / numBands) cover 20 Hz to 20 kHz. Bin 0 is never used and
        // bins past half the frame are clamped off. A low band narrower than one bin collapses to
        // its single lower bin.
        const float f1 = minFrequency * std::pow (1000.0f, (float) j / (float) numBands);
        const float f2 = minFrequency * std::pow (1000.0f, (float) (j + 1) / (float) numBands);
        const int k1 = juce::jlimit (1, lastBin, (int) (f1 * binsPerHz));
        int k2 = (int) (f2 * binsPerHz);
        k2 = k2 < k1 ? k1 : std::min (k2, lastBin);

        float m = 0.0f;
        // The band shows its largest bin, not an average.
        for (int k = k1; k <= k2; ++k)
            m = std::max (m, fftData[(size_t) k]);

        // A full-scale sine under the Hann window peaks at fftSize / 4.
        const float level = juce::jlimit (floorDb, 0.0f, 20.0f * std::log10 (m * 4.0f / (float) fftSize + 1.0e-9f));
        auto& band = analyser.bands[(size_t) j];
        // Rises at once and falls at most fallPerFrameDb per analysed frame.
        band = std::max (band - fallPerFrameDb, level);
    }
}

//==============================================================================
bool SpectrumDisplay::isOn (const juce::RangedAudioParameter* p) noexcept
{
    // A normalised value above 0.5 counts as on, and a missing parameter counts as off.
    return p != nullptr && p->getValue() > 0.5f;
}

float SpectrumDisplay::normalisedValue (const juce::RangedAudioParameter* p) noexcept
{
    return p != nullptr ? juce::jlimit (0.0f, 1.0f, p->getValue()) : 0.0f;
}

void SpectrumDisplay::gatherCurveValues() noexcept
{
    const auto& pub = processor.published;
    auto& c = curve;

    const bool autoEq = isOn (eqAuto);
    // A missing eq_on parameter is treated as on.
    c.eqOn = eqOn == nullptr || isOn (eqOn);

    // With auto EQ only the cutoff follows the published value; the amount and switch still come
    // from the parameters.
    c.lowCutHz = autoEq ? pub.autoEqFreq.load() : morva::plainValueOf (eqFreq, 20.0f);
    // Q minus 0.5, later clamped to 0..1: the 1.2 fallback gives 0.7.
    c.lowCutAmount = morva::plainValueOf (eqQ, 1.2f) - 0.5f;
    c.lowCutOn = isOn (eqLcOn);

    // Published air values are used only while the processor marks its target valid.
    if (autoEq && pub.autoEqTargetValid.load())
    {
        c.airHz = pub.autoEqAirFreq.load();
        c.airGainDb = pub.autoEqAirGain.load();
        c.airSlope = pub.autoEqAirSlope.load();
    }
    else
    {
        c.airHz = morva::plainValueOf (eqAirFreq, 2000.0f);
        c.airGainDb = morva::plainValueOf (eqAirGain, 0.0f);
        c.airSlope = morva::plainValueOf (eqAirSlope, 0.0f);
    }
    c.airOn = isOn (eqAirOn);

    // Peak source by priority: auto mode 2 shows the processor's peak unmuted, otherwise the gp
    // parameters apply when gp is on, otherwise the node is hidden with neutral values.
    if (autoEq && pub.autoEqGpMode.load() == 2)
    {
        c.gpShown = true;
        c.gpMuted = false;
        c.gpHz = pub.autoEqGpFreq.load();
        c.gpGainDb = pub.autoEqGpGain.load();
        c.gpQ = pub.autoEqGpQ.load();
    }
    else if (isOn (gpOn))
    {
        c.gpShown = true;
        c.gpMuted = isOn (gpMute);
        c.gpHz = morva::plainValueOf (gpFreq, 1000.0f);
        c.gpGainDb = morva::plainValueOf (gpGain, 0.0f);
        c.gpQ = morva::plainValueOf (gpQ, 1.2f);
    }
    else
    {
        c.gpShown = false;
        c.gpMuted = false;
        c.gpHz = 1000.0f;
        c.gpGainDb = 0.0f;
        c.gpQ = 1.0f;
    }

    c.bandListenOn = pub.bandListenOn.load();
    c.bandListenHz = pub.bandListenFreq.load();
    c.bandListenQ = pub.bandListenQ.load();

    morva::look::ToneCurveResponse::Settings s;
    s.sampleRate = currentSampleRate();
    s.lowCutOn = c.lowCutOn;
    s.lowCutHz = c.lowCutHz;
    s.lowCutAmount = juce::jlimit (0.0f, 1.0f, c.lowCutAmount);
    s.airOn = c.airOn;
    s.airHz = c.airHz;
    s.airGainDb = c.airGainDb;
    s.airSlope = juce::jlimit (0.0f, 1.0f, c.airSlope);
    // The response leaves out a muted peak, while placeNodes still shows its node.
    s.peakOn = c.gpShown && ! c.gpMuted;
    s.peakHz = c.gpHz;
    s.peakGainDb = c.gpGainDb;
    s.peakQ = c.gpQ;
    response.setSettings (s);
}

//==============================================================================
void SpectrumDisplay::updatePlotArea() noexcept
{
    const int w = getWidth(), h = getHeight();
    // Margins of 32 px on the left for the dB labels and 9 px on top leave a plot of w - 50 by h -
    // 26, with each step floored at 0. Example: 400 × 200 gives a 350 × 174 plot at (32, 9).
    const int plotW = std::max (0, std::max (0, std::max (0, w - 4) + 2 - 32) - 16);
    const int plotH = std::max (0, std::max (0, std::max (0, h - 4) - 15) + 2 - 9);
    plotArea = { 32.0f, 9.0f, (float) plotW, (float) plotH };
}

float SpectrumDisplay::frequencyToX (float f) const noexcept
{
    // 1 kHz lands at ln 50 / ln 1000, about 0.566 of the width.
    return plotArea.getX() + plotArea.getWidth() * std::log (juce::jlimit (minFrequency, maxFrequency, f) / minFrequency) / logFrequencySpan;
}

float SpectrumDisplay::xToFrequency (float x) const noexcept
{
    // Inverse of frequencyToX; the width floor of 1 avoids dividing by zero on an empty plot.
    const float t = juce::jlimit (0.0f, 1.0f, (x - plotArea.getX()) / std::max (plotArea.getWidth(), 1.0f));
    return minFrequency * std::pow (1000.0f, t);
}

float SpectrumDisplay::dbToY (float db) const noexcept
{
    // +12 dB at the top and -12 dB at the bottom, a 24 dB span. On a 174 px plot, 6 dB sits 43.5
    // px below the top.
    return plotArea.getY() + plotArea.getHeight() * (12.0f - db) / 24.0f;
}

float SpectrumDisplay::toneCurveY (float frequency) const noexcept
{
    // The -13 dB clamp lands one 24th of the height below the plot, which paintToneCurve treats as
    // off the plot.
    return dbToY ((float) juce::jlimit (-13.0, 12.0, response.totalDb (frequency)));
}

juce::Colour SpectrumDisplay::chooseBandListenColour()
{
    const juce::Colour candidates[] { juce::Colour (0xff3fd2ffu), juce::Colour (0xffff4fd8u),
                                      juce::Colour (0xffffa826u), juce::Colour (0xffa98bffu) };
    const juce::Colour references[] { ThemePalette::spectrumCurve, ThemePalette::spectrumNode,
                                      ThemePalette::spectrumAirNode, ThemePalette::spectrumTrace };

    auto score = [&] (juce::Colour c)
    {
        float s = 1.0f;
        for (auto r : references)
            s = std::min (s, hueDistance (c, r));
        return s;
    };

    // The first candidate is kept unless its nearest reference hue is under 0.12 away. In that
    // case the candidate with the largest nearest distance wins, with the earlier one kept on
    // ties.
    juce::Colour chosen = candidates[0];
    if (score (candidates[0]) < 0.12f)
    {
        float best = -1.0f;
        for (auto c : candidates)
        {
            const float s = score (c);
            if (s > best)
            {
                best = s;
                chosen = c;
            }
        }
    }

    return ensureContrast (chosen, ThemePalette::displayBackground, ThemePalette::displayBackground, 3.0f);
}

//==============================================================================
float SpectrumDisplay::bumpAmount (int node, juce::uint32 now) const noexcept
{
    // A bumpStartMs of 0 means no bump. Only bumpNode and bumpOther swell, linearly from 1 down to
    // 0 over 140 ms.
    if (bumpStartMs == 0 || (node != bumpNode && node != bumpOther))
        return 0.0f;
    const auto elapsed = (float) (juce::uint32) (now - bumpStartMs);
    return elapsed < 140.0f ? 1.0f - elapsed / 140.0f : 0.0f;
}

float SpectrumDisplay::bumpOffset (int node, juce::uint32 now) const noexcept
{
    if (bumpStartMs == 0)
        return 0.0f;
    const auto elapsed = (float) (juce::uint32) (now - bumpStartMs);
    // At 70 ms h is 0.5 and any offset is 0.75 px.
    const float h = elapsed < 140.0f ? 1.0f - elapsed / 140.0f : 0.0f;
    if (h <= 0.0f)
        return 0.0f;

    // The low cut moves left when it is the bumped node and right when it is in the bump group.
    // Air and peak move right when bumped, and as group members they move left only when the low
    // cut was the bumped node.
    if (node == lowCutNode)
        return bumpNode == lowCutNode ? -1.5f * h : (bumpGroupLc ? 1.5f * h : 0.0f);

    const bool member = node == airBandNode ? bumpGroupAir : bumpGroupGp;
    if (bumpNode == node)
        return 1.5f * h;
    if (member)
        return bumpNode == lowCutNode ? -1.5f * h : 1.5f * h;
    return 0.0f;
}

void SpectrumDisplay::paintTrace (juce::Graphics& g, const Analyser& analyser, juce::Colour colour)
{
    const float bottom = plotArea.getBottom();
    tracePath.clear();
    tracePath.startNewSubPath (plotArea.getX(), bottom);
    for (int i = 0; i < numBands; ++i)
    {
        // Bands are spread evenly across the width, which on the log axis follows their log
        // spacing.
        const float x = plotArea.getX() + (float) i / (float) (numBands - 1) * plotArea.getWidth();
        // The trace has its own scale, floorDb at the bottom and 0 dB at the top, separate from
        // the ±12 dB grid.
        const float y = bottom - plotArea.getHeight() * (analyser.bands[(size_t) i] - floorDb) / -floorDb;
        tracePath.lineTo (x, y);
    }
    tracePath.lineTo (plotArea.getRight(), bottom);
    tracePath.closeSubPath();

    g.setColour (colour.withAlpha ((juce::uint8) 64));
    g.fillPath (tracePath);
    g.setColour (colour.withAlpha ((juce::uint8) 191));
    g.strokePath (tracePath, juce::PathStrokeType (1.0f));
}

void SpectrumDisplay::paintNode (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour, float a, bool locked, int node)
{
    const auto now = clock.wallMs();
    // A bump widens the halo from 17 to 20 px and raises its alpha, and bumpOffset shifts the
    // whole node sideways.
    const float bump = bumpAmount (node, now);
    const auto c = centre.translated (bumpOffset (node, now), 0.0f);

    auto circle = [&c] (float diameter) { return juce::Rectangle<float> (diameter, diameter).withCentre (c); };

    if (locked)
    {
        // The lock ring's alpha factor never drops below 0.6, even on a dimmed node.
        const float la = std::max (0.6f, a);
        g.setColour (colour.withMultipliedAlpha (0.13f * la));
        g.fillEllipse (circle (27.0f));
        g.setColour (colour.withMultipliedAlpha (0.9f * la));
        g.drawEllipse (circle (19.5f), 1.2f);
    }

    g.setColour (colour.withMultipliedAlpha ((0.35f + 0.3f * bump) * a));
    g.fillEllipse (circle (17.0f + 3.0f * bump));
    g.setColour (colour.withMultipliedAlpha (a));
    g.fillEllipse (circle (11.0f));
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x66));
    g.drawEllipse (circle (11.0f), 1.0f);
}

void SpectrumDisplay::paint (juce::Graphics& g)
{
    // Values are re-read on every paint, so parameter and auto-EQ changes show at the next
    // repaint.
    gatherCurveValues();

    g.setColour (ThemePalette::displayBackground);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
    updatePlotArea();
    const auto listenColour = chooseBandListenColour();

    paintGrid (g, listenColour);
    if (curve.bandListenOn)
        paintBandListenStrip (g, listenColour);
    // The trim trace in fixed grey sits under the tone trace.
    paintTrace (g, preAnalyser, juce::Colour (0xff9aa39au));
    paintTrace (g, postAnalyser, ThemePalette::spectrumTrace);
    paintToneCurve (g);
    if (curve.bandListenOn)
        paintBandListenShape (g, listenColour);

    // Node positions first: the air label looks at the others.
    placeNodes();
    paintLowCutNode (g);
    paintAirNode (g);
    if (curve.gpShown)
        paintPeakNode (g, listenColour);

    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (0.0f, (float) getWidth() - 1.0f), std::max (0.0f, (float) getHeight() - 1.0f), 3.0f, 1.2f);
}

void SpectrumDisplay::paintGrid (juce::Graphics& g, juce::Colour listenColour)
{
    const auto gridColour = curve.bandListenOn ? ThemePalette::spectrumGrid.interpolatedWith (listenColour, 0.2f)
                                               : ThemePalette::spectrumGrid;
    g.setFont (morva::look::sansFont (8.5f));

    for (int i = 0; i < 5; ++i)
    {
        // Truncating to whole pixels keeps the 1 px grid lines crisp.
        const float y = std::trunc (dbToY (gridDb[i]));
        g.setColour (gridColour);
        g.fillRect (plotArea.getX(), y, plotArea.getWidth(), 1.0f);
        g.setColour (ThemePalette::textSecondary);
        g.drawText (gridDbLabel (i), juce::Rectangle<float> (2.0f, y - 5.0f, 24.0f, 10.0f), juce::Justification::centredRight, false);
    }

    for (int i = 0; i < 10; ++i)
    {
        const float x = std::trunc (frequencyToX (gridFrequencies[i]));
        g.setColour (gridColour);
        g.fillRect (x, plotArea.getY(), 1.0f, plotArea.getHeight());
        g.setColour (ThemePalette::textSecondary);
        g.drawText (gridFrequencyLabel (i), juce::Rectangle<float> (x - 14.0f, plotArea.getBottom() + 3.0f, 28.0f, 10.0f), juce::Justification::centred, false);
    }
}

void SpectrumDisplay::paintBandListenStrip (juce::Graphics& g, juce::Colour listenColour)
{
    const float py = plotArea.getY(), ph = plotArea.getHeight();
    const float q = std::max (curve.bandListenQ, 0.5f);
    // Bandwidth in octaves from Q: Q = 1.414 gives about one octave, and the floor of 0.5 caps it
    // near 2.5 octaves. Half of it lies on each side of the centre, and the strip is at least 2 px
    // wide.
    const float octaves = 2.0f * std::asinh (1.0f / (2.0f * q)) / std::log (2.0f);
    const float x1 = frequencyToX (curve.bandListenHz * std::pow (2.0f, -octaves / 2.0f));
    const float x2 = frequencyToX (curve.bandListenHz * std::pow (2.0f, octaves / 2.0f));
    const juce::Rectangle<float> strip (x1, py, std::max (2.0f, x2 - x1), ph);

    // Flat style uses an even tint; otherwise the tint fades out toward the plot bottom.
    if (ThemePalette::flatStyle)
        g.setColour (listenColour.withAlpha (0.1f));
    else
        g.setGradientFill (juce::ColourGradient (listenColour.withAlpha (0.16f), 0.0f, py,
                                                 listenColour.withAlpha (0.0f), 0.0f, plotArea.getBottom(), false));
    g.fillRect (strip);

    g.setColour (listenColour.withAlpha (0.35f));
    g.fillRect (strip.getX(), py, 1.0f, ph);
    g.fillRect (strip.getRight() - 1.0f, py, 1.0f, ph);
}

void SpectrumDisplay::paintToneCurve (juce::Graphics& g)
{
    // Points below the plot break the curve instead of running along its edge.
    const float px = plotArea.getX(), pw = plotArea.getWidth(), bottom = plotArea.getBottom();
    curvePath.clear();
    bool drawing = false;
    // Sampled every 2 px. A point below the plot, meaning a cut deeper than -12 dB, ends the
    // subpath, and the next visible point starts a new one.
    for (float x = 0.0f; x <= pw; x += 2.0f)
    {
        const float y = toneCurveY (minFrequency * std::pow (1000.0f, x / std::max (pw, 1.0f)));
        if (y > bottom)
        {
            drawing = false;
            continue;
        }
        if (drawing)
            curvePath.lineTo (px + x, y);
        else
            curvePath.startNewSubPath (px + x, y);
        drawing = true;
    }

    // Strongly dimmed under band listen and partly dimmed when the EQ is off.
    const float alpha = curve.bandListenOn ? 0.22f : (curve.eqOn ? 1.0f : 0.35f);
    g.setColour (ThemePalette::spectrumCurve.withMultipliedAlpha (alpha));
    g.strokePath (curvePath, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved));
}

void SpectrumDisplay::paintBandListenShape (juce::Graphics& g, juce::Colour listenColour)
{
    // The 0 dB line and the Vuvir Ede's own shape: what the listened band alone does.
    const float px = plotArea.getX(), pw = plotArea.getWidth();
    g.setColour (listenColour.withAlpha ((juce::uint8) 140));
    g.drawLine (px, dbToY (0.0f), px + pw, dbToY (0.0f), 1.2f);

    curvePath.clear();
    // Unlike the tone curve, this path is never broken; its values clamp to -13..12 dB.
    for (int step = 0; (float) (2 * step) <= pw; ++step)
    {
        const float x = (float) (2 * step);
        const float f = minFrequency * std::pow (1000.0f, x / std::max (pw, 1.0f));
        const float y = dbToY ((float) juce::jlimit (-13.0, 12.0, response.peakShapeDb (f)));
        if (step == 0)
            curvePath.startNewSubPath (px + x, y);
        else
            curvePath.lineTo (px + x, y);
    }
    g.setColour (listenColour.withAlpha ((juce::uint8) 242));
    g.strokePath (curvePath, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved));
}

void SpectrumDisplay::placeNodes() noexcept
{
    const auto& c = curve;
    const float zeroY = dbToY (0.0f);
    lcNode = { frequencyToX (c.lowCutHz), zeroY };
    // The low-cut node sits on the 0 dB line at its cutoff. It counts as active only when on and
    // above 20.05 Hz, just over the axis minimum.
    lcNodeActive = c.lowCutOn && c.lowCutHz > 20.05f;
    airNode = { frequencyToX (c.airHz), toneCurveY (c.airHz) };
    airNodeActive = c.airOn;
    if (c.gpShown)
    {
        float y = toneCurveY (c.gpHz);
        // A muted peak is missing from the response, so its node is lifted by its gain in pixels
        // to where the peak would be: 6 dB on a 174 px plot lifts it 43.5 px.
        if (c.gpMuted)
            y -= c.gpGainDb * plotArea.getHeight() / 24.0f;
        gpNode = { frequencyToX (c.gpHz), y };
        gpNodeActive = ! c.gpMuted;
    }
    else
    {
        gpNode = { -100.0f, -100.0f };
        gpNodeActive = false;
    }
}

static constexpr float nodeLineDashes[] { 3.0f, 3.0f };

void SpectrumDisplay::paintLowCutNode (juce::Graphics& g)
{
    const float a = curve.eqOn && curve.lowCutOn ? 1.0f : 0.3f;
    const auto colour = ThemePalette::spectrumNode;
    g.setColour (colour.withMultipliedAlpha (a));
    // Drop line from 6 px below the node to the plot bottom, dimmed to 0.3 when the EQ or the low
    // cut is off.
    g.drawDashedLine ({ lcNode.x, lcNode.y + 6.0f, lcNode.x, plotArea.getBottom() }, nodeLineDashes, 2, 1.0f);
    paintNode (g, lcNode, colour, a, lockLc, lowCutNode);
}

void SpectrumDisplay::paintAirNode (juce::Graphics& g)
{
    // An air gain below -0.05 dB makes this node a high cut, with its own colour and label.
    const bool hiCut = curve.airGainDb < -0.05f;
    const auto colour = hiCut ? juce::Colour (0xffff7a59u) : ThemePalette::spectrumAirNode;
    const float a = curve.eqOn && curve.airOn ? 1.0f : 0.3f;
    // The label is 40 × 10 px, centred 20 px above the node. If the low-cut or peak node lies
    // within 6 px of it, the label moves to 10 px below the node.
    juce::Rectangle<float> label (airNode.x - 20.0f, airNode.y - 20.0f, 40.0f, 10.0f);
    const auto keepClear = label.expanded (6.0f);
    auto inside = [&keepClear] (juce::Point<float> n) { return n.x > -50.0f && keepClear.contains (n); };
    if (inside (lcNode) || inside (gpNode))
        label.setY (airNode.y + 10.0f);

    // The dashed line to the 0 dB line stops short of the label instead of running through it.
    g.setColour (colour.withMultipliedAlpha (a));
    const float zeroY = dbToY (0.0f);
    // The line runs between the node and the 0 dB line, whichever is higher.
    const float top = std::min (airNode.y, zeroY), end = std::max (airNode.y, zeroY);
    if (label.getBottom() <= top || label.getY() >= end)
    {
        g.drawDashedLine ({ airNode.x, top, airNode.x, end }, nodeLineDashes, 2, 1.0f);
    }
    else
    {
        if (label.getY() > top)
            g.drawDashedLine ({ airNode.x, top, airNode.x, label.getY() }, nodeLineDashes, 2, 1.0f);
        if (label.getBottom() < end)
            g.drawDashedLine ({ airNode.x, label.getBottom(), airNode.x, end }, nodeLineDashes, 2, 1.0f);
    }
    paintNode (g, airNode, colour, a, lockAir, airBandNode);

    g.setFont (morva::look::sansFont (8.5f, true));
    g.setColour (colour.withMultipliedAlpha (a));
    g.drawText (hiCut ? "HI CUT" : "AIR", label, juce::Justification::centred, false);
}

void SpectrumDisplay::paintPeakNode (juce::Graphics& g, juce::Colour listenColour)
{
    const auto colour = curve.bandListenOn ? listenColour : ThemePalette::spectrumNode;
    // Dimmed when the EQ is off or the peak is muted.
    const float a = (! curve.eqOn || curve.gpMuted) ? 0.3f : 0.95f;
    paintNode (g, gpNode, colour, a, lockGp, peakNode);

    if (curve.bandListenOn)
    {
        // SOLO sits above the node unless that would cross the plot top, in which case it goes
        // below.
        const float y = gpNode.y - 20.0f < plotArea.getY() ? gpNode.y + 10.0f : gpNode.y - 20.0f;
        g.setFont (morva::look::sansFont (8.5f, true));
        g.setColour (listenColour);
        g.drawText ("SOLO", juce::Rectangle<float> (gpNode.x - 18.0f, y, 36.0f, 10.0f), juce::Justification::centred, false);
    }
}
