#pragma once

#include "story/StoryRecords.h"

#include <juce_graphics/juce_graphics.h>

/*  The boards of the four demo scenes: scripted pieces that sprout, stand, are carried by the
    demo's hand and merge into POS stacks; the chain demo's falling star; the King demo's POS
    growing into a King that takes eight friends. Pure functions of the demo clock and the play
    clock.
*/

namespace morva::game
{

class GameSprites;
class GlyphFont;

/** What the demo painters read: the scene player's step and the demo's own record. */
struct DemoLook
{
    const ScenePlayState& state;
    const DemoState& demo;
    const GameSprites& sprites;
    const GlyphFont& glyphs;
    float clock = 0.0f; ///< the play clock
};

/** snap(v): the nearest even pixel. */
int snapEven (float v) noexcept;

void drawStackDemo (juce::Graphics& g, const DemoLook& look, float t);
void drawChainDemo (juce::Graphics& g, const DemoLook& look, float t);
void drawTimeDemoPieces (juce::Graphics& g, const DemoLook& look, float t);
void drawKingDemo (juce::Graphics& g, const DemoLook& look, float t);

/** A friend of a demo in full colour, whatever the world's colours: its foot at (x, y) lifted
    by height. */
void drawDemoPiece (juce::Graphics& g, const DemoLook& look, int kind, float x, float y, float height, int facing, int frame);
void drawDemoSprout (juce::Graphics& g, const DemoLook& look, int kind, float x, float y, float progress);
/** A POS stack `size` wide standing at (x, y), lifted by height (in the air above 4 px). */
void drawDemoPos (juce::Graphics& g, const DemoLook& look, float x, float y, float height, int size, bool landing);
/** A POS that drops in at `start` and, in the end menu and the closing, keeps hopping. */
void drawDemoHopPos (juce::Graphics& g, const DemoLook& look, float x, float y, float start, float hopSpeed, float rest);
/** A friend the hand picked up at (x0, y0) at `start`, hanging below the fingertip. */
void drawDemoCarry (juce::Graphics& g, const DemoLook& look, int kind, float x0, float y0, float start);
/** Eight orange squares turning round a stack, hidden one step in three. */
void drawSparkRing (juce::Graphics& g, float clock, float x, float y, float size);
/** Dots marching from one stack to another in a colour cycling by id, and a ring round the
    start every other sixth of a second; nothing when the two are closer than 8 px. */
void drawDragTrail (juce::Graphics& g, float clock, float toX, float toY, float fromX, float fromY, int id);

} // namespace morva::game
