#pragma once

#include "LaneBiquad.h"

namespace morva::dsp
{

/** A fourth-order Linkwitz-Riley split: two Butterworth low-pass sections in series and two
    Butterworth high-pass sections in series, all at one frequency. The two parts add up to an
    all-pass, so splitting and summing again leaves the magnitude flat. V is double for one
    channel or StereoLanes for two. */
template <typename V>
class Crossover
{
public:
    struct Output
    {
        V low, high;
    };

    /** Redesigns all four sections; their states are kept, so a moving split stays continuous. */
    void setFrequency (double frequency, double sampleRate) noexcept
    {
        Biquad design;
        designLowPass (design, frequency, sampleRate, butterworthQ);
        lowA.setCoefficients (design);
        lowB.setCoefficients (design);
        designHighPass (design, frequency, sampleRate, butterworthQ);
        highA.setCoefficients (design);
        highB.setCoefficients (design);
    }

    inline Output process (V x) noexcept
    {
        return { lowB.process (lowA.process (x)), highB.process (highA.process (x)) };
    }

    void reset() noexcept
    {
        lowA.reset();
        lowB.reset();
        highA.reset();
        highB.reset();
    }

    void clearTinyStates() noexcept
    {
        lowA.clearTinyStates();
        lowB.clearTinyStates();
        highA.clearTinyStates();
        highB.clearTinyStates();
    }

    /** The sections in the order the signal meets them: low-pass A and B, high-pass A and B
        (for loops that run them in wider lanes). */
    LaneBiquad<V>& lowSection (int i) noexcept { return i == 0 ? lowA : lowB; }
    LaneBiquad<V>& highSection (int i) noexcept { return i == 0 ? highA : highB; }

private:
    LaneBiquad<V> lowA, lowB, highA, highB;
};

} // namespace morva::dsp
