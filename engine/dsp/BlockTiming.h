#pragma once

#include <algorithm>
#include <cstdint>

namespace morva::dsp
{

/** When the last block was processed (or bypassed) and how long it plays, to tell a real pause
    in live playback from blocks that simply follow each other. */
class BlockTiming
{
public:
    static constexpr double pauseMs = 250.0;

    void reset() noexcept
    {
        lastBlockTimeMs = 0;
        lastBlockMs = 0.0;
    }

    /** True when no block was noted since the last reset. */
    bool isFirstBlock() const noexcept { return lastBlockTimeMs == 0; }

    /** Whether more than the pause passed between the last block and this one, beyond what the
        blocks themselves take to play: a host that plays blocks of a second must not look paused
        on each one. Only live playback pauses. */
    bool pausedBefore (std::uint32_t nowMs, int n, bool realtime, double sampleRate) const noexcept
    {
        if (! realtime || lastBlockTimeMs == 0)
            return false;
        const double blockMs = n * 1000.0 / std::max (sampleRate, 1.0);
        const auto sinceLastMs = (double) (std::uint32_t) (nowMs - lastBlockTimeMs);
        return sinceLastMs - std::max (blockMs, lastBlockMs) > pauseMs;
    }

    void note (std::uint32_t nowMs, int n, double sampleRate) noexcept
    {
        lastBlockTimeMs = nowMs == 0 ? 1u : nowMs;
        lastBlockMs = n * 1000.0 / std::max (sampleRate, 1.0);
    }

private:
    std::uint32_t lastBlockTimeMs = 0;
    double lastBlockMs = 0.0;
};

} // namespace morva::dsp
