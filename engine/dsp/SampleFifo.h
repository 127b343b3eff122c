#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace morva::dsp
{

/** Lock-free single-producer single-consumer ring of samples, from the audio thread to the
    editor. One slot always stays free, so it holds at most capacity - 1 samples. Neither side
    ever waits: a push that does not fit keeps what fits and drops the rest of its block, a pull
    from an empty ring yields nothing. Each side copies first and only then publishes its index,
    so the other side never sees a half-written span. */
class SampleFifo
{
public:
    static constexpr int defaultCapacity = 8192;

    /** Allocates the ring, zero-filled. Not for the audio thread. */
    explicit SampleFifo (int capacity = defaultCapacity);

    SampleFifo (const SampleFifo&) = delete;
    SampleFifo& operator= (const SampleFifo&) = delete;

    /** Producer side: appends as many of the count samples as fit, in order, and returns how
        many it stored. */
    int push (const float* source, int count) noexcept;

    /** Consumer side: copies up to count of the oldest samples into destination, in arrival
        order, and returns how many it copied. */
    int pull (float* destination, int count) noexcept;

    int getCapacity() const noexcept { return capacity; }

    /** Samples waiting, as seen from either side at this moment. */
    int getNumReady() const noexcept;

    /** Room left for the producer, at most capacity - 1. */
    int getFreeSpace() const noexcept;

private:
    const std::int32_t capacity;
    std::vector<float> ring;
    // Each index is written by one side only; apart so the two sides do not share a cache line.
    alignas (64) std::atomic<std::int32_t> readIndex { 0 };
    alignas (64) std::atomic<std::int32_t> writeIndex { 0 };
};

} // namespace morva::dsp
