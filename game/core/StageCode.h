#pragma once

#include <array>
#include <cstdint>
#include <optional>

/*  The stage code: five symbols (the eight cast kinds) that carry a stage of the first lap and
    a class of score, so that a player can continue later from where the time ran out. The
    results screen shows one; the title's code entry reads one back. Both go through the two
    functions here, so the scramble below is written once.
*/

namespace morva::game
{

inline constexpr int stageCodeLength = 5;
using StageCode = std::array<int, stageCodeLength>; ///< symbols left to right, each 0..7

/** The lowest score of each of the 16 score classes. */
inline constexpr std::array<std::int64_t, 16> scoreClassThresholds { 0,      2000,    5000,    10000,   20000,    40000,
                                                                     80000,  150000,  300000,  600000,  1200000,  2500000,
                                                                     5000000, 10000000, 20000000, 50000000 };

/** The scramble over the 15 bits of a code: this mask by XOR, then this rotation to the left.
    Changing either makes every code written down before unreadable. */
inline constexpr std::uint32_t stageCodeMask = 0x4b35;
inline constexpr int stageCodeRotation = 7;

/** The highest class whose threshold the score reaches (0 below 2000 and for negatives). */
int getScoreClass (std::int64_t score) noexcept;

/** The code of a stage (held to 1..256) and a score: 12 bits of class and stage, a 3-bit
    check (their four 3-bit groups summed), scrambled. */
StageCode encodeStageCode (int stage, std::int64_t score) noexcept;

/** What a code carries: the stage and the class, whose threshold is the score to start with. */
struct StageCodeContent
{
    int stage = 1;      ///< 1..256
    int scoreClass = 0; ///< 0..15
    std::int64_t score() const noexcept { return scoreClassThresholds[(size_t) scoreClass]; }
};

/** The content of a code, or nothing for a symbol outside 0..7 or a check that does not
    match. */
std::optional<StageCodeContent> decodeStageCode (const StageCode& code) noexcept;

} // namespace morva::game
