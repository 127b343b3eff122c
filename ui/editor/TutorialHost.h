#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <utility>
#include <vector>

class MORVAEditor;
class MORVAProcessor;

namespace morva
{
class TutorialOverlay;
}

/** The guided tour over the editor: it starts by itself on first use (until tutorial_done.txt
    exists), from the title logo with Alt held and from the credits page. It takes a snapshot of
    every parameter and switches every unit on; when it finishes, or the editor closes while it
    runs, every parameter goes back to the snapshot. Its steps pick the editor's demonstrations. */
class TutorialHost
{
public:
    TutorialHost (MORVAEditor& editor, MORVAProcessor&);
    ~TutorialHost();

    bool isRunning() const noexcept { return overlay != nullptr; }
    morva::TutorialOverlay* getOverlay() const noexcept { return overlay.get(); }

    /** Starts the tour, unless it runs: closes the credits, shows every row. */
    void start();
    /** Starts the tour once the message loop runs, unless it has been seen. */
    void startOnFirstUse();
    /** Puts back every parameter the tour changed, and the stereo memory page. */
    void restoreSnapshot();
    /** The overlay covers the rack, in front. */
    void placeOverlay();

private:
    void finish();

    MORVAEditor& editor;
    MORVAProcessor& processor;
    std::unique_ptr<morva::TutorialOverlay> overlay;
    std::vector<std::pair<juce::AudioProcessorParameter*, float>> snapshot;
    bool snapshotMemoryPage = false;
};
