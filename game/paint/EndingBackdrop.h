#pragma once

#include "story/StoryRecords.h"

#include <juce_graphics/juce_graphics.h>

/*  The ending scene's layers that are not its nine players: the night sky and the hill that
    get their colours back at 5.3 s, the glowing spot where speakers stand, the rainbow drops,
    two crowds of pos figures, the small figures on the parade's route, fireworks, the
    thank-you word, the dialogue window, and the camera, close mark, shutter flash and "Saved"
    toast over it all. Each reads the scene's record and draws in 2 x 2 pixels.
*/

namespace morva::game
{

class GameSprites;
class GlyphFont;

/** What the ending's painters read. */
struct EndingLook
{
    const EndingSceneState& scene;
    const GameSprites& sprites;
    const GlyphFont& glyphs;
    int language = 1;
    float playClock = 0.0f;
};

/** Each of R, G, B moved from the luma (0.299, 0.587, 0.114) by `light` (0 grey, 1 the colour
    itself); alpha 255. */
juce::uint32 fadeColourToGrey (juce::uint32 argb, float light) noexcept;
/** The world's light at scene time T: 0 before 5.3 s, then 1/3, 2/3 and 1 in 0.1 s steps. */
float getEndingLight (float sceneTime) noexcept;
/** The hill's top at x: 228 in the middle, 236 at the edges (even). */
int getEndingHillTop (int x) noexcept;

void drawEndingSky (juce::Graphics& g, const EndingLook& look);
void drawEndingGround (juce::Graphics& g, const EndingLook& look);
void drawEndingFireworks (juce::Graphics& g, const EndingLook& look);
void drawThankYouText (juce::Graphics& g, const EndingLook& look);
void drawEndingHillCrowd (juce::Graphics& g, const EndingLook& look);
void drawEndingFrontCrowd (juce::Graphics& g, const EndingLook& look);
void drawEndingRouteChibis (juce::Graphics& g, const EndingLook& look);
void drawEndingColourDrops (juce::Graphics& g, const EndingLook& look);
void drawEndingTextWindow (juce::Graphics& g, const EndingLook& look);
/** The camera, the close mark (closeReady: it works now), the shutter flash and the toast. */
void drawEndingOverlay (juce::Graphics& g, const EndingLook& look, bool closeReady);

/** Snapped to the 2-pixel grid: 2 floor(v / 2 + 0.5). */
inline int snapEven (float v) noexcept
{
    return 2 * (int) std::floor (v / 2.0f + 0.5f);
}

} // namespace morva::game
