#pragma once

namespace morva::game
{

/** What one voice plays in one sample, before the user's level: chosen from a queued event,
    the ticker, the song or the beat loop. */
struct VoiceSource
{
    enum class Wave
    {
        silent,
        pulse,
        triangle,
        noise,     ///< the shift register clocked at a rate factor
        tonalNoise ///< the shift register clocked at `frequency`
    };

    Wave wave = Wave::silent;
    double frequency = 0.0;
    float volume = 0.0f;
    float duty = 0.5f;
    float noiseRate = 1.0f;
    float pan = 0.0f;
    bool music = false; ///< music side (switch and level), else effects side

    bool isSilent() const noexcept { return wave == Wave::silent; }
};

} // namespace morva::game
