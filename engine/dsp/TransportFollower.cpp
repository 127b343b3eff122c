#include "TransportFollower.h"

#include <algorithm>
#include <cmath>

namespace morva::dsp
{

bool TransportFollower::update (const TransportState& transport, const float* const* channels, int numChannels, int n,
                                double sampleRate) noexcept
{
    followPlayHead (transport);
    measureSilence (channels, numChannels, n, sampleRate);
    judgeActivity (transport);
    return hasJustStarted();
}

void TransportFollower::followPlayHead (const TransportState& transport) noexcept
{
    // Without a position the host says nothing new: what it said last still holds.
    previousHostPlaying = hostPlaying;
    if (! transport.hasPosition)
        return;

    hostPlaying = transport.playing;
    if (transport.hasTime)
    {
        hostMoved = lastTimePresent && transport.timeInSamples != lastTimeInSamples;
        lastTimeInSamples = transport.timeInSamples;
        lastTimePresent = true;
    }
    else
    {
        hostMoved = false;
        lastTimePresent = false;
    }
}

void TransportFollower::measureSilence (const float* const* channels, int numChannels, int n, double sampleRate) noexcept
{
    // Eight running maxima side by side, so the loop is not one chain of comparisons; a float
    // converts to double exactly, so the largest float is the largest double.
    float lanes[8] = {};
    for (int ch = 0; ch < std::min (numChannels, 2); ++ch)
    {
        const float* const x = channels[ch];
        int i = 0;
        for (; i + 8 <= n; i += 8)
            for (int j = 0; j < 8; ++j)
                lanes[j] = std::max (lanes[j], std::abs (x[i + j]));
        for (; i < n; ++i)
            lanes[0] = std::max (lanes[0], std::abs (x[i]));
    }
    double peak = 0.0;
    for (float v : lanes)
        peak = std::max (peak, (double) v);
    const double blockMs = n * 1000.0 / std::max (sampleRate, 1.0);
    silenceMs = peak < 0.001 ? std::min (silenceMs + blockMs, 10000.0) : 0.0;
    signalRecent = silenceMs < 200.0;
}

void TransportFollower::judgeActivity (const TransportState& transport) noexcept
{
    if (transport.hasPosition && (transport.playing || hostMoved))
    {
        wasPlaying = true;
        stoppedAfterPlaying = false;
        signalActive = signalRecent;
    }
    else if (transport.hasPosition && wasPlaying && transport.realtime)
    {
        // Stopped after playing: audio may still flow (a monitored input), but it is not the
        // material the listeners were following.
        stoppedAfterPlaying = true;
        signalActive = false;
    }
    else
    {
        stoppedAfterPlaying = false;
        signalActive = signalRecent;
    }
}

} // namespace morva::dsp
