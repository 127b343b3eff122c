#pragma once

#include <functional>

namespace morva::game
{
/** a == b exactly, where the game means it (a timer at its very start, a value that did not
    move, a tie between two equal times), written so that -Wfloat-equal, which flags every other
    floating-point ==, lets it be. */
template <typename A, typename B>
constexpr bool exactlyEqual (const A& a, const B& b) noexcept
{
    return std::equal_to<> {} (a, b);
}
} // namespace morva::game
