#pragma once

#include <juce_core/juce_core.h>

class EditorClock;
class MORVAProcessor;

namespace morva
{
struct PublishedValues;
}

/** Notices a host that has stopped sending audio blocks: 300 ms after the last one it puts the
    processor's meters to rest, and keeps them there on every tick, so that the editor's meters
    fall instead of freezing on the last values. */
class SilenceWatch
{
public:
    SilenceWatch (MORVAProcessor&, const EditorClock&);

    /** One refresh tick. */
    void tick();

private:
    morva::PublishedValues& published;
    const EditorClock& clock;
    int blocksSeen = 0;
    juce::uint32 blocksChangedMs = 0;
};
