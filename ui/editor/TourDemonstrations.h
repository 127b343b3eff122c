#pragma once

#include "LimiterRow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class CompressorRow;
class EditorClock;
class EditorParameters;
class RowFolding;
class StereoRow;
class ToneRow;
class TrimRow;
class TutorialHost;

/** What the editor moves by itself while a step of the tour explains a unit: lamps that blink,
    the tone stage's sweep, the compressor's wobble, the voicings one after another, the limiter's
    gain and meters; the tour's pointer follows what moves. Every parameter a demonstration moves
    is written as a complete gesture, and the tour's snapshot puts it back when the tour ends. */
class TourDemonstrations
{
public:
    TourDemonstrations (juce::Component& editor, const EditorClock&, EditorParameters&, const RowFolding&, const TutorialHost&,
                        TrimRow&, ToneRow&, CompressorRow&, StereoRow&, LimiterRow&, juce::Component& flameOverlay);

    /** The tour entered (leaving false) or left a step: picks the demonstration that runs. */
    void handleTarget (int target, bool leaving);
    /** Stops the running demonstration, putting back the voicing that the voicing demo replaced. */
    void end();

    /** The demonstration running (0 none) and when it began, on the clock's millisecond counter. */
    int getMode() const noexcept { return mode; }
    juce::uint32 getStartMs() const noexcept { return startMs; }
    /** The gain-reduction segment the meter demonstration points at, -1 none. */
    int getSegment() const noexcept { return segment; }
    /** The tour blinks the AUTO DUZUR! lamp itself. */
    bool blinksDuzurLamp() const noexcept { return mode == 7; }

    /** The refresh tick's steps, in its order: a tour that closed ends its demonstration; lamp
        blinks; moves of the tone stage and limiter gain; meter values for the limiter; the
        displays' demonstrations. */
    void endIfTourGone();
    void tickLamps();
    void tickMoves();
    std::optional<LimiterRow::MeterValues> getMeterValues() const;
    void tickDisplays();

private:
    void aimPointerAt (juce::Component& control);
    void tickToneSweep (juce::uint32 t);

    juce::Component& editor;
    const EditorClock& clock;
    EditorParameters& parameters;
    const RowFolding& folding;
    const TutorialHost& tutorial;
    TrimRow& trim;
    ToneRow& tone;
    CompressorRow& compressor;
    StereoRow& stereo;
    LimiterRow& limiter;
    juce::Component& flameOverlay;

    int mode = 0;
    juce::uint32 startMs = 0;
    int segment = -1;
    bool lampOn = false;
    juce::uint32 lampChangedMs = 0;
    int pointerStage = 0;
    float savedFocus = 0.0f, savedWidth = 0.0f;
    int savedMode = 0;
    bool stereoSaved = false;
    int voicingShown = -1;
};
