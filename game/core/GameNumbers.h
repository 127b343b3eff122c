#pragma once

#include <cstdint>
#include <string>

/*  The small number rules that the stage set-up, the records and the screens share. */

namespace morva::game
{

/** How many friends stage n asks for: 3, 5, 8, then growing with the factor, at most 900. */
int getStageGoal (int n, float factor) noexcept;

/** Stage numbers of the second lap onto the first: 1 for n <= 1, else ((n - 1) mod 256) + 1. */
int wrapStageNumber (int n) noexcept;

/** The drawn width of a stack of this many members. */
int getStackBoxWidth (int count) noexcept;

/** The title's best score counting up: an ease-out cubic over 1.4 s of the count-up timer. */
std::int64_t getCountUpScore (std::int64_t hiScore, float countUpTimer) noexcept;

/** The scale of the friends grid: 8 friends fill it, more shrink it down to 0.1. */
float getFriendScale (int friends) noexcept;

/** a + b, held at the ends of the 64-bit range instead of wrapping: scores only ever add up. */
std::int64_t addSaturating (std::int64_t a, std::int64_t b) noexcept;

/** How many of the 18 segments of a gauge a value fills: none at 0 or below, all from max
    (or for a max of 0 or less); any value in between shows at least 1 and at most 17. */
int getGaugeSegments (std::int64_t value, std::int64_t max) noexcept;

/** Decimal digits with a comma before every group of three from the right. */
std::string formatWithCommas (std::uint64_t value);

/** The value held to 0..cap, with its commas (the cards and pages cap their big numbers). */
std::string formatWithCommasCapped (std::int64_t value, std::int64_t cap);

} // namespace morva::game
