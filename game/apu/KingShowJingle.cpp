/*
 * Replays the jingle table onto the chip from a given offset. queueSide walks the table for one
 * side, isExtra filters out the first show's sparkle, and queueFrom trims each note to what
 * remains after the offset before queueing it with its delay. Music parts are queued first under
 * the music tag, then effects parts untagged, all within one hold of the chip's lock.
 */
#include "KingShowJingle.h"

#include "BimsyApu.h"
#include "BimsyMusic.h"

#include <cmath>

namespace morva::game
{

namespace
{
    using music::JingleEvent;
    using music::JingleRole;

    // A show after the first skips the effects of this stretch, where the first show's
    // extra sparkle plays.
    constexpr double extrasFrom = 5.6, extrasTo = 6.4;

    bool isExtra (const JingleEvent& e) noexcept
    {
        const bool effect = e.role == JingleRole::accent || e.role == JingleRole::glide || e.role == JingleRole::hit;
        // Only effects notes starting in [5.6, 6.4) s count; music notes in that stretch always
        // play.
        return ! e.music && effect && e.start >= extrasFrom && e.start < extrasTo;
    }

    void queueFrom (BimsyApu& chip, const JingleEvent& e, double offset)
    {
        // An accent that starts exactly at the offset still plays.
        if (offset >= e.start + e.length || (e.role == JingleRole::accent && offset > e.start))
            return;

        ApuEvent event;
        event.frequency = e.frequency;
        event.volume = e.volume;
        event.duty = e.duty;
        event.noiseRate = e.noiseRate;
        event.sustain = e.sustain;
        event.glideFrequency = e.glideFrequency;
        event.glideVolume = e.glideVolume;
        event.length = e.length;

        double delay = e.start - offset;
        if (delay < 0.0)
        {
            // Under way: start now from where the note has got to.
            const double p = (offset - e.start) / e.length;
            // For example, a note at 1.0 s lasting 0.5 s, restarted at offset 1.2, has p = 0.4 and
            // is queued at once with 0.3 s left, its glide still aiming at the same target.
            if (e.glideFrequency > 0.0)
                event.frequency = e.frequency * std::pow (e.glideFrequency / e.frequency, p);
            if (e.glideVolume >= 0.0f)
                event.volume = static_cast<float> (e.volume + (e.glideVolume - e.volume) * p);
            event.length = e.start + e.length - offset;
            delay = 0.0;
        }
        chip.queueEvent (e.voice, event, delay);
    }

    void queueSide (BimsyApu& chip, bool musicSide, double offset, bool skipExtras)
    {
        for (int i = 0; i < music::kingShowJingleCount; ++i)
        {
            const JingleEvent& e = music::kingShowJingle[i];
            if (e.music == musicSide && ! (skipExtras && isExtra (e)))
                queueFrom (chip, e, offset);
        }
    }
}

void queueKingShowJingle (BimsyApu& chip, double offset, bool skipExtras)
{
    if (! std::isfinite (offset))
        return;
    chip.clearQueuedEvents();
    // One lock for the whole jingle, so every note rests on the same clock reading.
    const BimsyApu::ScopedLock hold (chip.getLock());
    {
        BimsyApu::MusicTagGuard musicSide (chip);
        queueSide (chip, true, offset, skipExtras);
    }
    // The effects side is forced untagged, and the caller's tag is put back afterwards.
    const bool callersTag = chip.getMusicTag();
    chip.setMusicTag (false);
    queueSide (chip, false, offset, skipExtras);
    chip.setMusicTag (callersTag);
}

} // namespace morva::game
