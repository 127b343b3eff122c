#pragma once

#include <cstddef>
#include <vector>

namespace morva::dsp
{

/** A latency-aligned record of the unprocessed input: two rings (left, right) sharing one write
    index. The bypass path and the A/B compare both read from it, so it must stay continuous
    whichever of them runs. */
class DryHistory
{
public:
    static constexpr int ringLength = 16384;

    /** Allocates both rings, zeroed, and rewinds the write index. Not for the audio thread. */
    void prepare();

    bool isPrepared() const noexcept { return ! left.empty(); }
    int length() const noexcept { return (int) left.size(); }
    int getWriteIndex() const noexcept { return writeIndex; }

    /** Any index, negative ones too, into the ring. The ring is a power of two long, so in two's
        complement this is a mask rather than a division. Only once prepared. */
    int wrap (int index) const noexcept
    {
        static_assert ((ringLength & (ringLength - 1)) == 0);
        return index & (ringLength - 1);
    }

    /** Stores one pair at the write index without advancing it. */
    void put (float l, float r) noexcept
    {
        left[(std::size_t) writeIndex] = l;
        right[(std::size_t) writeIndex] = r;
    }

    void advance() noexcept { writeIndex = wrap (writeIndex + 1); }

    /** put() and advance() for each pair of a block. */
    void putBlock (const float* l, const float* r, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
        {
            put (l[i], r[i]);
            advance();
        }
    }

    float leftAt (int index) const noexcept { return left[(std::size_t) wrap (index)]; }
    float rightAt (int index) const noexcept { return right[(std::size_t) wrap (index)]; }

    std::vector<float>& ring (int channel) noexcept { return channel == 0 ? left : right; }

private:
    std::vector<float> left, right;
    int writeIndex = 0;
};

} // namespace morva::dsp
