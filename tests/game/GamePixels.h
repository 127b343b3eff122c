#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/*  Reading what the game's painters drew: where the ink is and what colour a pixel has, on
    320 x 480 frames or small test images.
*/

namespace morva::test
{
/** How many pixels of an area have exactly this colour. */
inline int countColour (const juce::Image& image, juce::Rectangle<int> area, juce::uint32 argb)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += image.getPixelAt (x, y).getARGB() == argb ? 1 : 0;
    return n;
}

inline int countColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    return countColour (image, area, colour.getARGB());
}

/** The smallest rectangle holding every pixel that differs from the background. */
inline juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Colour background = juce::Colours::transparentBlack)
{
    int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != background)
            {
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }
    return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (left, top, right - left + 1, bottom - top + 1);
}

/** The smallest rectangle holding every pixel where two pictures of one size differ. */
inline juce::Rectangle<int> diffBounds (const juce::Image& a, const juce::Image& b)
{
    int left = a.getWidth(), top = a.getHeight(), right = -1, bottom = -1;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
            {
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }
    return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (left, top, right - left + 1, bottom - top + 1);
}

/** Inked pixels, as in drawn, per column: which columns of an area hold any ink. */
inline std::vector<bool> inkedColumns (const juce::Image& image, juce::Rectangle<int> area,
                                       juce::Colour background = juce::Colours::transparentBlack)
{
    std::vector<bool> columns ((size_t) area.getWidth(), false);
    for (int x = area.getX(); x < area.getRight(); ++x)
        for (int y = area.getY(); y < area.getBottom(); ++y)
            if (image.getPixelAt (x, y) != background)
                columns[(size_t) (x - area.getX())] = true;
    return columns;
}

/** A transparent ARGB test image with a graphics context kept beside it. */
struct Canvas
{
    explicit Canvas (int w = 320, int h = 480) : image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType()), g (image) {}
    juce::Image image;
    juce::Graphics g;
};
} // namespace morva::test
