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

/** UTF-8; katakana only, so the common glyph table draws them in every language. */
inline constexpr std::array<const char*, castKindCount> castDisplayNames {
    "\xe3\x83\xab\xe3\x83\xb3\xe3\x83\x9c",             // ルンボ
    "\xe3\x83\x94\xe3\x83\x83\xe3\x82\xb8",             // ピッジ
    "\xe3\x83\xa2\xe3\x83\x83\xe3\x82\xb5",             // モッサ
    "\xe3\x83\x86\xe3\x82\xb9\xe3\x82\xaf",             // テスク
    "\xe3\x83\x9c\xe3\x83\x8b\xe3\x83\xbc",             // ボニー
    "\xe3\x82\xaf\xe3\x82\xa4\xe3\x83\x96",             // クイブ
    "\xe3\x82\xb6\xe3\x83\xa9",                         // ザラ
    "\xe3\x82\xb1\xe3\x83\xab\xe3\x83\x97",             // ケルプ
};

/** The display name of a kind, clamped to 0..7 (UTF-8). */
inline const char* getCastDisplayName (int kind) noexcept
{
    return castDisplayNames[(size_t) (kind < 0 ? 0 : kind > 7 ? 7 : kind)];
}

} // namespace morva::game
