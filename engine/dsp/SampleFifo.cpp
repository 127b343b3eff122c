/*
 * Implements the single-producer single-consumer ring. Each side loads the other side's index with
 * acquire and its own index relaxed. It works out the span from the difference of the two indices
 * modulo capacity, copies in at most two memcpy runs around the wrap, and only then stores its own
 * advanced index with release.
 */
#include "SampleFifo.h"

#include <algorithm>
#include <cstring>

namespace morva::dsp
{

SampleFifo::SampleFifo (int newCapacity)
    : capacity (std::max (2, newCapacity)),
      ring ((size_t) capacity, 0.0f)
{
}

int SampleFifo::push (const float* source, int count) noexcept
{
    if (count <= 0 || source == nullptr)
        return 0;

    const std::int32_t read = readIndex.load (std::memory_order_acquire);
    const std::int32_t write = writeIndex.load (std::memory_order_relaxed);
    // Equal indices mean empty, so room is the whole capacity. For example, capacity 8, read 2,
    // write 5 gives 2 - 5 + 8 = 5, of which 4 are usable.
    const std::int32_t room = read - write + (write >= read ? capacity : 0);
    const std::int32_t n = std::min (count, room - 1);
    if (n <= 0)
        return 0;

    // The run up to the ring's end, then the rest from slot 0. For example, capacity 8, write 6, n
    // 4 fills slots 6 and 7, then 0 and 1, and write becomes 2.
    const std::int32_t first = std::min (n, capacity - write);
    std::memcpy (ring.data() + write, source, (size_t) first * sizeof (float));
    if (n > first)
        std::memcpy (ring.data(), source + first, (size_t) (n - first) * sizeof (float));

    writeIndex.store ((write + n) % capacity, std::memory_order_release);
    return n;
}

int SampleFifo::pull (float* destination, int count) noexcept
{
    if (count <= 0 || destination == nullptr)
        return 0;

    const std::int32_t write = writeIndex.load (std::memory_order_acquire);
    const std::int32_t read = readIndex.load (std::memory_order_relaxed);
    const std::int32_t available = write - read + (write < read ? capacity : 0);
    const std::int32_t n = std::min (count, available);
    if (n <= 0)
        return 0;

    const std::int32_t first = std::min (n, capacity - read);
    std::memcpy (destination, ring.data() + read, (size_t) first * sizeof (float));
    if (n > first)
        std::memcpy (destination + first, ring.data(), (size_t) (n - first) * sizeof (float));

    readIndex.store ((read + n) % capacity, std::memory_order_release);
    return n;
}

int SampleFifo::getNumReady() const noexcept
{
    const std::int32_t write = writeIndex.load (std::memory_order_acquire);
    // Both loads are acquire because either side may call this.
    const std::int32_t read = readIndex.load (std::memory_order_acquire);
    return write - read + (write < read ? capacity : 0);
}

int SampleFifo::getFreeSpace() const noexcept
{
    return capacity - 1 - getNumReady();
}

} // namespace morva::dsp
