#pragma once

/*  The time curves the animations share: easings, the idle hop of a standing figure and the
    letters of the King demo's word. Pure functions of their argument.
*/

namespace morva::game
{

/** The eased value of x held to 0..1: type 1 smoothstep, 2 ease out, 3 ease in, any other the
    line itself. */
float easeValue (int type, float x) noexcept;

/** The height, in even pixels, of a figure idling on the spot: a 6-pixel hop, a pause of
    0.02 s, a 2-pixel hop, every 2.4 s. */
int idleHopOffset (float t) noexcept;

/** How many letters of the King demo's word show at demo time t: one more every 0.16 s from
    10.92 s, at most 8, none from 13.3 s. */
int kingDemoLetterCount (float t) noexcept;

} // namespace morva::game
