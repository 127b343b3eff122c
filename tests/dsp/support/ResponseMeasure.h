#pragma once

#include "Measures.h"
#include "Signals.h"

#include <cstddef>
#include <vector>

namespace morva::test
{

/** Gain in dB of a per-sample process (double -> double) at one frequency: a unit sine runs
    through it for settleSeconds, then the output's component at that frequency is measured by
    Goertzel over one second (a whole number of cycles for whole-hertz frequencies). */
template <typename Process>
double measuredGainDb (Process&& process, double frequency, double sampleRate, double settleSeconds = 0.5)
{
    const auto settle = (std::size_t) (settleSeconds * sampleRate);
    const auto window = (std::size_t) sampleRate;
    const auto in = makeSine (frequency, sampleRate, settle + window);
    std::vector<double> out (in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        out[i] = process (in[i]);
    return toDb (goertzelAmplitude (out, frequency, sampleRate, settle, settle + window));
}

} // namespace morva::test
