#pragma once

#include <juce_core/juce_core.h>

namespace morva
{

enum class BoundedRead
{
    ok,
    tooLarge,  ///< the file holds more than the bound
    missing,   ///< nothing at that path (any more)
    folder,    ///< a folder, not a file
    unreadable ///< not a plain file (a pipe, a device), not ours to read, or a read failed
};

/** Reads a whole plain file of at most maxBytes into bytes. Never blocks on a pipe or reads an
    endless device: the file is opened without waiting and refused unless it is a regular file,
    and no more than maxBytes + 1 bytes are ever read. */
BoundedRead readBoundedFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes);

} // namespace morva
