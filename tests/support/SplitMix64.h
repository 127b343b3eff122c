#pragma once

#include <cstddef>
#include <cstdint>

namespace morva::test
{
/** splitmix64: the same numbers from the same seed on every platform and library, so a seeded
    fuzz case names the same input everywhere. */
class SplitMix64
{
public:
    explicit SplitMix64 (std::uint64_t seed) : state (seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    /** 0 .. n - 1 (n > 0). */
    std::size_t below (std::size_t n) { return (std::size_t) (next() % n); }

    /** from .. to, both included. */
    std::size_t between (std::size_t from, std::size_t to) { return from + below (to - from + 1); }

    template <typename T, std::size_t n>
    T pick (const T (&items)[n]) { return items[below (n)]; }

private:
    std::uint64_t state;
};
} // namespace morva::test
