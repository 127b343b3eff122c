#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <map>

/*  Pictures the shows make from the stored ones: the medal's pixel pattern, the spinning
    medal's frames and sprites turned by an angle.
*/

namespace morva::game
{

/** The 7 x 7 medal, row by row: '.' empty, 'o' its rim, 'y' its shine, 'm' its gold. */
inline constexpr std::array<const char*, 7> medalPixelArt { "..ooo..", ".oyymo.", "oymmmmo", "ommmmmo",
                                                            "ommmmmo", ".ommmo.", "..ooo.." };
/** The colour of a character of the medal's pattern; 0 for '.'. */
juce::uint32 medalPixelColour (char c) noexcept;
/** The medal's pattern as a 7 x 7 picture. */
juce::Image makeMedalPixelImage();

/** A spinning medal seen at a width: a picture 2 x width wide and 2 x size high whose columns
    are the source's columns squeezed, every source pixel of alpha 128 or more an opaque 2 x 2
    block; at width 2 or less, the medal edge-on: an orange bar. */
juce::Image makeSpinFrame (const juce::Image& source, int size, int width);

/** A sprite turned by `angle` degrees and enlarged so that one of its pixels covers `scale`
    screen pixels when the result (S x S) is drawn at twice its size: its opaque pixels
    (alpha 128 or more) in their colour, the rest clear. Null for a null source. */
juce::Image makeRotatedSprite (const juce::Image& source, int scale, int angle);

/** Turned sprites, each made once and kept, by the sprite's id, the scale and the angle. */
class RotatedSpriteCache
{
public:
    /** The cache's key: the id in the top 32 bits, the scale in the next 16, the angle
        brought into 0..359 in the lowest 16; each field masked, so a negative angle or an odd
        id or scale never spills into another field. */
    static std::uint64_t makeKey (int id, int scale, int angle) noexcept;

    /** The turned sprite of that id, made from `source` the first time it is asked for. */
    juce::Image get (const juce::Image& source, int id, int scale, int angle);
    size_t size() const noexcept { return images.size(); }

private:
    std::map<std::uint64_t, juce::Image> images;
};

} // namespace morva::game
