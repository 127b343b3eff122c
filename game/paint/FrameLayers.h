#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The layers laid over the whole composed frame: the two darkening fades and the blurred
    backdrop behind panels.
*/

namespace morva::game
{

/** What decides the frame's fades. */
struct FrameFadeState
{
    bool endingActive = false; ///< the ending celebration runs
    float endingTimer = 0.0f;  ///< its seconds so far
    float screenFade = -1.0f;  ///< seconds since a lesson was asked for; below 0: none
    bool panelShown = false;   ///< the pause menu, skin set-up or phone QR panel is up
};

/** The palette-fade level (1..4, 0 none) of the ending celebration's first 0.4 s and of the
    lesson's lead-in: a level more every 0.1 s, black from 0.3 s. A panel on top stops both. */
int getEndingFadeLevel (const FrameFadeState& state);
int getScreenFadeLevel (const FrameFadeState& state);

/** Lays the ending fade, then the screen fade, over the frame, each in its own context. */
void drawFrameFades (juce::Image& frame, const FrameFadeState& state);

/** Turns what the frame holds so far into a soft blur (a 20 x 30 copy stretched back over the
    screen); what is drawn after stays sharp. Leaves the resampling quality low and the colour
    opaque black. */
void drawBlurredBackdrop (juce::Graphics& g, const juce::Image& frame);

} // namespace morva::game
