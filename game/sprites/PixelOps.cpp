/*
 * Pixel transforms that derive the game's sprites from the stored pictures. mapPixels edits an
 * image in place through unpremultiplied colours and writes back only the pixels that changed.
 * remap builds a new ARGB image by copying stored premultiplied pixels from a computed source
 * position. The mirror and upside-down copies use remap. The silhouette, hard-alpha, grey and
 * saturation changes use mapPixels, either in place or on a fresh copy.
 */
#include "PixelOps.h"

#include <algorithm>
#include <cmath>

namespace morva::game
{
namespace
{
/** Calls f (colour) -> colour for every pixel, in place. A pixel f leaves as it is is not
    written back, so it keeps its stored value exactly. */
template <typename Function>
void mapPixels (juce::Image& image, Function f)
{
    if (! image.isValid())
        return;
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
        {
            const auto before = data.getPixelColour (x, y);
            const auto after = f (before);
            if (after != before)
                data.setPixelColour (x, y, after);
        }
}

/** A new ARGB image of the same size; pixel (x, y) is the source's pixel at source (x, y). */
template <typename SourceOf>
juce::Image remap (const juce::Image& image, SourceOf sourceOf)
{
    if (! image.isValid())
        return {};

    // The source is converted to ARGB so the PixelARGB reads below match its layout even for RGB
    // or single-channel input.
    const auto source = image.convertedToFormat (juce::Image::ARGB);
    juce::Image result (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
    const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
        {
            // sourceOf must return a point inside the image: for a mirror of width 10, x = 0 reads
            // source x = 9.
            const auto p = sourceOf (x, y);
            // Premultiplied pixels copied as they are: a copy, not a re-rounding.
            *reinterpret_cast<juce::PixelARGB*> (out.getPixelPointer (x, y))
                = *reinterpret_cast<const juce::PixelARGB*> (in.getPixelPointer (p.x, p.y));
        }
    return result;
}
} // namespace

void makeSilhouette (juce::Image& image)
{
    mapPixels (image, [] (juce::Colour c)
    {
        // Pixels with alpha 7 or less are left as they are, so faint fringes keep their colour.
        return c.getAlpha() > 7 ? juce::Colour ((juce::uint8) 18, (juce::uint8) 18, (juce::uint8) 20, c.getAlpha()) : c;
    });
}

void hardenAlpha (juce::Image& image)
{
    // Alpha 127 becomes a fully transparent pixel; alpha 128 becomes opaque.
    mapPixels (image, [] (juce::Colour c) { return c.getAlpha() < 128 ? juce::Colour() : c.withAlpha ((juce::uint8) 255); });
}

juce::Image makeQuarterTurnedImage (const juce::Image& image)
{
    if (! image.isValid())
        return {};
    const int w = image.getWidth(), h = image.getHeight();
    // Width and height swap: in a source 4 wide and 2 tall, pixel (3, 0) lands at (1, 3) of a
    // result 2 wide and 4 tall.
    juce::Image turned (juce::Image::ARGB, h, w, true, juce::SoftwareImageType());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            turned.setPixelAt (h - 1 - y, x, image.getPixelAt (x, y));
    return turned;
}

juce::Image makeMirroredImage (const juce::Image& image)
{
    const int w = image.getWidth();
    return remap (image, [w] (int x, int y) { return juce::Point<int> (w - 1 - x, y); });
}

juce::Image makeUpsideDownImage (const juce::Image& image)
{
    const int h = image.getHeight();
    return remap (image, [h] (int x, int y) { return juce::Point<int> (x, h - 1 - y); });
}

void clearKeyColour (juce::Image& image, juce::Colour key)
{
    if (! image.isValid())
        return;
    // The image is replaced by an ARGB conversion, so the PixelARGB cast below matches the layout.
    image = image.convertedToFormat (juce::Image::ARGB);

    // Compared as stored (premultiplied): the key at the pixel's own alpha. Reading the
    // pixel back unpremultiplied would round a translucent key colour away from the key.
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
        {
            auto& p = *reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y));
            // The key is premultiplied at the pixel's own alpha, so a translucent key-coloured
            // pixel matches as stored.
            auto k = juce::PixelARGB (p.getAlpha(), key.getRed(), key.getGreen(), key.getBlue());
            k.premultiply();
            if (p.getRed() == k.getRed() && p.getGreen() == k.getGreen() && p.getBlue() == k.getBlue())
                p.setARGB (0, 0, 0, 0);
        }
}

juce::Image makeGreySprite (const juce::Image& image)
{
    if (! image.isValid())
        return {};
    auto copy = image.createCopy();
    mapPixels (copy, [] (juce::Colour c)
    {
        if (c.getAlpha() < 128)
            return c;
        // In hundredths, so that halves round as halves: 0.59 and 0.55 have no exact binary form.
        const int luma = (30 * c.getRed() + 59 * c.getGreen() + 11 * c.getBlue() + 50) / 100;
        const auto v = (juce::uint8) std::min (230, (55 * luma + 11000 + 50) / 100);
        return juce::Colour (v, v, v, c.getAlpha());
    });
    return copy;
}

juce::Image adjustImageSaturation (const juce::Image& image, float saturation)
{
    if (! image.isValid())
        return {};
    auto copy = image.createCopy();
    mapPixels (copy, [saturation] (juce::Colour c)
    {
        // Fully transparent pixels are returned unchanged, so they are never rewritten.
        if (c.getAlpha() == 0)
            return c;
        const float luma = 0.299f * c.getRed() + 0.587f * c.getGreen() + 0.114f * c.getBlue();
        const auto channel = [luma, saturation] (juce::uint8 v)
        {
            // At factor 0, every channel becomes the luma. Factors above 1 push channels away from
            // it and are clamped; the cast truncates the fraction.
            return (juce::uint8) std::clamp (luma + ((float) v - luma) * saturation, 0.0f, 255.0f);
        };
        return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
    });
    return copy;
}

juce::Image scaleToHeight (const juce::Image& image, int height)
{
    if (! image.isValid() || height < 1)
        return {};
    // Integer division: 88 x 132 scaled to height 44 gives width 88 * 44 / 132 = 29.
    const int width = std::max (1, image.getWidth() * height / image.getHeight());
    return image.rescaled (width, height, juce::Graphics::lowResamplingQuality);
}

std::vector<juce::Point<int>> findOpaquePixels (const juce::Image& image)
{
    std::vector<juce::Point<int>> points;
    if (! image.isValid())
        return points;
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
            if (data.getPixelColour (x, y).getAlpha() == 255)
                points.emplace_back (x, y);
    return points;
}

} // namespace morva::game
