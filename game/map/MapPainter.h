#pragma once

#include "MapRoulette.h"
#include "StageMap.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <vector>

/*  The stage map's screen: the page with each stage's cell filling with its colour as it earns
    medals, the arrows and the blinking next stage, the roulette's trail and banner, the header,
    the page arrows, the bottom buttons and the best score; over it the stage popup and its
    opening zoom. Pure functions of what they are handed.
*/

namespace morva::game
{

class GameSprites;
class GlyphFont;

/** Everything the map's painters read. */
struct MapLook
{
    const StageMapState& map;
    const juce::Image& preview;        ///< the popup's stage, drawn at half size
    const RouletteState& roulette;
    MapGeometry geometry;
    const GameSprites& sprites;
    const GlyphFont& glyphs;
    const ProgressRecords& records;
    const std::vector<int>& unlockedStages;
    bool endingReached = false;
    std::array<bool, 2> endingSeen {};
    float clock = 0.0f;                ///< the play clock
    int language = 1;
    bool canTurnPage = false;

    // A roulette scene over the map.
    bool sceneActive = false;
    int sceneRouletteMode = 0;         ///< 2: its done pages stand over the map
    int sceneRouletteStage = -1;
    int sceneStep = 0;
    int dialogueWindowY = 0;

    std::int64_t bestScore = 0, score = 0;
    bool crown = false;
    bool pointerDown = false;
    float pointerX = 0.0f, pointerY = 0.0f;

    MapProgress progress() const { return { records, unlockedStages, endingReached, endingSeen }; }
};

/** The whole map screen. Leaves the colour opaque black. */
void paintMap (juce::Graphics& g, const MapLook& look);
/** One page's picture with its left edge moved by xOffset: a blue ground with each stage's
    colour rising from its cell's bottom by its medals (grey on the second page), or on a page
    whose ending was seen the whole living picture. */
void drawMapPage (juce::Graphics& g, const MapLook& look, int page, int xOffset);
/** The page arrow at x pointing right (+1) or left (-1), nudged outwards when lifted. */
void drawPageArrow (juce::Graphics& g, int x, int direction, bool lift);
/** The popup's opening at progress t (0..1): a frame growing from the stage's cell to the
    popup's rectangle. */
void drawPopupZoom (juce::Graphics& g, const MapLook& look, float t);
/** The popup of the selected stage: its number, the close cross, its medals, the preview or
    the new-stage question, and (showPlay) the play button with the small POS mark. */
void drawStagePopup (juce::Graphics& g, const MapLook& look, bool showPlay);
/** "ROULETTE STAGE" / "UNLOCK!" while the settled roulette is fresh, clear of the opened
    stage's cell. */
void drawRouletteBanner (juce::Graphics& g, const MapLook& look);

} // namespace morva::game
