#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>
#include <functional>
#include <set>

namespace morva::test
{
/** Paints a component (and its children) over an opaque background into a new image. */
template <typename ComponentType>
juce::Image renderOver (ComponentType& component, juce::Colour background)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()),
                       true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (background);
    component.paintEntireComponent (g, true);
    return image;
}

/** Sum of the absolute RGB differences. */
inline int rgbDistance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
           + std::abs (a.getBlue() - b.getBlue());
}

inline int countPixels (const juce::Image& image, juce::Rectangle<int> area,
                        const std::function<bool (juce::Colour)>& predicate)
{
    area = area.getIntersection (image.getBounds());
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (predicate (image.getPixelAt (x, y)))
                ++n;
    return n;
}

/** Pixels within `tolerance` (summed RGB) of a colour. */
inline int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 24)
{
    return countPixels (image, area, [&] (juce::Colour c) { return rgbDistance (c, colour) <= tolerance; });
}

/** Pixels that differ from a colour by more than `tolerance`. */
inline int countInk (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background, int tolerance = 24)
{
    return countPixels (image, area, [&] (juce::Colour c) { return rgbDistance (c, background) > tolerance; });
}
/** Share of pixels that differ clearly from a colour, and the number of distinct colours. */
struct Ink
{
    double fraction = 0.0;
    size_t colours = 0;
};

inline Ink measureInk (const juce::Image& image, juce::Colour background)
{
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            colours.insert (image.getPixelAt (x, y).getARGB());
    const int ink = countInk (image, image.getBounds(), background);
    return { (double) ink / (double) std::max (1, image.getWidth() * image.getHeight()), colours.size() };
}

/** Distinct colours on every second pixel of every second row: enough to tell a drawn window
    from an empty or flat one, at a quarter of the cost. */
inline int distinctColours (const juce::Image& image)
{
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
            colours.insert (image.getPixelAt (x, y).getARGB());
    return (int) colours.size();
}
} // namespace morva::test
