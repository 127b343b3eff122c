#pragma once

#include "LaneBiquad.h"

#include <array>
#include <cstddef>

namespace morva::dsp
{

/** The Vuvir Ede: a movable peaking band for both channels, one coefficient set shared by the
    two channels, each with its own transposed-direct-form state. Frequency, gain and Q glide a
    quarter of the way to their targets each block; a band that (re)starts jumps to its targets
    from cleared state. A gain within 0.02 dB of zero leaves the signal untouched. */
class VuvirEdePeak
{
public:
    static constexpr int maxChannels = 2;
    static constexpr double idleGainDb = 0.02;

    void prepare (double newSampleRate) noexcept;

    /** Clears both channels' states. */
    void reset() noexcept;

    /** Makes the next active block start afresh (cleared state, values at their targets). */
    void restart() noexcept { wasActive = false; }

    /** Per-block control. An inactive band passes the signal unchanged. */
    void updateBlock (bool active, double frequency, double gainDb, double q) noexcept;

    /** True when process() changes the signal this block. */
    bool isProcessing() const noexcept { return processing; }

    inline double process (int channel, double x) noexcept
    {
        auto& s = states[(std::size_t) channel];
        const double y = b0 * x + s.s1;
        s.s1 = b1 * x - a1 * y + s.s2;
        s.s2 = b2 * x - a2 * y;
        return y;
    }

    double getFrequency() const noexcept { return frequency; }
    double getGainDb() const noexcept { return gainDb; }
    double getQ() const noexcept { return q; }

    void clearTinyStates() noexcept;

    /** Both channels' sample in the two lanes of x, as process() on each (transposed direct
        form II); the states are taken from the channels and handed back by the caller around a
        stretch (loadLanes, storeLanes). */
    using Lanes = LaneTdfSection<StereoLanes>;

    Lanes loadLanes() const noexcept
    {
        const auto spread = [] (double v) { return StereoLanes { v, v }; };
        return { spread (b0), spread (b1), spread (b2), spread (a1), spread (a2),
                 StereoLanes { states[0].s1, states[1].s1 }, StereoLanes { states[0].s2, states[1].s2 } };
    }

    void storeLanes (const Lanes& l) noexcept
    {
        for (int ch = 0; ch < 2; ++ch)
            states[(std::size_t) ch] = { l.s1[ch], l.s2[ch] };
    }

private:
    struct State
    {
        double s1 = 0.0, s2 = 0.0;
    };

    double sampleRate = 48000.0;
    double frequency = 1000.0, gainDb = 0.0, q = 1.2;
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    std::array<State, maxChannels> states;
    bool wasActive = false;
    bool processing = false;
};

} // namespace morva::dsp
