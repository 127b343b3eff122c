#pragma once

#include "GameState.h"

#include <juce_graphics/juce_graphics.h>

/*  The King POS drawn from its 16-pixel-wide picture scaled in whole pixels: the sprite, the
    rainbow rows of its charge, the palette flash, the shine and sparkles when it is full, the
    particles that stream into it while it takes friends, a frame of its flip, the waiting Kings
    and the King on the board.
*/

namespace morva::game
{

class GameSprites;

/** The pixel scale of a King drawn `size` wide: (size + 8) / 16 held to 2..12. */
int getKingPixelScale (int size) noexcept;
/** The King's base line: y snapped to even, plus 4 pixels per scale step up to 9. */
int getKingBaseY (float y, int scale) noexcept;
/** Exists, has not gulped, and its reach covers the whole board. */
bool isKingPosFull (const KingPos& king) noexcept;

/** The pictures and the clock the King is drawn with. */
struct KingLook
{
    const GameSprites& sprites;
    float clock = 0.0f; ///< the play clock: the sprite's two frames, the stripes, the shine
};

void drawKingPos (juce::Graphics& g, const KingLook& look, float x, float y, int size);
/** The lowest `rows` art rows' light pixels in moving rainbow stripes, 6 or (fast) 12 steps a
    second of `time`. */
void drawKingRainbowRows (juce::Graphics& g, const KingLook& look, float x, float y, int size, int rows, float time, bool fast);
/** The whole King in the flash palette: a new row every 50 ms for half a second, then every
    100 ms. */
void drawKingFlash (juce::Graphics& g, const KingLook& look, float x, float y, int size, float t);
/** A rainbow band across the sprite every 1.6 s (shineOn) and four sparkles. */
void drawKingShine (juce::Graphics& g, const KingLook& look, float x, float y, int size, bool shineOn);
/** Particles streaming from the board's friends (or an arc above the King) into the top of its
    filled rows, while fillRows is 1..17. */
void drawKingSuction (juce::Graphics& g, const std::vector<Piece>& pieces, float x, float y, int size, int fillRows,
                      float progress, bool extra, float time);
/** Flip frame index (0..4) standing on (x, y). */
void drawKingFlipFrame (juce::Graphics& g, const KingLook& look, int index, float x, float y, int size);

/** The waiting Kings, back to front, never bigger than any in front of them. */
void drawKingCandidates (juce::Graphics& g, const GameView& view);
/** The King standing on the board with its shadow, flashing or shining. */
void drawKingPosOnBoard (juce::Graphics& g, const GameView& view);

/** The King's size on the board: 64, 96, 128 or 160 by its count. */
int getKingSize (const KingPos& king) noexcept;
/** How many of the King's 18 gauge rows are filled by the friends it is taking. */
int getKingGaugeRows (const GameView& view) noexcept;

} // namespace morva::game
