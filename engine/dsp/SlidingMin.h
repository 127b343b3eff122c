#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morva::dsp
{

/** Minimum of the values pushed within a sliding window of sample indices, as a monotonic
    queue: amortised constant time per push. An empty queue reads as 1 (unity gain). */
class SlidingMin
{
public:
    SlidingMin() = default;
    SlidingMin (const SlidingMin& other) { *this = other; }
    SlidingMin& operator= (const SlidingMin& other)
    {
        entries = other.entries;
        slots = entries.empty() ? nullptr : entries.data();
        mask = other.mask;
        head = other.head;
        count = other.count;
        return *this;
    }

    /** Sizes the queue for windows of up to windowLength indices. Not for the audio thread. */
    void prepare (int windowLength);

    void reset() noexcept
    {
        head = 0;
        count = 0;
    }

    /** Adds value at index and forgets every entry whose index lies below windowStart; returns
        the minimum of what is left (as minimum() would). */
    double push (std::int64_t index, double value, std::int64_t windowStart) noexcept
    {
        // Worked on local copies: the stores into the ring could otherwise alias the counters.
        Entry* const ring = slots;
        const int m = mask;
        int first = head, n = count;
        while (n > 0 && ring[(first + n - 1) & m].value >= value)
            --n;

        if (n == m + 1)
        {
            first = (first + 1) & m; // cannot happen within the prepared window; kept as a guard
            --n;
        }

        ring[(first + n) & m] = { value, index };
        ++n;

        while (n > 1 && ring[first].index < windowStart)
        {
            first = (first + 1) & m;
            --n;
        }
        head = first;
        count = n;
        return ring[first].value;
    }

    double minimum() const noexcept { return count > 0 ? slots[head].value : 1.0; }
    int size() const noexcept { return count; }
    int capacity() const noexcept { return (int) entries.size(); }

private:
    struct Entry
    {
        double value;
        std::int64_t index;
    };

    std::vector<Entry> entries;
    Entry* slots = nullptr; // entries' storage, reached without the vector on every push
    int mask = 0, head = 0, count = 0;
};

} // namespace morva::dsp
