#pragma once

#include "TutTarget.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <utility>
#include <vector>

class EditorClock;
class MORVAEditor;
class MORVAProcessor;

namespace morva
{
class TutorialOverlay;
}

/** The editor's side of the guided tour. It starts by itself on first use (until
    tutorial_done.txt exists), from the title logo with Alt held and from the credits page. It
    remembers every parameter and the stereo memory page, switches every unit on and lays the
    tour over the rack, answering its questions: where each target is, where the sparks glow, how
    far the DUZUR! fader stands. When the tour ends it writes tutorial_done.txt and, once the
    tour's own handler has returned, puts every parameter back and lets the overlay go; closing
    the editor during the tour puts them back too. */
class TutorialHost
{
public:
    TutorialHost (MORVAEditor& editor, MORVAProcessor&, const EditorClock&);
    ~TutorialHost();

    bool isRunning() const noexcept { return overlay != nullptr; }
    morva::TutorialOverlay* getOverlay() const noexcept { return overlay.get(); }

    /** Starts the tour, unless it runs: closes the credits, shows every row first either way. */
    void start();
    /** Starts the tour once the message loop runs, unless it has been seen. */
    void startOnFirstUse();
    /** Puts back every parameter the tour changed, and the stereo memory page. */
    void restoreSnapshot();
    /** The overlay covers the rack, in front. */
    void placeOverlay();

    /** The rectangle of a target in the editor's design coordinates (the rows are unfolded
        while the tour runs). */
    juce::Rectangle<int> getTargetBounds (morva::TutTarget) const;
    /** Where FIRE WATCH's sparks glow: by the three band gain knobs, then beside the DUZUR!
        label (the one with the halo). */
    std::vector<juce::Rectangle<int>> getSparkSpots() const;
    /** Where the DUZUR! fader stands within its range, 0..1. */
    float getMissionProgress() const;

    /** The file whose presence means the tour has been seen. */
    static juce::File doneFile();

private:
    void switchUnitsOn();
    void finish();

    MORVAEditor& editor;
    MORVAProcessor& processor;
    const EditorClock& clock;
    std::unique_ptr<morva::TutorialOverlay> overlay;
    std::vector<std::pair<juce::RangedAudioParameter*, float>> snapshot;
    bool snapshotMemoryPage = false;
    bool finishing = false;
};
