#pragma once

#include <cstdint>

namespace morva::dsp
{

/** What the host's play head said for this block. */
struct TransportState
{
    bool realtime = true;
    bool hasPosition = false; // the host gave a position at all
    bool playing = false;
    bool hasTime = false;
    std::int64_t timeInSamples = 0;
};

/** Follows the host's transport and the input's silence from block to block: whether the
    transport has just started, whether it stopped after playing (the listeners then hold still
    though audio may flow), and whether signal is active. Its memories outlive every reset of the
    rack. */
class TransportFollower
{
public:
    /** Takes one block; true when the transport started playing with it. The silence is judged
        on the first two of the numChannels channels. */
    bool update (const TransportState& transport, const float* const* channels, int numChannels, int n, double sampleRate) noexcept;

    /** The transport started playing with the last block. */
    bool hasJustStarted() const noexcept { return hostPlaying && ! previousHostPlaying; }
    bool isSignalActive() const noexcept { return signalActive; }
    bool hasStoppedAfterPlaying() const noexcept { return stoppedAfterPlaying; }

private:
    void followPlayHead (const TransportState& transport) noexcept;
    void measureSilence (const float* const* channels, int numChannels, int n, double sampleRate) noexcept;
    void judgeActivity (const TransportState& transport) noexcept;

    bool hostPlaying = false, previousHostPlaying = false;
    bool lastTimePresent = false;
    std::int64_t lastTimeInSamples = 0;
    bool hostMoved = false, wasPlaying = false, stoppedAfterPlaying = false;
    double silenceMs = 0.0;
    bool signalRecent = true, signalActive = true;
};

} // namespace morva::dsp
