#pragma once

namespace morva
{

/** One timed note on a voice of the sound chip. */
struct ApuEvent
{
    double frequency = 440.0;    ///< Hz; 440 for noise, where it plays no part
    float volume = 0.0f;         ///< peak amplitude
    float duty = 0.5f;           ///< pulse high fraction; 0.5 for noise
    float noiseRate = 1.0f;      ///< noise register shift rate factor; 1 for tones
    double start = 0.0;          ///< chip seconds: clock + 0.02 + delay when queued
    double length = 0.0;         ///< seconds
    bool sustain = false;        ///< full level throughout instead of a decay
    double glideFrequency = 0.0; ///< reached at the end; 0 none
    float glideVolume = -1.0f;   ///< reached at the end; below 0 none
    float pan = 0.0f;            ///< -1 left .. +1 right
    bool musicTag = false;       ///< counts as music (music switch, volume and busy time)

    double end() const noexcept { return start + length; }
};

} // namespace morva
