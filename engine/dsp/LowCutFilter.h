#pragma once

#include "Biquad.h"

#include <array>

namespace morva::dsp
{

/** A high-pass whose slope moves continuously from 12 to 48 dB per octave: four identical
    Butterworth sections in series, the output blended between the outputs of neighbouring
    sections by the slope amount (0..1). All four always run, so a moving slope never meets a
    section with stale state. */
class LowCutFilter
{
public:
    void setSampleRate (double newSampleRate) noexcept { sampleRate = newSampleRate; }

    /** Stores the frequency and the amount (clamped to 0..1) and designs all four sections. */
    void setup (double newFrequency, double newAmount) noexcept;

    inline double process (double x) noexcept
    {
        const double y1 = sections[0].process (x);
        const double y2 = sections[1].process (y1);
        const double y3 = sections[2].process (y2);
        const double y4 = sections[3].process (y3);
        const double y[5] = { y1, y2, y3, y4, y4 };
        return y[index] + (y[index + 1] - y[index]) * fraction;
    }

    void reset() noexcept;
    void clearTinyStates() noexcept;

    double getFrequency() const noexcept { return frequency; }
    double getAmount() const noexcept { return amount; }
    double getSampleRate() const noexcept { return sampleRate; }

    /** The four identical sections, and the blend: the output is section output index + 1 mixed
        towards section output index + 2 by fraction (index 3 is the fourth output alone). The
        spectrum display evaluates them to draw the curve. */
    const std::array<Biquad, 4>& getSections() const noexcept { return sections; }
    int getBlendIndex() const noexcept { return index; }
    /** Section i, for loops that run both channels' sections side by side. */
    Biquad& section (int i) noexcept { return sections[(std::size_t) i]; }
    double getBlendFraction() const noexcept { return fraction; }

private:
    std::array<Biquad, 4> sections;
    double frequency = 20.0;
    double sampleRate = 48000.0;
    double amount = 0.0;
    int index = 0;          // integer part of 3 amount
    double fraction = 0.0;  // its fractional part
};

} // namespace morva::dsp
