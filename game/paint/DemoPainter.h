#pragma once

#include "DemoBoards.h"

#include <juce_graphics/juce_graphics.h>

/*  The demo scenes' screen around their boards: the paper (dark while the fever runs), the
    fever band, the row of friends to save, the stage clock, the time demo's pause screen and
    pointer, the demo's effects and falling stars, the pointing hand, the caption bubbles with
    the end menu's marker, and the heroine beside the caption. A pure function of the
    demo's record, the scene player's step and the play clock.
*/

namespace morva::game
{

/** The whole demo frame. Leaves the colour opaque black. */
void drawDemoScene (juce::Graphics& g, const DemoLook& look);

/** The demo is drawn dark: bg=black, or bg=auto while the fever runs. */
bool isDemoDark (const DemoState& demo) noexcept;

/** The next-friends row driven by the demo clock: the first of `order[first..count)` big, then
    up to shown - 1 smaller ones, sliding in for 0.12 s after popTime; frames of frameColour
    blink round the first frameCount. */
void drawDemoTargetRow (juce::Graphics& g, const DemoLook& look, const int* order, int count, int first, float popTime,
                        int frameCount, juce::uint32 frameColour, int shown);

/** The hand of the demo kind wherever its tracks hold it at t, pressed lower. */
void drawDemoPointers (juce::Graphics& g, const DemoLook& look, float t);

/** The caption bubbles: popping in with a squash, growing when a caption extends the last,
    collapsing when it closes; the end menu's marker. */
void drawDemoCaptions (juce::Graphics& g, const DemoLook& look);

/** The heroine's top-left at t: by the caption's placement, walking when the bubble moves,
    hopping at the demo's big moments. */
juce::Point<int> getDemoLumoPosition (const DemoState& demo, float t);

/** The clock's text: one decimal, padded to four characters. */
juce::String formatDemoClock (float value);

} // namespace morva::game
