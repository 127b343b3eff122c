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

    /** Adds value at index and forgets every entry whose index lies below windowStart. */
    void push (std::int64_t index, double value, std::int64_t windowStart) noexcept
    {
        while (count > 0 && at (count - 1).value >= value)
            --count;

        if (count == mask + 1)
            dropFront(); // cannot happen within the prepared window; kept as a guard

        at (count) = { value, index };
        ++count;

        while (count > 1 && at (0).index < windowStart)
            dropFront();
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

    Entry& at (int i) noexcept { return slots[(head + i) & mask]; }
    const Entry& at (int i) const noexcept { return slots[(head + i) & mask]; }

    void dropFront() noexcept
    {
        head = (head + 1) & mask;
        --count;
    }

    std::vector<Entry> entries;
    Entry* slots = nullptr; // entries' storage, reached without the vector on every push
    int mask = 0, head = 0, count = 0;
};

} // namespace morva::dsp
