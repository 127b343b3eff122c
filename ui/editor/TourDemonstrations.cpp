// The tutorial's demonstrations: what the editor moves by itself while a unit is explained.

#include "TourDemonstrations.h"

#include "CompressorRow.h"
#include "EditorClock.h"
#include "EditorParameters.h"
#include "RowFolding.h"
#include "StereoRow.h"
#include "ToneRow.h"
#include "TrimRow.h"
#include "TutorialHost.h"
#include "TutorialOverlay.h"

namespace
{
/** Demo mode of each tour target; every other target runs none. */
int demoModeOfTarget (int target)
{
    switch (target)
    {
        case 1:  return 3;  // the trim lamp blinks
        case 2:  return 9;  // the tone stage sweeps
        case 3:  return 5;  // the compressor wobbles
        case 4:  return 6;  // the voicings step through
        case 5:  return 10; // the limiter gain rises and falls
        case 10: return 1;  // the limiter's AUTO lamp blinks
        case 11: return 2;
        case 13: return 4;  // the limiter meters pulse
        case 15: return 7;  // the AUTO DUZUR! lamp blinks
        case 17: return 8;
        default: return 0;
    }
}

/** The voicings the voicing demo steps through: MASTER, VOX, LESS VOX, STRINGS, LEAD1, LEAD2,
    MONO, THRU. */
constexpr int demoVoicings[] { 1, 3, 4, 5, 6, 7, 2, 0 };

/** The gain-reduction segments the meter demo points at in turn. */
constexpr int demoSegments[] { 1, 2, 3, 0 };

const juce::Rectangle<int> grMeterWithCaption { 106, 744, 539, 20 };
} // namespace

TourDemonstrations::TourDemonstrations (juce::Component& e, const EditorClock& c, EditorParameters& p, const RowFolding& f,
                                        const TutorialHost& host, TrimRow& t, ToneRow& tn, CompressorRow& comp, StereoRow& st,
                                        LimiterRow& lim, juce::Component& flames)
    : editor (e),
      clock (c),
      parameters (p),
      folding (f),
      tutorial (host),
      trim (t),
      tone (tn),
      compressor (comp),
      stereo (st),
      limiter (lim),
      flameOverlay (flames)
{
}

void TourDemonstrations::handleTarget (int target, bool leaving)
{
    int newMode = 0;
    if (leaving)
    {
        if (target == 1)
            parameters.write ("depth", 0.0f);
    }
    else
    {
        newMode = demoModeOfTarget (target);
    }

    if (newMode == mode)
        return;

    if (mode == 6 && stereoSaved)
    {
        stereo.applyStereoSettings (savedFocus, savedWidth, savedMode);
        stereoSaved = false;
    }
    if (newMode == 6)
    {
        savedFocus = parameters.raw ("st_focus");
        savedWidth = parameters.raw ("st_width");
        savedMode = juce::roundToInt (parameters.raw ("st_mode"));
        stereoSaved = true;
        voicingShown = -1;
    }

    segment = -1;
    mode = newMode;
    startMs = clock.wallMs();
}

void TourDemonstrations::end()
{
    if (mode == 6 && stereoSaved)
    {
        stereo.applyStereoSettings (savedFocus, savedWidth, savedMode);
        stereoSaved = false;
    }
    segment = -1;
    mode = 0;
}

void TourDemonstrations::endIfTourGone()
{
    if (! tutorial.isRunning() && mode != 0)
        end();
}

//==============================================================================
void TourDemonstrations::tickLamps()
{
    auto* overlay = tutorial.getOverlay();
    if (overlay == nullptr || (mode != 1 && mode != 3 && mode != 7))
        return;

    const auto now = clock.wallMs();
    const juce::uint32 t = now - startMs;
    AutoLamp& lamp = mode == 1 ? limiter.getLamp() : (mode == 3 ? trim.getLamp() : compressor.getLamp());

    bool on;
    if (mode == 3)
    {
        if (t < 1650)
            return;
        on = (t - 1650) % 4000 < 2000;
    }
    else
    {
        on = t % 4000 < 2000;
    }

    if (on != lampOn)
    {
        lampOn = on;
        lampChangedMs = now;
        if (mode != 3)
        {
            overlay->pointerTarget = lamp.getBounds();
            overlay->pointerArrival = 1.0f;
            overlay->pointerBobbing = false;
            overlay->repaint();
        }
    }

    const float f = juce::jlimit (0.0f, 1.0f, (float) (now - lampChangedMs) / 180.0f);
    const float pulse = 0.72f + 0.28f * std::sin ((float) now * 0.007f);
    const float glow = on ? pulse * f : pulse * (1.0f - f);
    const bool lit = on || glow > 0.01f;

    if (lit != lamp.active || std::abs (lamp.level - glow) > 0.01f)
    {
        lamp.active = lit;
        lamp.level = glow;
        lamp.repaint();
        flameOverlay.repaint();
    }
}

void TourDemonstrations::aimPointerAt (juce::Component& control)
{
    auto* overlay = tutorial.getOverlay();
    overlay->pointerTarget = control.getBounds();
    overlay->pointerArrival = 1.0f;
    overlay->pointerBobbing = true;
    overlay->repaint();
}

void TourDemonstrations::tickMoves()
{
    const bool running = tutorial.isRunning();
    const juce::uint32 t = clock.wallMs() - startMs;

    if (running && mode == 9)
    {
        tickToneSweep (t);
        return;
    }

    pointerStage = 0;

    if (running && mode == 10)
    {
        const float c = std::cos ((float) (t % 6000) / 1000.0f / 6.0f * juce::MathConstants<float>::twoPi);
        parameters.write ("lim_gain", (0.5f - 0.5f * c) * 3.0f);
        if (pointerStage != 3)
        {
            pointerStage = 3;
            aimPointerAt (limiter.getGainKnob());
        }
    }
}

void TourDemonstrations::tickToneSweep (juce::uint32 t)
{
    // The low cut sweeps up to 250 Hz and back for 5 s, then the air band swings for 3 s.
    const float p = (float) (t % 8000) / 1000.0f;
    if (p < 5.0f)
    {
        const float x = p < 2.5f ? p : 5.0f - p;
        parameters.write ("eq_freq", 20.0f * std::pow (12.5f, x / 2.5f));
        if (pointerStage != 1)
        {
            pointerStage = 1;
            aimPointerAt (tone.getFrequencyKnob());
        }
        return;
    }

    if (pointerStage != 2)
    {
        pointerStage = 2;
        aimPointerAt (tone.getAirGainKnob());
        parameters.write ("eq_air_slope", 0.0f);
        parameters.write ("eq_air_freq", 2000.0f);
    }
    parameters.write ("eq_air_gain", 4.0f * std::sin ((p - 5.0f) / 3.0f * juce::MathConstants<float>::twoPi));
}

std::optional<LimiterRow::MeterValues> TourDemonstrations::getMeterValues() const
{
    if (! tutorial.isRunning() || (mode != 4 && mode != 10))
        return std::nullopt;

    const juce::uint32 t = clock.wallMs() - startMs;
    const float q = (float) (t % 2000) / 500.0f;
    const int k = (int) q;
    const float e = std::exp (-(q - (float) k) * 4.5f);
    const float base = (k % 2) != 0 ? 3.5f : 7.0f;
    return LimiterRow::MeterValues { e * 12.0f - 18.0f, -base * e, e * 8.0f - 9.0f };
}

void TourDemonstrations::tickDisplays()
{
    const int running = tutorial.isRunning() ? mode : 0;
    const juce::uint32 t = clock.wallMs() - startMs;

    // The meter demo: one gain-reduction segment after another.
    const auto grArea = folding.placeInRack (grMeterWithCaption).expanded (6);
    if (running == 4)
    {
        const int newSegment = t < 1650 ? -1 : demoSegments[((t - 1650) / 650) % 4];
        if (newSegment != segment)
        {
            segment = newSegment;
            editor.repaint (grArea);
        }
    }
    else if (segment >= 0)
    {
        segment = -1;
        editor.repaint (grArea);
    }

    // The compressor demo: the thresholds and the splits wobble on screen; the parameters stay.
    const float h = (float) t * 0.001f * 2.2f;
    for (int m = 0; m < 3; ++m)
    {
        auto& bar = compressor.getThresholdBar (m);
        const float offset = running == 5 ? 2.8f * std::sin (2.1f * (float) m + h) : 0.0f;
        if (std::abs (offset - bar.demoOffset) > 0.01f)
        {
            bar.demoOffset = offset;
            bar.repaint();
        }
    }
    auto& strip = compressor.getBandStrip();
    const float lowScale = running == 5 ? std::pow (2.0f, 0.2f * std::sin (h + 0.7f)) : 1.0f;
    const float highScale = running == 5 ? std::pow (2.0f, 0.16f * std::sin (h + 2.8f)) : 1.0f;
    if (std::abs (lowScale - strip.lowSplitScale) > 0.002f || std::abs (highScale - strip.highSplitScale) > 0.002f)
    {
        strip.lowSplitScale = lowScale;
        strip.highSplitScale = highScale;
        strip.repaint();
    }

    // The voicing demo: the voicings one after another, as ordinary choices.
    if (running == 6 && t > 2000)
    {
        const int index = (int) (((t - 2000) / 550) % 8);
        if (index != voicingShown)
        {
            voicingShown = index;
            stereo.applyStereoMode (demoVoicings[index]);
        }
    }
}
