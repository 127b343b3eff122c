#include "ComponentStateDamage.h"
#include "SplitMix64.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

namespace morva::test
{
namespace
{
using Random = morva::test::SplitMix64;

constexpr char privateMagic[] = "JUCEPrivateData";
constexpr std::size_t magicBytes = sizeof (privateMagic) - 1;
constexpr std::size_t blockHeaderBytes = 8;

std::uint64_t readLE (const Bytes& b, std::size_t at, int bytes)
{
    std::uint64_t v = 0;
    for (int i = bytes; --i >= 0;)
        v = (v << 8) | b[at + (std::size_t) i];
    return v;
}

void writeLE (Bytes& b, std::size_t at, int bytes, std::uint64_t v)
{
    for (int i = 0; i < bytes; ++i)
        b[at + (std::size_t) i] = (std::uint8_t) (v >> (8 * i));
}

void appendLE (Bytes& b, int bytes, std::uint64_t v)
{
    b.resize (b.size() + (std::size_t) bytes);
    writeLE (b, b.size() - (std::size_t) bytes, bytes, v);
}

void appendBE32 (Bytes& b, std::uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        b.push_back ((std::uint8_t) (v >> (8 * i)));
}

void appendText (Bytes& b, const char* text, bool withTerminator)
{
    for (; *text != 0; ++text)
        b.push_back ((std::uint8_t) *text);
    if (withTerminator)
        b.push_back (0);
}

/** The framework's compressed integer: a count of bytes (its top bit the sign), then the
    magnitude's bytes, least significant first. */
void appendCompressedInt (Bytes& b, std::int64_t value, int bytes = 4)
{
    const bool negative = value < 0;
    const auto magnitude = (std::uint64_t) (negative ? -value : value);
    b.push_back ((std::uint8_t) (bytes | (negative ? 0x80 : 0)));
    appendLE (b, bytes, magnitude);
}

/** Bit flips at random places inside [from, to). */
Bytes flipBits (const Bytes& original, std::size_t from, std::size_t to, int flips, Random& random)
{
    Bytes out = original;
    for (; flips > 0; --flips)
        out[random.between (from, to - 1)] ^= (std::uint8_t) (1u << random.below (8));
    return out;
}

/** The original with its trailer's private data replaced by these bytes, the size field telling
    their true size. */
Bytes withPrivateData (const Bytes& original, const ComponentStateLayout& layout, const Bytes& privateData)
{
    Bytes out (original.begin(), original.begin() + (long) layout.privateData);
    out.insert (out.end(), privateData.begin(), privateData.end());
    appendLE (out, 8, privateData.size());
    appendText (out, privateMagic, false);
    return out;
}

/** A private-data tree whose counts claim far more than the data holds, or which nests deeper
    than any reader's stack allows. */
Bytes hostilePrivateTree (Random& random)
{
    enum { manyProperties, manyChildren, hugeBinary, hugeArray, hugeString, deepChildren, deepArrays, count };
    const std::int64_t huge[] = { 0x7fffffff, 0x40000000, 0x10000000, 1 << 24, 0xfffffff };

    Bytes tree;
    appendText (tree, privateMagic, true);
    switch (random.below (count))
    {
        case manyProperties:
            appendCompressedInt (tree, random.pick (huge));
            break;

        case manyChildren:
            appendCompressedInt (tree, 0);
            appendCompressedInt (tree, random.pick (huge));
            break;

        case hugeBinary:
        case hugeArray:
        case hugeString:
        {
            const int which = (int) random.below (3);
            appendCompressedInt (tree, 1);
            appendText (tree, "Bypass", true);
            appendCompressedInt (tree, random.pick (huge));
            tree.push_back (which == 0 ? 8 : which == 1 ? 7 : 5); // binary, array, string markers
            if (which == 1)
                appendCompressedInt (tree, random.pick (huge));
            break;
        }

        case deepChildren:
        {
            // Each level a tree "a" with no property and one child.
            appendCompressedInt (tree, 0);
            appendCompressedInt (tree, 1);
            for (auto depth = random.between (20000, 200000); depth > 0; --depth)
            {
                appendText (tree, "a", true);
                tree.push_back (0);
                appendCompressedInt (tree, 1, 1);
            }
            break;
        }

        case deepArrays:
        {
            // A property holding an array that holds an array, and so on.
            appendCompressedInt (tree, 1);
            appendText (tree, "Bypass", true);
            for (auto depth = random.between (20000, 200000); depth > 0; --depth)
            {
                appendCompressedInt (tree, 2, 1);
                tree.push_back (7);
                appendCompressedInt (tree, 1, 1);
            }
            break;
        }
    }
    return tree;
}

/** A header of the older (VST2) chunk formats in front of the state, with hostile sizes. */
Bytes behindForeignHeader (const Bytes& original, Random& random)
{
    const std::uint32_t sizes[] = { 0u, 1u, 0x7fffffffu, 0x80000000u, 0xffffffffu, (std::uint32_t) original.size(),
                                    (std::uint32_t) original.size() + 1, (std::uint32_t) random.next() };
    Bytes out;
    if (random.below (2) == 0)
    {
        appendText (out, "VstW", false);
        appendBE32 (out, random.pick (sizes));
        appendBE32 (out, 1);
        appendBE32 (out, (std::uint32_t) random.below (2));
    }
    appendText (out, "CcnK", false);
    appendBE32 (out, random.pick (sizes));
    appendText (out, random.below (2) == 0 ? "FBCh" : "FxBk", false);
    appendBE32 (out, (std::uint32_t) random.below (3));
    appendText (out, "Mrva", false);
    appendBE32 (out, 1);
    appendBE32 (out, random.below (2) == 0 ? 1u : random.pick (sizes)); // programs
    appendBE32 (out, 0);                                                // current program
    out.resize (out.size() + 124);                                      // reserved
    appendBE32 (out, random.pick (sizes));                              // chunk size
    out.insert (out.end(), original.begin(), original.end());
    return out;
}
} // namespace

std::optional<ComponentStateLayout> ComponentStateLayout::of (const Bytes& state)
{
    if (state.size() < blockHeaderBytes + 8 + 8 + magicBytes || std::memcmp (state.data(), "VC2!", 4) != 0)
        return {};
    ComponentStateLayout layout;
    layout.magic = state.size() - magicBytes;
    layout.sizeField = layout.magic - 8;
    if (std::memcmp (state.data() + layout.magic, privateMagic, magicBytes) != 0)
        return {};
    const auto privateSize = readLE (state, layout.sizeField, 8);
    if (privateSize + 8 + blockHeaderBytes > layout.sizeField)
        return {};
    layout.privateData = layout.sizeField - (std::size_t) privateSize;
    layout.markerField = layout.privateData - 8;
    if (readLE (state, layout.markerField, 8) != 0 || blockHeaderBytes + readLE (state, 4, 4) + 1 != layout.markerField)
        return {};
    return layout;
}

const char* nameOf (Damage d)
{
    switch (d)
    {
        case Damage::bitFlips: return "bit flips";
        case Damage::trailerBitFlips: return "bit flips in the trailer";
        case Damage::truncation: return "truncation";
        case Damage::duplicatedChunk: return "duplicated chunk";
        case Damage::swappedChunks: return "swapped chunks";
        case Damage::sizeField: return "size field";
        case Damage::magicWithWrongSize: return "magic kept, wrong size";
        case Damage::hostilePrivateData: return "hostile private data";
        case Damage::foreignHeader: return "foreign header";
        case Damage::count: break;
    }
    return "?";
}

Damage kindOfCase (int index)
{
    return (Damage) (index % (int) Damage::count);
}

Bytes damagedCase (const Bytes& original, const ComponentStateLayout& layout, std::uint64_t seed, int index)
{
    // Every case from a seed of its own, so that a case reads the same whatever ran before it.
    const std::uint64_t spread = 0xd1b54a32d192ed03u;
    Random random (Random (seed ^ (static_cast<std::uint64_t> (index) * spread)).next());
    const auto size = original.size();

    switch (kindOfCase (index))
    {
        case Damage::bitFlips:
            return flipBits (original, 0, size, (int) random.between (1, 8), random);

        case Damage::trailerBitFlips:
            return flipBits (original, layout.markerField, size, (int) random.between (1, 4), random);

        case Damage::truncation:
        {
            // Anywhere, or inside the trailer, where the sizes are.
            const auto from = random.below (2) == 0 ? 0 : layout.markerField;
            return { original.begin(), original.begin() + (long) random.between (from, size - 1) };
        }

        case Damage::duplicatedChunk:
        {
            const auto from = random.below (size);
            const auto length = random.between (1, std::min<std::size_t> (size - from, 400));
            const Bytes chunk (original.begin() + (long) from, original.begin() + (long) (from + length));
            Bytes out = original;
            // At the end half of the time: a chunk that ends in the magic then ends the state too.
            const auto at = random.below (2) == 0 ? size : random.below (size + 1);
            out.insert (out.begin() + (long) at, chunk.begin(), chunk.end());
            return out;
        }

        case Damage::swappedChunks:
        {
            // Two chunks, not overlapping, of lengths that may differ, trade places.
            const auto a = random.below (size - 1);
            const auto aLength = random.between (1, std::min<std::size_t> (size - 1 - a, 200));
            const auto b = random.between (a + aLength, size - 1);
            const auto bLength = random.between (1, std::min<std::size_t> (size - b, 200));
            Bytes out (original.begin(), original.begin() + (long) a);
            out.insert (out.end(), original.begin() + (long) b, original.begin() + (long) (b + bLength));
            out.insert (out.end(), original.begin() + (long) (a + aLength), original.begin() + (long) b);
            out.insert (out.end(), original.begin() + (long) a, original.begin() + (long) (a + aLength));
            out.insert (out.end(), original.begin() + (long) (b + bLength), original.end());
            return out;
        }

        case Damage::sizeField:
        {
            // The processor's 32-bit text length, the trailer's leading zero or its 64-bit size:
            // zero, small, as large as the state or just past it, huge, negative.
            Bytes out = original;
            const std::uint64_t values[] = { 0, 1, 8, size, size + 1, layout.sizeField, layout.sizeField + 1,
                                             0x7fffffffull, 0x80000000ull, 0xffffffffull,
                                             (std::uint64_t) std::numeric_limits<std::int64_t>::max(),
                                             (std::uint64_t) std::numeric_limits<std::int64_t>::min(),
                                             (std::uint64_t) -1, (std::uint64_t) -2, (std::uint64_t) -(std::int64_t) size,
                                             random.next() };
            const auto value = random.pick (values);
            switch (random.below (3))
            {
                case 0: writeLE (out, layout.lengthField, 4, value); break;
                case 1: writeLE (out, layout.markerField, 8, value); break;
                default: writeLE (out, layout.sizeField, 8, value); break;
            }
            return out;
        }

        case Damage::magicWithWrongSize:
        {
            // The magic where it belongs and a size that cannot be: more than precedes it, or so
            // much that nothing is left for the processor's block or the trailer's leading zero.
            Bytes out = original;
            const auto precedes = (std::uint64_t) layout.sizeField;
            const std::uint64_t sizes[] = { precedes + 1 + random.below (64), precedes - random.below (8),
                                            precedes + random.next() % (1ull << 40), random.next() | (1ull << 63) };
            writeLE (out, layout.sizeField, 8, random.pick (sizes));
            if (random.below (3) == 0)
                out.erase (out.begin() + (long) random.between (blockHeaderBytes, layout.sizeField - 1)); // and a byte lost before it
            return out;
        }

        case Damage::hostilePrivateData:
            return withPrivateData (original, layout, hostilePrivateTree (random));

        case Damage::foreignHeader:
            return behindForeignHeader (original, random);

        case Damage::count: break;
    }
    return original;
}
} // namespace morva::test
