// Linked into every test program over the plug-in's code: the processor takes a gap of more
// than a quarter second of real time between two blocks as a pause of live play and starts
// every unit again from silence (the compare released, the meters reset). A test hands its
// blocks over in turn with renders and checks in between, which a loaded machine can stretch
// past that, so here the blocks follow one another with no time between them. The pause itself
// is tested on the rack, whose tests give each block its time.

#include "engine/MORVAProcessor.h"

namespace
{
struct HeldBlockClock
{
    HeldBlockClock() { MORVAProcessor::useMillisecondCounter ([]() noexcept -> juce::uint32 { return 1000; }); }
    ~HeldBlockClock() { MORVAProcessor::useMillisecondCounter (nullptr); }
};

HeldBlockClock heldBlocks;
} // namespace
