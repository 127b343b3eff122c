// The tutorial's demonstrations: what the editor moves by itself while a unit is explained.

#include "TourDemonstrations.h"

#include "CompressorRow.h"
#include "EditorClock.h"
#include "EditorParameters.h"
#include "MORVAProcessor.h"
#include "StereoRow.h"
#include "ToneRow.h"
#include "TrimRow.h"
#include "TutorialHost.h"
#include "TutorialOverlay.h"

using morva::TutTarget;

namespace
{
/** The voicings the voicing demo steps through: MASTER, VOX, LESS VOX, STRINGS, LEAD1, LEAD2,
    MONO, THRU. */
constexpr int demoVoicings[] { 1, 3, 4, 5, 6, 7, 2, 0 };

constexpr juce::uint32 trimLampWaitMs = 1650;
} // namespace

// The final return covers a value outside the listed enumerators.
TutorialDemo demoForTarget (TutTarget target)
{
    switch (target)
    {
        case TutTarget::trim:      return TutorialDemo::autoTrimLamp;
        case TutTarget::eq:        return TutorialDemo::eq;
        case TutTarget::multiband: return TutorialDemo::multiband;
        case TutTarget::stereo:    return TutorialDemo::stereo;
        case TutTarget::limiter:   return TutorialDemo::limiter;
        case TutTarget::autoPilot: return TutorialDemo::autoPilotLamp;
        case TutTarget::autoDuzur: return TutorialDemo::autoDuzurLamp;
        case TutTarget::none:
        case TutTarget::duzur:
        case TutTarget::power:
        case TutTarget::undoRedo:
        case TutTarget::fireWatch:
        case TutTarget::autoTrim:  return TutorialDemo::none;
    }
    return TutorialDemo::none;
}

TourDemonstrations::TourDemonstrations (const EditorClock& c, EditorParameters& p, const TutorialHost& host, TrimRow& t, ToneRow& tn,
                                        CompressorRow& comp, StereoRow& st, LimiterRow& lim, juce::Component& flames)
    : clock (c),
      parameters (p),
      tutorial (host),
      trim (t),
      tone (tn),
      compressor (comp),
      stereo (st),
      limiter (lim),
      flameOverlay (flames)
{
}

void TourDemonstrations::handleTarget (TutTarget target, bool cardStarting)
{
    // Only the trim step's card start moves the depth, and only if the tree has that parameter.
    if (cardStarting && target == TutTarget::trim)
    {
        // The first step undoes the mission's fader move.
        if (auto* depth = parameters.find ("depth"))
            parameters.write ("depth", depth->getNormalisableRange().start);
    }

    // Nothing runs during a card. A request for the demo already running returns early, so its
    // start time is not reset.
    const auto requested = cardStarting ? TutorialDemo::none : demoForTarget (target);
    if (requested == demo)
        return;

    // Undoes the stereo demo's voicing before any switch. The voicing is then saved afresh if the
    // stereo demo is starting.
    restoreVoicing();
    if (requested == TutorialDemo::stereo)
    {
        savedFocus = parameters.raw ("st_focus");
        savedWidth = parameters.raw ("st_width");
        savedMode = juce::roundToInt (parameters.raw ("st_mode"));
        savedDial = stereo.getDial().getValue();
        stereoSaved = true;
        // Set to -1 so that the first step after 2 s applies index 0.
        voicingShown = -1;
    }

    demo = requested;
    // All timing and the lamp phase restart from here, and the finger is free to be aimed again.
    startMs = clock.wallMs();
    lampOn = false;
    lampChangedMs = startMs;
    aimed = Aim::nothing;
}

void TourDemonstrations::restoreVoicing()
{
    if (demo == TutorialDemo::stereo && stereoSaved)
    {
        stereo.applyStereoSettings (savedFocus, savedWidth, savedMode);
        // Settings that are no voicing leave the dial where it stands: it goes back to where
        // the user had it, not to the demonstration's last voicing.
        stereo.getDial().setValue (savedDial, juce::dontSendNotification);
        stereoSaved = false;
    }
}

void TourDemonstrations::end()
{
    restoreVoicing();
    demo = TutorialDemo::none;
    aimed = Aim::nothing;
}

void TourDemonstrations::endIfTourGone()
{
    // Stops a demo left behind by a tour that closed, restoring the voicing.
    if (! tutorial.isRunning() && demo != TutorialDemo::none)
        end();
}

TutorialDemo TourDemonstrations::running() const
{
    // Reports none whenever the tour is not running, even if demo still holds a value.
    return tutorial.isRunning() ? demo : TutorialDemo::none;
}

void TourDemonstrations::aimFinger (Aim aim, juce::Component& control, bool press, bool bob)
{
    // The aim is recorded even without an overlay, so callers do not re-aim on every tick.
    aimed = aim;
    if (auto* overlay = tutorial.getOverlay())
        overlay->showFinger (control.getBounds(), press, bob);
}

//==============================================================================
void TourDemonstrations::tickLamps()
{
    const auto mode = running();
    if (mode != TutorialDemo::autoTrimLamp && mode != TutorialDemo::autoPilotLamp && mode != TutorialDemo::autoDuzurLamp)
        return;

    const auto now = clock.wallMs();
    const juce::uint32 t = now - startMs;
    AutoLamp& lamp = mode == TutorialDemo::autoPilotLamp ? limiter.getLamp()
                   : mode == TutorialDemo::autoTrimLamp  ? trim.getLamp()
                                                         : compressor.getLamp();
    // The trim lamp starts its cycle 1650 ms late. At t = 3650, the phase is 2000 and the lamp is
    // dark.
    if (mode == TutorialDemo::autoTrimLamp && t < trimLampWaitMs)
        return;
    // Two seconds lit, two seconds dark.
    const juce::uint32 phase = mode == TutorialDemo::autoTrimLamp ? t - trimLampWaitMs : t;
    const bool on = phase % 4000 < 2000;

    if (on != lampOn)
    {
        lampOn = on;
        lampChangedMs = now;
        // The finger presses the lamp at each change (not the trim lamp's).
        if (mode != TutorialDemo::autoTrimLamp)
            aimFinger (Aim::nothing, lamp, true, false);
    }

    // f ramps from 0 to 1 over the 180 ms after each change. The glow pulses between 0.44 and 1.0
    // and fades in or out with f, so a lamp just turned off stays lit until the glow falls to
    // 0.01.
    const float f = juce::jlimit (0.0f, 1.0f, (float) (now - lampChangedMs) / 180.0f);
    const float pulse = 0.72f + 0.28f * std::sin ((float) now * 0.007f);
    const float glow = on ? pulse * f : pulse * (1.0f - f);
    const bool lit = on || glow > 0.01f;

    // The lamp and the flame overlay are repainted only when the state moves by more than 0.01.
    if (lit != lamp.active || std::abs (lamp.level - glow) > 0.01f)
    {
        lamp.active = lit;
        lamp.level = glow;
        lamp.repaint();
        flameOverlay.repaint();
    }
}

void TourDemonstrations::tickMoves()
{
    const auto mode = running();
    const juce::uint32 t = clock.wallMs() - startMs;

    if (mode == TutorialDemo::eq)
    {
        tickToneSweep (t);
    }
    else if (mode == TutorialDemo::limiter)
    {
        // 0 dB up to 3 dB and back every 6 s.
        const float c = std::cos ((float) (t % 6000) / 6000.0f * juce::MathConstants<float>::twoPi);
        // At t = 0, c is 1 and the gain is 0 dB. At t = 3000, c is -1 and the gain is 3 dB.
        parameters.write ("lim_gain", (0.5f - 0.5f * c) * 3.0f);
        // The finger is aimed once, not on every tick.
        if (aimed != Aim::gainKnob)
            aimFinger (Aim::gainKnob, limiter.getGainKnob(), true, true);
    }
}

void TourDemonstrations::tickToneSweep (juce::uint32 t)
{
    // The low cut sweeps up to 250 Hz and back for 5 s, then the air band swings for 3 s.
    const float p = (float) (t % 8000) / 1000.0f;
    // p counts seconds in an 8 s cycle. For p below 5, x rises from 0 to 2.5 and falls back, so
    // eq_freq runs from 20 Hz to 250 Hz and back. At p = 1.25, eq_freq is about 70.7 Hz.
    if (p < 5.0f)
    {
        const float x = p < 2.5f ? p : 5.0f - p;
        parameters.write ("eq_freq", 20.0f * std::pow (12.5f, x / 2.5f));
        if (aimed != Aim::frequencyKnob)
            aimFinger (Aim::frequencyKnob, tone.getFrequencyKnob(), true, true);
        return;
    }

    // On the first air tick of each cycle, the slope and the 2000 Hz frequency are set once.
    if (aimed != Aim::airGainKnob)
    {
        aimFinger (Aim::airGainKnob, tone.getAirGainKnob(), true, true);
        parameters.write ("eq_air_slope", 0.0f);
        parameters.write ("eq_air_freq", 2000.0f);
    }
    // At p = 5.75 the sine is 1, giving 4 dB. The gain swings between ±4 dB within the 3 s.
    parameters.write ("eq_air_gain", 4.0f * std::sin ((p - 5.0f) / 3.0f * juce::MathConstants<float>::twoPi));
}

std::optional<LimiterRow::MeterValues> TourDemonstrations::getMeterValues() const
{
    if (running() != TutorialDemo::limiter)
        return std::nullopt;

    // Four beats in 2 s, the gain reduction alternating between -7 and -3.5 dB.
    const juce::uint32 t = clock.wallMs() - startMs;
    // q counts 500 ms beats from 0 to 4. e decays from 1 at each beat start to about 0.011.
    const float q = (float) (t % 2000) / 500.0f;
    const int k = (int) q;
    const float e = std::exp (-(q - (float) k) * 4.5f);
    const float base = (k % 2) != 0 ? 3.5f : 7.0f;
    // At a beat start e is 1, giving -6, then -7 or -3.5, then -1.
    return LimiterRow::MeterValues { e * 12.0f - 18.0f, -base * e, e * 8.0f - 9.0f };
}

void TourDemonstrations::tickDisplays()
{
    const auto mode = running();
    const juce::uint32 t = clock.wallMs() - startMs;

    // The compressor demo: the thresholds and the splits wobble on screen; the parameters stay.
    const bool wobble = mode == TutorialDemo::multiband;
    // This runs outside the multiband demo too, so the offsets return to 0 and the scales to 1
    // once it stops. h advances 2.2 radians a second.
    const float h = (float) t * 0.001f * 2.2f;
    for (int m = 0; m < 3; ++m)
    {
        auto& bar = compressor.getThresholdBar (m);
        // The bars are 2.1 radians apart in phase and move by up to ±2.8.
        const float offset = wobble ? 2.8f * std::sin (2.1f * (float) m + h) : 0.0f;
        if (std::abs (offset - bar.demoOffset) > 0.01f)
        {
            bar.demoOffset = offset;
            bar.repaint();
        }
    }
    auto& strip = compressor.getBandStrip();
    // The low split scales between 2^-0.2 and 2^0.2, about 0.87 to 1.15. The high split swings
    // less.
    const float lowScale = wobble ? std::pow (2.0f, 0.2f * std::sin (h + 0.7f)) : 1.0f;
    const float highScale = wobble ? std::pow (2.0f, 0.16f * std::sin (h + 2.8f)) : 1.0f;
    if (std::abs (lowScale - strip.lowSplitScale) > 0.002f || std::abs (highScale - strip.highSplitScale) > 0.002f)
    {
        strip.lowSplitScale = lowScale;
        strip.highSplitScale = highScale;
        strip.repaint();
    }

    // The voicing demo: the voicings one after another, as ordinary choices.
    if (mode == TutorialDemo::stereo && t > 2000)
    {
        // Steps every 550 ms after the first 2 s. At t = 3100, the index is 2 and voicing 4 is
        // applied.
        const int index = (int) (((t - 2000) / 550) % 8);
        if (index != voicingShown)
        {
            voicingShown = index;
            stereo.applyStereoMode (demoVoicings[index]);
        }
    }
}
