#pragma once

#include <array>

/*  The eight friends of the cast, by kind 0..7: their ids (file keys, picture names) and the
    names the screens show, the same in every language and drawn with the game's built-in
    glyphs. */

namespace morva::game
{

inline constexpr int castKindCount = 8;

inline constexpr std::array<const char*, castKindCount> castIds { "rumbo", "pidge", "mossa", "tesk",
                                                                   "vonny", "quib", "zarra", "kelp" };

/** The names the English texts call them by: Latin letters, which the common glyph table draws
    alike in every language and every reader can read. The review sheets of the story take them
    from here too. */
inline constexpr std::array<const char*, castKindCount> castDisplayNames { "Rumbo", "Pidge", "Mossa", "Tesk",
                                                                           "Vonny", "Quib",  "Zarra", "Kelp" };

/** The display name of a kind, clamped to 0..7. */
inline const char* getCastDisplayName (int kind) noexcept
{
    return castDisplayNames[(size_t) (kind < 0 ? 0 : kind > 7 ? 7 : kind)];
}

} // namespace morva::game
