#pragma once

#include "game/sprites/GameSprites.h"
#include "game/story/GameLanguage.h"
#include "game/text/GlyphFont.h"

/*  The pictures and the glyph font a game loads, built as a game builds them but without one:
    what the painters' tests draw with. */

namespace morva::game::testing
{
struct GamePictures
{
    explicit GamePictures (int language = english)
    {
        sprites.load();
        font = GlyphFont (language, GlyphRasteriser::forStoredTypeface (sprites.pixelTypeface()));
    }

    GameSprites sprites;
    GlyphFont font;
};
} // namespace morva::game::testing
