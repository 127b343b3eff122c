/*
 * Gives locked access to the chip's switches, levels, queues and sample rate. Every getter and
 * setter holds the chip's one mutex for its whole body, so the message thread and a renderer each
 * see whole values. MusicTagGuard takes the same mutex twice: once when built, to save the tag and
 * set it to music, and once when restoring it.
 */
#include "BimsyApu.h"

#include <algorithm>

namespace morva
{

bool BimsyApu::getMusicTag() const
{
    const std::lock_guard<std::mutex> hold (lock);
    return musicTag;
}

void BimsyApu::setMusicTag (bool music)
{
    const std::lock_guard<std::mutex> hold (lock);
    musicTag = music;
}

void BimsyApu::setLevels (int newMusicLevel, int newEffectsLevel)
{
    const std::lock_guard<std::mutex> hold (lock);
    // Out-of-range levels are clamped, not refused: -3 becomes 0 and 20 becomes 15.
    musicLevel = std::clamp (newMusicLevel, 0, maxLevel);
    effectsLevel = std::clamp (newEffectsLevel, 0, maxLevel);
}

int BimsyApu::getMusicLevel() const
{
    const std::lock_guard<std::mutex> hold (lock);
    return musicLevel;
}

int BimsyApu::getEffectsLevel() const
{
    const std::lock_guard<std::mutex> hold (lock);
    return effectsLevel;
}

void BimsyApu::clearQueuedEvents()
{
    const std::lock_guard<std::mutex> hold (lock);
    for (auto& v : voices)
        v.clear();
}

size_t BimsyApu::getQueuedEventCount() const
{
    const std::lock_guard<std::mutex> hold (lock);
    size_t n = 0;
    for (const auto& v : voices)
        n += v.size();
    return n;
}

double BimsyApu::getSampleRate() const
{
    const std::lock_guard<std::mutex> hold (lock);
    return sampleRate;
}

BimsyApu::MusicTagGuard::MusicTagGuard (BimsyApu* chipToTag) : chip (chipToTag)
{
    // Without a chip the guard stays unarmed, so a later restore does nothing.
    if (chip == nullptr)
        return;
    const std::lock_guard<std::mutex> hold (chip->lock);
    savedTag = chip->musicTag;
    chip->musicTag = true;
    armed = true;
}

void BimsyApu::MusicTagGuard::restoreIfArmed()
{
    if (! armed || chip == nullptr)
        return;
    const std::lock_guard<std::mutex> hold (chip->lock);
    chip->musicTag = savedTag;
    armed = false;
}

} // namespace morva
