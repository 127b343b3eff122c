#pragma once

#include "SongSequencer.h"
#include "VoiceSource.h"

namespace morva::game
{

/** The 32-step accompaniment that plays while no song advances: a tune, broken chords and a
    bass from the stored tables of the current variant, and a hi-hat pattern on the noise. */
class BeatLoop
{
public:
    static constexpr int steps = 32;
    /** Seconds per step at song speed 1 (an eighth at 125 bpm). */
    static constexpr double stepLength = 0.24;

    void setOrigin (double chipTime) noexcept { origin = chipTime; }
    double getOrigin() const noexcept { return origin; }

    /** The loop's sound for a voice at chip time t (t at or after the origin). */
    VoiceSource sourceFor (int voice, double t, double beatStep, const MusicSwitches& switches) const noexcept;

private:
    /** The table the melodic voice plays now, or null when it is silent. */
    static const double* melodicTable (int voice, const MusicSwitches& switches) noexcept;

    double origin = 0.0;
};

} // namespace morva::game
