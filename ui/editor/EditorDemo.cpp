// The tutorial's demonstrations: what the editor moves by itself while a unit is explained. Every
// parameter a demonstration moves is written as a complete gesture, like any other write of the
// editor's own, and the tour's snapshot puts it back when the tour ends.

#include "MORVAEditor.h"

#include "EditorOverlays.h"
#include "MORVAProcessor.h"
#include "TutorialOverlay.h"

namespace
{
/** Demo mode of each tour target; every other target runs none. */
int demoModeOfTarget (int target)
{
    // Targets without a case return 0, which every tick method below treats as no demonstration.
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

/** The voicings demo 6 steps through: MASTER, VOX, LESS VOX, STRINGS, LEAD1, LEAD2, MONO, THRU. */
constexpr int demoVoicings[] { 1, 3, 4, 5, 6, 7, 2, 0 };

/** The gain-reduction segments demo 4 points at in turn. */
constexpr int demoSegments[] { 1, 2, 3, 0 };

// Design-space rectangle of the gain-reduction meter and its caption; tickDemoDisplays places it
// in the rack and grows it by 6 px to repaint the segment highlight.
const juce::Rectangle<int> grMeterWithCaption { 106, 744, 539, 20 };
} // namespace

// Leaving a target always ends the demo (mode 0), and entering one picks that target's mode. The
// early return when the mode is unchanged keeps the running demo's start time.
void MORVAEditor::handleTutorialTarget (int target, bool leaving)
{
    int mode = 0;
    if (leaving)
    {
        // Leaving target 1 sets depth back to 0 before the mode check, so it happens even when no
        // demo was running.
        if (target == 1)
            writeParameter ("depth", 0.0f);
    }
    else
    {
        mode = demoModeOfTarget (target);
    }

    if (mode == tutorialDemoMode)
        return;

    // Leaving demo 6 puts back the focus, width and mode saved when it started, and clearing the
    // flag prevents a second restore.
    if (tutorialDemoMode == 6 && demoStereoSaved)
    {
        applyStereoSettings (demoSavedFocus, demoSavedWidth, demoSavedMode);
        demoStereoSaved = false;
    }
    // Entering demo 6 records the current stereo parameters. A demoStereoIndex of -1 makes the
    // first step in tickDemoDisplays apply a voicing, whatever index it computes.
    if (mode == 6)
    {
        auto raw = [this] (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); };
        demoSavedFocus = raw ("st_focus");
        demoSavedWidth = raw ("st_width");
        demoSavedMode = juce::roundToInt (raw ("st_mode"));
        demoStereoSaved = true;
        demoStereoIndex = -1;
    }

    // Every timeline below measures from tutorialDemoStartMs, so each new mode starts at t = 0.
    demoSegment = -1;
    tutorialDemoMode = mode;
    tutorialDemoStartMs = clock.wallMs();
}

// Ends the running demo outright, with the same stereo restore that a mode change does.
void MORVAEditor::endTutorialDemo()
{
    if (tutorialDemoMode == 6 && demoStereoSaved)
    {
        applyStereoSettings (demoSavedFocus, demoSavedWidth, demoSavedMode);
        demoStereoSaved = false;
    }
    demoSegment = -1;
    tutorialDemoMode = 0;
}

void MORVAEditor::endTutorialDemoIfGone()
{
    // Demos only run while the tutorial overlay exists. Once the overlay is gone, this ends the
    // demo and restores demo 6's snapshot.
    if (tutorialOverlay == nullptr && tutorialDemoMode != 0)
        endTutorialDemo();
}

//==============================================================================
void MORVAEditor::tickDemoLamps()
{
    // Drives the blinking lamps of demos 1, 3 and 7. Each runs a 4 s cycle and is lit for the
    // first 2 s of it.
    const int mode = tutorialDemoMode;
    if (tutorialOverlay == nullptr || (mode != 1 && mode != 3 && mode != 7))
        return;

    const auto now = clock.wallMs();
    const juce::uint32 t = now - tutorialDemoStartMs;
    AutoLamp& lamp = mode == 1 ? autoGainLamp : (mode == 3 ? autoTrimLamp : autoDuzurLamp);

    bool on;
    if (mode == 3)
    {
        // Demo 3 waits 1650 ms before its first blink, then runs the same cycle shifted by that
        // delay. For example, t = 3700 gives 2050 % 4000, which is not below 2000, so the lamp is
        // off.
        if (t < 1650)
            return;
        on = (t - 1650) % 4000 < 2000;
    }
    else
    {
        on = t % 4000 < 2000;
    }

    // Each on/off edge restarts the 180 ms fade. For demos 1 and 7 it also points the overlay's
    // pointer at the lamp, steady rather than bobbing.
    if (on != demoLampOn)
    {
        demoLampOn = on;
        demoLampMs = now;
        if (mode != 3)
        {
            tutorialOverlay->pointerTarget = lamp.getBounds();
            tutorialOverlay->pointerArrival = 1.0f;
            tutorialOverlay->pointerBobbing = false;
            tutorialOverlay->repaint();
        }
    }

    // f runs from 0 to 1 over 180 ms after the last edge, and the pulse swings between 0.44 and
    // 1.0. Glow therefore fades in to the pulse when on and out from it when off. The lamp stays
    // lit until glow drops to 0.01.
    const float f = juce::jlimit (0.0f, 1.0f, (float) (now - demoLampMs) / 180.0f);
    const float pulse = 0.72f + 0.28f * std::sin ((float) now * 0.007f);
    const float glow = on ? pulse * f : pulse * (1.0f - f);
    const bool lit = on || glow > 0.01f;

    // Repaints only when lit changes or the level moves by more than 0.01. The flame overlay is
    // repainted too, because it draws the lamp glow from lamp.level.
    if (lit != lamp.active || std::abs (lamp.level - glow) > 0.01f)
    {
        lamp.active = lit;
        lamp.level = glow;
        lamp.repaint();
        if (flameOverlay != nullptr)
            flameOverlay->repaint();
    }
}

void MORVAEditor::tickDemoMoves()
{
    const bool running = tutorialOverlay != nullptr;
    const juce::uint32 t = clock.wallMs() - tutorialDemoStartMs;

    // Points the overlay at a control with bobbing on; demoPointerStage limits each aim to one
    // call per stage of demo 9.
    auto aimAt = [this] (juce::Component& control)
    {
        tutorialOverlay->pointerTarget = control.getBounds();
        tutorialOverlay->pointerArrival = 1.0f;
        tutorialOverlay->pointerBobbing = true;
        tutorialOverlay->repaint();
    };

    if (running && tutorialDemoMode == 9)
    {
        // Demo 9 runs an 8 s cycle. For the first 5 s, eq_freq follows a triangle x going 0, 2.5,
        // 0, mapped exponentially from 20 at x = 0 to 20 * 12.5 = 250 at x = 2.5. For the last 3
        // s, the air gain makes one full sine of ±4.
        const float p = (float) (t % 8000) / 1000.0f;
        if (p < 5.0f)
        {
            const float x = p < 2.5f ? p : 5.0f - p;
            writeParameter ("eq_freq", 20.0f * std::pow (12.5f, x / 2.5f));
            if (demoPointerStage != 1)
            {
                demoPointerStage = 1;
                aimAt (eqFreqKnob);
            }
        }
        else
        {
            // On entering the air stage, the slope and frequency are written once, so afterwards
            // only the gain moves while the pointer rests on the air gain knob.
            if (demoPointerStage != 2)
            {
                demoPointerStage = 2;
                aimAt (airGainKnob);
                writeParameter ("eq_air_slope", 0.0f);
                writeParameter ("eq_air_freq", 2000.0f);
            }
            writeParameter ("eq_air_gain", 4.0f * std::sin ((p - 5.0f) / 3.0f * juce::MathConstants<float>::twoPi));
        }
        // Returning here keeps demoPointerStage, which the line below resets for every other mode.
        return;
    }

    demoPointerStage = 0;

    if (running && tutorialDemoMode == 10)
    {
        // Demo 10 moves lim_gain as 3 * (1 - cos) / 2 over 6 s: 0 at the start, 3 at 3 s and back
        // to 0 at 6 s.
        const float c = std::cos ((float) (t % 6000) / 1000.0f / 6.0f * juce::MathConstants<float>::twoPi);
        writeParameter ("lim_gain", (0.5f - 0.5f * c) * 3.0f);
        if (demoPointerStage != 3)
        {
            demoPointerStage = 3;
            aimAt (limGainKnob);
        }
    }
}

bool MORVAEditor::applyDemoMeters()
{
    // Overrides the output meters during demos 4 and 10 and returns true; a false result leaves
    // the real readings in place.
    if (tutorialOverlay == nullptr || (tutorialDemoMode != 4 && tutorialDemoMode != 10))
        return false;

    const juce::uint32 t = clock.wallMs() - tutorialDemoStartMs;
    // q counts 500 ms steps over 2 s. Each step restarts the exp(-4.5 * fraction) decay, and base
    // alternates between 7 for even k and 3.5 for odd k. At a step's start e = 1, giving
    // outMeter[1] of -7 or -3.5, outMeter[0] of -6 and demoMeterDb of -1. At mid-step e is about
    // 0.105.
    const float q = (float) (t % 2000) / 500.0f;
    const int k = (int) q;
    const float e = std::exp (-(q - (float) k) * 4.5f);
    const float base = (k % 2) != 0 ? 3.5f : 7.0f;

    outMeter[1] = -base * e;
    outMeter[0] = e * 12.0f - 18.0f;
    demoMeterDb = e * 8.0f - 9.0f;
    outMeter[2] = demoMeterDb;
    return true;
}

void MORVAEditor::tickDemoDisplays()
{
    const bool running = tutorialOverlay != nullptr;
    // mode is 0 when the overlay is gone, so each effect below falls back to its resting value in
    // the same pass.
    const int mode = running ? tutorialDemoMode : 0;
    const juce::uint32 t = clock.wallMs() - tutorialDemoStartMs;

    // Demo 4: one gain-reduction segment after another.
    const auto grArea = placeInRack (grMeterWithCaption).expanded (6);
    if (mode == 4)
    {
        // Before 1650 ms no segment shows. After that, each segment lasts 650 ms in the order 1,
        // 2, 3, 0; for example, t = 2300 gives index 1, which is segment 2.
        const int segment = t < 1650 ? -1 : demoSegments[((t - 1650) / 650) % 4];
        if (segment != demoSegment)
        {
            demoSegment = segment;
            repaint (grArea);
        }
    }
    else if (demoSegment >= 0)
    {
        demoSegment = -1;
        repaint (grArea);
    }

    // Demo 5: the thresholds and the splits wobble on screen; the parameters stay.
    const float h = (float) t * 0.001f * 2.2f;
    ThresholdBar* bars[] { &threshBarLow, &threshBarMid, &threshBarHigh };
    for (int m = 0; m < 3; ++m)
    {
        // Offsets swing ±2.8 at about 0.35 Hz (h grows by 2.2 per second), with each bar's phase
        // 2.1 apart. Outside demo 5 they return to 0.
        const float offset = mode == 5 ? 2.8f * std::sin (2.1f * (float) m + h) : 0.0f;
        if (std::abs (offset - bars[m]->demoOffset) > 0.01f)
        {
            bars[m]->demoOffset = offset;
            bars[m]->repaint();
        }
    }
    // The split scales stay within 2^±0.2 (about 0.87 to 1.15) and 2^±0.16. Only these display
    // fields change, never a parameter.
    const float lowScale = mode == 5 ? std::pow (2.0f, 0.2f * std::sin (h + 0.7f)) : 1.0f;
    const float highScale = mode == 5 ? std::pow (2.0f, 0.16f * std::sin (h + 2.8f)) : 1.0f;
    if (std::abs (lowScale - bandStrip.lowSplitScale) > 0.002f || std::abs (highScale - bandStrip.highSplitScale) > 0.002f)
    {
        bandStrip.lowSplitScale = lowScale;
        bandStrip.highSplitScale = highScale;
        bandStrip.repaint();
    }

    // Demo 6: the voicings one after another, as ordinary choices.
    if (mode == 6 && t > 2000)
    {
        // After 2 s the index steps every 550 ms through all eight entries of demoVoicings and
        // repeats. applyStereoMode is called only when the index changes.
        const int index = (int) (((t - 2000) / 550) % 8);
        if (index != demoStereoIndex)
        {
            demoStereoIndex = index;
            applyStereoMode (demoVoicings[index]);
        }
    }
}
