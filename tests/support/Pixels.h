#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>
#include <functional>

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
} // namespace morva::test
