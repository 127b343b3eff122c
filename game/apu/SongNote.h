#pragma once

#include <cstdint>

namespace morva
{

/** One note of a stored song track. The tables are sorted by start. */
struct SongNote
{
    std::int32_t start = 0;  ///< ms of song time
    std::int32_t length = 0; ///< ms
    std::uint8_t note = 0;   ///< MIDI note on pulse and triangle; noise: period index 0..15, or 0 for drums
    std::uint8_t volume = 0; ///< 0..15
    std::uint8_t kind = 0;   ///< 1 pulse 25 %; 0, 2, 3 pulse 50 % (tonal noise on the noise voice); 4..6 drums
    std::uint8_t reserved = 0;

    /** Drum hits keep sounding past their stored length: the drum's own decay ends them. */
    bool isDrum() const noexcept { return kind >= 4; }
};

static_assert (sizeof (SongNote) == 12, "song tables are stored as 12-byte records");

/** One stored track: its notes in start order. */
struct TrackTable
{
    const SongNote* notes = nullptr;
    int count = 0;

    const SongNote* begin() const noexcept { return notes; }
    const SongNote* end() const noexcept { return notes + count; }
};

} // namespace morva
