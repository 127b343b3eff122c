#pragma once

// An independent WCAG 2 contrast measure for the tests: double precision and the sRGB
// standard's linearisation threshold, written apart from the code under test.

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>

namespace morva::test
{
inline double srgbToLinear (int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow ((c + 0.055) / 1.055, 2.4);
}

inline double wcagLuminance (juce::Colour c)
{
    return 0.2126 * srgbToLinear (c.getRed()) + 0.7152 * srgbToLinear (c.getGreen()) + 0.0722 * srgbToLinear (c.getBlue());
}

inline double wcagContrast (juce::Colour a, juce::Colour b)
{
    const double la = wcagLuminance (a), lb = wcagLuminance (b);
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}
} // namespace morva::test
