#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace morva::remote
{
/** Peers' IPv4 addresses noted lately, each with when it last was: one counts as lately noted
    for `span` after that. At most `capacity` are kept; when full, the one noted longest ago is
    forgotten for a newcomer, so a peer with more addresses than that cannot make the list grow. */
class RecentAddresses
{
public:
    using Clock = std::chrono::steady_clock;

    RecentAddresses (int capacity, std::chrono::milliseconds span);

    void note (std::uint32_t peer, Clock::time_point now);
    bool holds (std::uint32_t peer, Clock::time_point now) const;

private:
    struct Entry
    {
        std::uint32_t peer;
        Clock::time_point at;
    };

    std::size_t capacity;
    std::chrono::milliseconds span;
    std::vector<Entry> entries;
};
} // namespace morva::remote
