/*
 * Builds the medal's pixel art, the frames of the spinning medal, and turned copies of sprites,
 * and caches those turned copies. RotatedSpriteCache::get packs id, scale and angle into one key,
 * builds the image only on a miss and keeps it for later calls.
 */
#include "ShowSprites.h"

#include <algorithm>
#include <cmath>

namespace morva::game
{

// Characters of the art map to opaque ARGB values; any other character gives 0, which the painter
// treats as clear.
juce::uint32 medalPixelColour (char c) noexcept
{
    switch (c)
    {
        case 'o': return 0xffb56b00;
        case 'y': return 0xffffde5a;
        case 'm': return 0xfff7b500;
        default: return 0;
    }
}

juce::Image makeMedalPixelImage()
{
    juce::Image image (juce::Image::ARGB, 7, 7, true, juce::SoftwareImageType());
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
            if (const auto colour = medalPixelColour (medalPixelArt[(size_t) r][c]); colour != 0)
                image.setPixelAt (c, r, juce::Colour (colour));
    return image;
}

juce::Image makeSpinFrame (const juce::Image& source, int size, int width)
{
    width = std::max (width, 1);
    size = std::max (size, 1);
    // The frame is 2 * width by 2 * size, and each sampled source pixel is drawn as a 2x2 block.
    juce::Image frame (juce::Image::ARGB, 2 * width, 2 * size, true, juce::SoftwareImageType());
    juce::Graphics g (frame);
    // At width 2 or less, the source is ignored and a solid bar is drawn, leaving 2 rows clear at
    // top and bottom: width 1 and size 7 give a 2 x 14 frame with the bar on rows 2..11.
    if (width <= 2)
    {
        g.setColour (juce::Colour (0xffb56b00));
        g.fillRect (0, 2, 2 * width, 2 * size - 4);
        return frame;
    }
    if (! source.isValid())
        return frame;
    for (int i = 0; i < width; ++i)
    {
        // Picks the source column under the centre of narrowed column i: size 28, width 14, i = 3
        // gives floor(3.5 * 2) = 7.
        const int c = std::clamp ((int) std::floor (((float) i + 0.5f) * (float) size / (float) width), 0, size - 1);
        for (int r = 0; r < size; ++r)
        {
            const auto pixel = source.getPixelAt (c, r);
            if (pixel.getAlpha() < 128)
                continue;
            g.setColour (pixel.withAlpha ((juce::uint8) 255));
            g.fillRect (2 * i, 2 * r, 2, 2);
        }
    }
    return frame;
}

juce::Image makeRotatedSprite (const juce::Image& source, int scale, int angle)
{
    if (! source.isValid())
        return {};
    scale = std::max (scale, 1);
    const int w = source.getWidth(), h = source.getHeight();
    const double diagonal = std::sqrt ((double) (w * w + h * h));
    const int n = (int) std::ceil (diagonal * scale / 2.0);
    // Makes the side even and at least n + 2: n = 7 gives 10, and n = 8 also gives 10.
    const int side = n + 2 + (n % 2);
    const double a = angle * 3.14159265358979 / 180.0, cosA = std::cos (a), sinA = std::sin (a);

    juce::Image result (juce::Image::ARGB, side, side, true, juce::SoftwareImageType());
    const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
        {
            // dx and dy are twice the offset from the result's centre, so each source pixel spans
            // scale / 2 result pixels. Each result pixel is mapped back to the source by rotating
            // these offsets.
            const double dx = 2 * j - side + 1, dy = 2 * i - side + 1;
            const int sx = (int) std::floor ((dx * cosA - dy * sinA) / scale + w / 2.0);
            const int sy = (int) std::floor ((dx * sinA + dy * cosA) / scale + h / 2.0);
            if (sx < 0 || sy < 0 || sx >= w || sy >= h)
                continue;
            const auto pixel = in.getPixelColour (sx, sy);
            if (pixel.getAlpha() >= 128)
                out.setPixelColour (j, i, pixel.withAlpha ((juce::uint8) 255));
        }
    return result;
}

std::uint64_t RotatedSpriteCache::makeKey (int id, int scale, int angle) noexcept
{
    // The angle is wrapped into 0..359, so -90 and 270 share one entry.
    const auto turned = (std::uint64_t) (((angle % 360) + 360) % 360);
    // The id fills the upper 32 bits, the low 16 bits of the scale sit in bits 16-31, and the
    // angle takes the low bits.
    return ((std::uint64_t) (std::uint32_t) id << 32) | (((std::uint64_t) (std::uint32_t) scale & 0xffffu) << 16) | turned;
}

juce::Image RotatedSpriteCache::get (const juce::Image& source, int id, int scale, int angle)
{
    const auto key = makeKey (id, scale, angle);
    // On a hit, the stored image is returned; on a miss, the image is built and stored, including
    // a null result for a null source.
    if (const auto it = images.find (key); it != images.end())
        return it->second;
    auto image = makeRotatedSprite (source, scale, angle);
    images.emplace (key, image);
    return image;
}

} // namespace morva::game
