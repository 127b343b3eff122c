#pragma once

#include <array>

namespace morva::dsp
{

/** The editor's band-listen: a 0 dB band-pass (the cookbook's constant-peak form) of the tone
    stage's output, the same coefficients for both channels. Its frequency and Q glide a quarter
    of the way to the editor's values each block; the first active block starts from them and
    from silence. */
class BandListenFilter
{
public:
    void reset() noexcept
    {
        state = {};
        wasActive = false;
    }

    /** Clears the filters' memory only (a restart after non-finite values). */
    void clearState() noexcept { state = {}; }

    /** Sets the block up; inactive blocks only remember that they were. */
    void beginBlock (bool active, double frequency, double q, double sampleRate) noexcept;

    double process (int channel, double x) noexcept
    {
        auto& s = state[(std::size_t) channel];
        const double y = b0 * x + s.s1;
        s.s1 = -a1 * y + s.s2;
        s.s2 = b2 * x - a2 * y;
        return y;
    }

private:
    struct Memory
    {
        double s1 = 0.0, s2 = 0.0;
    };
    std::array<Memory, 2> state {};
    double b0 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double smoothedFrequency = 1000.0, smoothedQ = 2.0;
    bool wasActive = false;
};

} // namespace morva::dsp
