#pragma once

// Damage done to a plug-in's IComponent state as projects get damaged on disk or in transit, and
// as hostile files are made: seeded, so that a case number names the same damaged bytes on every
// run and machine.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morva::test
{
using Bytes = std::vector<std::uint8_t>;

/** Where the fields of a well-formed IComponent state lie: the processor's block ("VC2!", a
    32-bit length, the XML text), then the framework's trailer: a 64-bit zero, its private data
    (a ValueTree), the private data's 64-bit size, and the text "JUCEPrivateData". */
struct ComponentStateLayout
{
    std::size_t lengthField = 4;
    std::size_t markerField = 0;
    std::size_t privateData = 0;
    std::size_t sizeField = 0;
    std::size_t magic = 0;

    /** The layout of a state as the plug-in writes it; nothing for anything else. */
    static std::optional<ComponentStateLayout> of (const Bytes& state);
};

enum class Damage
{
    bitFlips,
    trailerBitFlips,
    truncation,
    duplicatedChunk,
    swappedChunks,
    sizeField,
    magicWithWrongSize,
    hostilePrivateData,
    foreignHeader,
    count
};

const char* nameOf (Damage);

/** Damaged case number `index` of the run seeded with `seed`: its kind is index modulo the
    number of kinds, and its bytes depend on the seed, the index and the original only. */
Bytes damagedCase (const Bytes& original, const ComponentStateLayout& layout, std::uint64_t seed, int index);

Damage kindOfCase (int index);
} // namespace morva::test
