/*
 * Keeps at most capacity recently noted peer addresses. note refreshes a known peer's time,
 * appends a new peer while there is room, and otherwise overwrites the entry noted longest ago.
 * holds is true only while a peer's entry is younger than span.
 */
#include "RecentAddresses.h"

#include <algorithm>

namespace morva::remote
{
RecentAddresses::RecentAddresses (int c, std::chrono::milliseconds s) : capacity ((std::size_t) std::max (0, c)), span (s)
{
}

void RecentAddresses::note (std::uint32_t peer, Clock::time_point now)
{
    // A capacity of zero, including a negative one clamped by the constructor, keeps nothing.
    if (capacity == 0)
        return;
    const auto same = std::find_if (entries.begin(), entries.end(), [peer] (const Entry& e) { return e.peer == peer; });
    if (same != entries.end())
        same->at = now;
    else if (entries.size() < capacity)
        entries.push_back ({ peer, now });
    else
        *std::min_element (entries.begin(), entries.end(), [] (const Entry& x, const Entry& y) { return x.at < y.at; }) = { peer, now };
}

bool RecentAddresses::holds (std::uint32_t peer, Clock::time_point now) const
{
    return std::any_of (entries.begin(), entries.end(), [this, peer, now] (const Entry& e) { return e.peer == peer && now < e.at + span; });
}
} // namespace morva::remote
