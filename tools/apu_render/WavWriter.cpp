/*
 * Writes two float channels as a 16-bit stereo PCM WAV. The file has a 44-byte RIFF header
 * followed by interleaved frames, all integers little-endian via put16 and put32. If the stream
 * reports an error after writing, the partial file is removed and false is returned.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace morva::apurender
{

namespace
{
    void put16 (std::ofstream& out, std::uint16_t v)
    {
        // Bytes are written low first, so the output is little-endian whatever the host's byte
        // order.
        const char bytes[] = { static_cast<char> (v & 0xff), static_cast<char> (v >> 8) };
        out.write (bytes, 2);
    }

    void put32 (std::ofstream& out, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.put (static_cast<char> ((v >> (8 * i)) & 0xff));
    }

    std::int16_t toPcm (float x)
    {
        // Samples are clamped to [-1, 1] and scaled by 32767; 0.5 becomes 16384, and -1 becomes
        // -32767, never -32768.
        return static_cast<std::int16_t> (std::lround (std::clamp (x, -1.0f, 1.0f) * 32767.0f));
    }
}

bool writeStereoWav (const std::string& path, const std::vector<float>& left, const std::vector<float>& right,
                     int sampleRate)
{
    // Only as many frames as the shorter channel holds are written; extra samples on the longer
    // side are dropped.
    const size_t frames = std::min (left.size(), right.size());
    // Four bytes per frame: two channels of two bytes each.
    const auto dataBytes = static_cast<std::uint32_t> (frames * 4);
    {
        std::ofstream out (path, std::ios::binary | std::ios::trunc);
        if (! out)
            return false;
        out.write ("RIFF", 4);
        // The RIFF size counts everything after its own 8-byte header: 36 header bytes plus the
        // data.
        put32 (out, 36 + dataBytes);
        out.write ("WAVEfmt ", 8);
        put32 (out, 16);
        put16 (out, 1); // PCM
        put16 (out, 2);
        put32 (out, static_cast<std::uint32_t> (sampleRate));
        // The byte rate is the sample rate times the 4-byte frame, and the block align below is
        // that same 4.
        put32 (out, static_cast<std::uint32_t> (sampleRate) * 4);
        put16 (out, 4);
        put16 (out, 16);
        out.write ("data", 4);
        put32 (out, dataBytes);
        for (size_t i = 0; i < frames; ++i)
        {
            put16 (out, static_cast<std::uint16_t> (toPcm (left[i])));
            put16 (out, static_cast<std::uint16_t> (toPcm (right[i])));
        }
        if (out.good())
            return true;
    }
    // This is reached only after the stream's scope has closed it, so the partial file can be
    // removed.
    std::remove (path.c_str());
    return false;
}

} // namespace morva::apurender
