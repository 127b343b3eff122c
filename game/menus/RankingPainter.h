#pragma once

#include "core/Rankings.h"
#include "menus/RankingView.h"

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

namespace morva::game
{

class GameSprites;
class GlyphFont;

/** What the ranking screens show, read from the game for one frame. */
struct RankingLook
{
    const RankingViewState& view;
    std::vector<RankingRow> rows;  ///< the board's list (core/Rankings.h)
    int selfIndex = -1;            ///< the player's row in it, -1 none
    std::string ownName;           ///< 0..3 letters
    int topCastKind = 0;
    bool worldReady = false;       ///< the board came from the world ranking
    bool busy = false;             ///< a world request or the name entry runs
    bool worldHooks = false;       ///< a host offers a world ranking
    float playClock = 0.0f, phaseClock = 0.0f;
    bool pointerDown = false;
    float pointerX = 0.0f, pointerY = 0.0f;
    int language = 1;
};

/** The ranking table of the view's board: title, tabs, up to eight rows growing in one every
    0.06 s, the back button, and on the time board the play button with its arrow. A player
    ranked ninth or lower takes the eighth row with the true rank. */
void drawRankingTable (juce::Graphics& g, const GameSprites& sprites, const GlyphFont& glyphs, const RankingLook& look);

/** The three-letter name entry: the heroine hopping, her words, the typed letters over their
    underlines, the 28 keys and the back button. */
void drawNameEntry (juce::Graphics& g, const GameSprites& sprites, const GlyphFont& glyphs, const RankingLook& look);

/** The row of the list a table row shows: row 7 shows the player when the player is ranked
    below the first eight; -1 for a row beyond the list. */
int getShownRankingEntry (int row, int selfIndex, int listSize) noexcept;

} // namespace morva::game
