#pragma once

#include "Biquad.h"
#include "DenormalGuard.h"

namespace morva::dsp
{

/** A fourth-order Linkwitz-Riley split: two Butterworth low-pass sections in series and two
    Butterworth high-pass sections in series, all at one frequency. The two parts add up to an
    all-pass, so splitting and summing again leaves the magnitude flat. */
class Crossover
{
public:
    struct Output
    {
        double low, high;
    };

    /** Redesigns all four sections; their states are kept, so a moving split stays continuous. */
    void setFrequency (double frequency, double sampleRate) noexcept
    {
        designLowPass (lowA, frequency, sampleRate, butterworthQ);
        designLowPass (lowB, frequency, sampleRate, butterworthQ);
        designHighPass (highA, frequency, sampleRate, butterworthQ);
        designHighPass (highB, frequency, sampleRate, butterworthQ);
    }

    inline Output process (double x) noexcept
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
        clearTinyState (lowA);
        clearTinyState (lowB);
        clearTinyState (highA);
        clearTinyState (highB);
    }

private:
    Biquad lowA, lowB, highA, highB;
};

} // namespace morva::dsp
