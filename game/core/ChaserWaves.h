#pragma once

/*  When chasers come onto a stage, how many stand on the board at once and how long each
    stays. Early stages send one at a time and slowly; later stages and the second lap more
    and sooner. They come only while the board is in play: never in a lesson, and an entry
    that falls in a gulp or a bonus show is skipped. A chaser leaves when its life runs
    out, when a stack knocks it out, and when the stage ends. */

namespace morva::game
{

struct ChaserWaves
{
    int most = 0;       ///< chasers on the board at once
    float first = 0.0f; ///< stage clock of the first entry (s)
    float every = 0.0f; ///< one more entry each this many seconds after it
    float life = 0.0f;  ///< how long each stays (s)
};

/** The waves of stage 1..512. */
ChaserWaves getChaserWaves (int stage) noexcept;

/** An entry time of the waves lies in the frame (from, to] of the stage clock. */
bool isChaserEntryDue (const ChaserWaves& waves, float from, float to) noexcept;

} // namespace morva::game
