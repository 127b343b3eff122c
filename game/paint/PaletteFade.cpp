/*
 * Fades colours and images toward black by snapping each colour to the nearest entry of a fixed
 * 64-entry palette and stepping it down whole rows. paletteShade does the work for one colour,
 * using nearestEntry's process-wide memo over findNearestEntry's weighted search. fadePixels walks
 * an image's bitmap through PixelCodec and shades each distinct colour once per pass.
 * makePaletteFadedCopy and drawPaletteFaded wrap that pass for copies and for drawing. The memo in
 * nearestEntry is shared state that is not locked, which is why the header limits paletteShade to
 * the message thread.
 */
#include "PaletteFade.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <unordered_map>

namespace morva::game
{
namespace
{
/** The 2C02 picture processor's palette, darkest row first; columns 13..15 never match. */
constexpr std::array<juce::uint32, 64> nesPalette {
    0x7c7c7c, 0x0000fc, 0x0000bc, 0x4428bc, 0x940084, 0xa80020, 0xa81000, 0x881400,
    0x503000, 0x007800, 0x006800, 0x005800, 0x004058, 0x000000, 0x000000, 0x000000,
    0xbcbcbc, 0x0078f8, 0x0058f8, 0x6844fc, 0xd800cc, 0xe40058, 0xf83800, 0xe45c10,
    0xac7c00, 0x00b800, 0x00a800, 0x00a844, 0x008888, 0x000000, 0x000000, 0x000000,
    0xf8f8f8, 0x3cbcfc, 0x6888fc, 0x9878f8, 0xf878f8, 0xf85898, 0xf87858, 0xfca044,
    0xf8b800, 0xb8f818, 0x58d854, 0x58f898, 0x00e8d8, 0x787878, 0x000000, 0x000000,
    0xfcfcfc, 0xa4e4fc, 0xb8b8f8, 0xd8b8f8, 0xf8b8f8, 0xf8a4c0, 0xf0d0b0, 0xfce0a8,
    0xf8d878, 0xd8f878, 0xb8f8b8, 0xb8f8d8, 0x00fcfc, 0xf8d8f8, 0x000000, 0x000000,
};
// The nearest search skips entries whose column is 13 or above, so a matched colour always comes
// from columns 0..12 and keeps that column as it drops rows.
constexpr int paletteColumns = 16, matchedColumns = 13;
constexpr juce::uint32 opaqueBlack = 0xff000000u;

int channel (juce::uint32 rgb, int shift) { return (int) ((rgb >> shift) & 0xffu); }

// Uses a weighted squared RGB distance with weights 2, 4 and 3 for red, green and blue; for
// example, 0xffffff against 0xfcfcfc gives 2·9 + 4·9 + 3·9 = 81.
int findNearestEntry (juce::uint32 rgb)
{
    int best = 0;
    // Starting from the largest long means index 0, the first entry not skipped, always replaces
    // it.
    long bestDistance = std::numeric_limits<long>::max();
    for (int index = 0; index < (int) nesPalette.size(); ++index)
    {
        if (index % paletteColumns >= matchedColumns)
            continue;
        const auto entry = nesPalette[(size_t) index];
        const long dr = channel (rgb, 16) - channel (entry, 16);
        const long dg = channel (rgb, 8) - channel (entry, 8);
        const long db = channel (rgb, 0) - channel (entry, 0);
        const long distance = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
        if (distance < bestDistance) // ties keep the lower index
        {
            bestDistance = distance;
            best = index;
        }
    }
    return best;
}

// Memoises findNearestEntry per 24-bit colour, and entries are never evicted; the caller strips
// alpha, so colours that differ only in alpha share one entry.
int nearestEntry (juce::uint32 rgb)
{
    // The game's colours are few, so this stays small; it lives as long as the process.
    static std::map<juce::uint32, int> nearest;
    if (const auto it = nearest.find (rgb); it != nearest.end())
        return it->second;
    return nearest.emplace (rgb, findNearestEntry (rgb)).first->second;
}

/** How a pixel format's bytes are read as a colour and written back. */
struct PixelCodec
{
    juce::Image::PixelFormat format;

    // Returns 0xAARRGGBB from the stored bytes: ARGB reads four bytes with blue first, RGB forces
    // alpha to 0xff, and a single-channel byte is copied into all four channels, so 0x80 reads as
    // 0x80808080.
    juce::uint32 read (const juce::uint8* p) const noexcept
    {
        switch (format)
        {
            case juce::Image::ARGB: return (juce::uint32) p[3] << 24 | (juce::uint32) p[2] << 16 | (juce::uint32) p[1] << 8 | p[0];
            case juce::Image::RGB: return opaqueBlack | (juce::uint32) p[2] << 16 | (juce::uint32) p[1] << 8 | p[0];
            case juce::Image::SingleChannel:
            case juce::Image::UnknownFormat:
            default: return (juce::uint32) p[0] * 0x01010101u;
        }
    }

    // The inverse of read for ARGB and RGB; for single-channel and unknown formats only the
    // colour's top byte is stored.
    void write (juce::uint8* p, juce::uint32 argb) const noexcept
    {
        switch (format)
        {
            case juce::Image::ARGB: p[3] = (juce::uint8) (argb >> 24); [[fallthrough]];
            case juce::Image::RGB: p[0] = (juce::uint8) argb; p[1] = (juce::uint8) (argb >> 8); p[2] = (juce::uint8) (argb >> 16); break;
            case juce::Image::SingleChannel:
            case juce::Image::UnknownFormat:
            default: p[0] = (juce::uint8) (argb >> 24); break;
        }
    }
};

// Rewrites every pixel in place with its shade, with two caches: lastIn and lastOut skip any
// lookup while a run of equal pixels continues, and seen computes each distinct colour's shade
// once per call.
void fadePixels (juce::Image& image, int level)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    const PixelCodec codec { image.getFormat() };

    // Pixel art runs in long stretches of few colours: remember the last one and every other.
    std::unordered_map<juce::uint32, juce::uint32> seen;
    // lastOut starts as the shade of opaque black, which is what a pixel read as 0 maps to, so
    // leading zero pixels get the right result without touching the map.
    juce::uint32 lastIn = 0, lastOut = paletteShade (opaqueBlack, level);
    for (int y = 0; y < data.height; ++y)
    {
        auto* p = data.getLinePointer (y);
        for (int x = 0; x < data.width; ++x, p += data.pixelStride)
        {
            const auto in = codec.read (p);
            if (in != lastIn)
            {
                // try_emplace inserts a placeholder only for a new colour, and the shade is filled
                // in just after; the key keeps the pixel's own alpha, while the shade is taken
                // with alpha forced opaque.
                auto [it, added] = seen.try_emplace (in, 0u);
                if (added)
                    it->second = paletteShade (in | opaqueBlack, level);
                lastIn = in;
                lastOut = it->second;
            }
            codec.write (p, lastOut);
        }
    }
}
} // namespace

// level is the number of rows to darken; for example, a colour nearest index 0x21 (row 2, column
// 1) becomes entry 0x11 at level 1, but at level 3 the row would be -1, so the result is black.
juce::uint32 paletteShade (juce::uint32 argb, int level)
{
    if (level <= 0)
        return argb;

    // The brightest channel, not the sum, decides the near-black cut, so 0x190000 (red 25) is
    // black while 0x1a0000 goes on to the search.
    const int brightest = std::max ({ channel (argb, 16), channel (argb, 8), channel (argb, 0) });
    if (level >= 4 || brightest < 26) // below 0.1 of full brightness
        return opaqueBlack;

    // Alpha is masked off so the memo keys on the colour alone.
    const int index = nearestEntry (argb & 0xffffffu);
    const int row = index / paletteColumns - level;
    return row >= 0 ? opaqueBlack | nesPalette[(size_t) (row * paletteColumns + index % paletteColumns)] : opaqueBlack;
}

// Returns an invalid image for an invalid source; otherwise it fades a duplicate and leaves the
// source's pixels as they were.
juce::Image makePaletteFadedCopy (const juce::Image& source, int level)
{
    if (! source.isValid())
        return {};
    auto copy = source.createCopy();
    fadePixels (copy, level);
    return copy;
}

// Level 0 or below draws nothing here, whereas makePaletteFadedCopy at level 0 would still return
// a copy with every pixel made opaque.
void drawPaletteFaded (juce::Graphics& g, const juce::Image& source, int level)
{
    if (level <= 0)
        return;
    const auto faded = makePaletteFadedCopy (source, level);
    if (faded.isValid() && ! g.isClipEmpty())
        g.drawImageAt (faded, 0, 0);
}

} // namespace morva::game
