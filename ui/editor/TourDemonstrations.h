#pragma once

#include "LimiterRow.h"
#include "TutTarget.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class CompressorRow;
class EditorClock;
class EditorParameters;
class StereoRow;
class ToneRow;
class TrimRow;
class TutorialHost;

/** What the editor acts out by itself while a step of the tour explains a unit. */
enum class TutorialDemo
{
    none,
    autoTrimLamp,  ///< the AUTO TRIM lamp blinks, from 1.65 s
    eq,            ///< the low cut sweeps, then the air band swings
    multiband,     ///< the threshold bars and band splits wobble on screen
    stereo,        ///< the voicings one after another, from 2 s
    limiter,       ///< the limiter's gain rises and falls; its meters pulse
    autoPilotLamp, ///< the limiter's AUTO GAIN lamp blinks
    autoDuzurLamp, ///< the AUTO DUZUR! lamp blinks, the DUZUR! display following it
};

/** The demonstration a tour target starts once its title card is over. */
TutorialDemo demoForTarget (morva::TutTarget);

/** The demonstrations of the tour: lamps that blink, the tone stage's sweep, the compressor's
    wobble, the voicings one after another, the limiter's gain and meters; the tour's finger
    points at what moves. Every parameter a demonstration moves is written as a complete gesture,
    so a host recording automation sees an edit like any other; the tour's snapshot puts every
    parameter back when the tour ends. */
class TourDemonstrations
{
public:
    TourDemonstrations (const EditorClock&, EditorParameters&, const TutorialHost&, TrimRow&, ToneRow&, CompressorRow&, StereoRow&,
                        LimiterRow&, juce::Component& flameOverlay);

    /** A step's card starts (the depth goes to the bottom of its range on the first step's card,
        and nothing runs) or ends (the step's demonstration starts). */
    void handleTarget (morva::TutTarget, bool cardStarting);
    /** Stops the running demonstration, putting back the voicing the voicing demo replaced. */
    void end();

    TutorialDemo getDemo() const noexcept { return demo; }
    juce::uint32 getStartMs() const noexcept { return startMs; }
    /** The tour blinks the AUTO DUZUR! lamp itself. */
    bool blinksDuzurLamp() const noexcept { return demo == TutorialDemo::autoDuzurLamp; }

    /** The refresh tick's steps, in its order: a tour that closed ends its demonstration; lamp
        blinks; moves of the tone stage and limiter gain; meter values for the limiter; the
        displays' demonstrations. */
    void endIfTourGone();
    void tickLamps();
    void tickMoves();
    std::optional<LimiterRow::MeterValues> getMeterValues() const;
    void tickDisplays();

private:
    enum class Aim
    {
        nothing,
        frequencyKnob,
        airGainKnob,
        gainKnob
    };

    TutorialDemo running() const;
    void aimFinger (Aim, juce::Component& control, bool press, bool bob);
    void tickToneSweep (juce::uint32 t);
    void restoreVoicing();

    const EditorClock& clock;
    EditorParameters& parameters;
    const TutorialHost& tutorial;
    TrimRow& trim;
    ToneRow& tone;
    CompressorRow& compressor;
    StereoRow& stereo;
    LimiterRow& limiter;
    juce::Component& flameOverlay;

    TutorialDemo demo = TutorialDemo::none;
    juce::uint32 startMs = 0;
    bool lampOn = false;
    juce::uint32 lampChangedMs = 0;
    Aim aimed = Aim::nothing;
    float savedFocus = 0.0f, savedWidth = 0.0f;
    int savedMode = 0;
    double savedDial = 0.0;
    bool stereoSaved = false;
    int voicingShown = -1;
};
