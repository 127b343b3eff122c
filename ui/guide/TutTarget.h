#pragma once

namespace morva
{
/** The places of the editor the guided tour points at. The editor gives each its rectangle. */
enum class TutTarget
{
    none,
    trim,       ///< the trim row
    eq,         ///< the tone stage row
    multiband,  ///< the compressor row
    stereo,     ///< the stereo row
    limiter,    ///< the limiter row
    duzur,      ///< the DUZUR! panel (the mission)
    power,      ///< the two columns of power switches
    undoRedo,   ///< the undo and redo buttons
    autoPilot,  ///< the limiter's AUTO GAIN lamp
    fireWatch,  ///< the DUZUR! panel, for the sparks
    autoTrim,   ///< the AUTO TRIM lamp (the TRIM step's animation)
    autoDuzur,  ///< the AUTO DUZUR! lamp
};

/** The guide-text key of a target's title card; nullptr for targets that have none. */
const char* titleCardKey (TutTarget target) noexcept;
} // namespace morva
