/*
 * On each tick, compares the processor's block counter with the last seen value. A change records
 * the time; once 300 ms pass without a change, rest values are written into the published meters
 * on every tick until blocks arrive again.
 */
#include "SilenceWatch.h"

#include "EditorClock.h"
#include "MORVAProcessor.h"

namespace
{
constexpr juce::uint32 stalledAudioMs = 300;
} // namespace

SilenceWatch::SilenceWatch (MORVAProcessor& p, const EditorClock& c) : published (p.published), clock (c) {}

void SilenceWatch::tick()
{
    const auto now = clock.wallMs();
    if (const int blocks = published.blockCounter.load(); blocks != blocksSeen)
    {
        blocksSeen = blocks;
        blocksChangedMs = now;
        return;
    }
    // blocksChangedMs is 0 until a first change has been seen, so nothing is reset before audio
    // has run.
    if (blocksChangedMs == 0 || now - blocksChangedMs <= stalledAudioMs)
        return;

    published.preLimiterPeakDb.store (-60.0f);
    published.limiterGainDb.store (0.0f);
    published.outputPeakDb.store (-60.0f);
    published.inputPeakDb.store (-60.0f);
    for (auto& a : published.bandActivity)
        a.store (0.0f);
    published.limiterOvershoot.store (0.0f);
    published.limiterMaxReductionDb.store (0.0f);
    for (auto& f : published.stereoFieldFastDb)
        f.store (-120.0f);
}
