#pragma once

#include "core/PlayRecords.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace morva::game
{

class GameSprites;
class GlyphFont;

/** What the effects are drawn with: the star pictures, the glyph font, and whether the screen
    is in its fever colours (popups then turn light). */
struct EffectsLook
{
    const GameSprites& sprites;
    const GlyphFont& font;
    bool fever = false;
};

/** Draws an effects list in order, each entry by its age and life: falling stars, rising tiny
    texts, red crosses, the green time text, banners and glyph-font popups. Snapped lists (the
    demo scenes') put their texts on the even grid. Leaves the opacity at 1. */
void drawEffects (juce::Graphics& g, const std::vector<GameEffect>& effects, bool snapped, const EffectsLook& look);

} // namespace morva::game
