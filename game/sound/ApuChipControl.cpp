/*
 * Gives the two ChipControl calls that take the chip's lock before they act.
 */
#include "ApuChipControl.h"

#include <optional>

namespace morva::game
{

void ApuChipControl::setTrackVolumes (int level)
{
    const BimsyApu::ScopedLock hold (chip.getLock());
    for (int voice = 0; voice < BimsyApu::numVoices; ++voice)
        chip.setTrackVolume (voice, level);
}

void ApuChipControl::queueTone (const ChipTone& tone)
{
    const BimsyApu::ScopedLock hold (chip.getLock());
    // The music tag is held only while the tone is queued and is released at the end of the call.
    std::optional<BimsyApu::MusicTagGuard> music;
    if (tone.music)
        music.emplace (chip);
    // Voice 3 is queued as noise, and its frequency and duty are not used.
    if (tone.voice == 3)
        chip.queueNoise (tone.delay, tone.length, tone.volume, tone.noiseRate);
    else
        chip.queueTone (tone.voice, tone.frequency, tone.delay, tone.length, tone.volume, tone.duty, 0.0f);
}

} // namespace morva::game
