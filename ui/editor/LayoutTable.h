#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** One named element of the editor's layout, in design coordinates. */
struct LayoutEntry
{
    const char* name;
    juce::Rectangle<int> rect;
};

namespace morva::layout
{
/** The thirty built-in entries, in lookup order. */
const std::vector<LayoutEntry>& builtInLayout();

/** The rectangle of a named element in design coordinates, empty for an unknown name. Names
    compare exactly. */
juce::Rectangle<int> rectOf (const char* name);
} // namespace morva::layout
