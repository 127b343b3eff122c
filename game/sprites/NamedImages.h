#pragma once

#include <juce_graphics/juce_graphics.h>

namespace morva::game
{

/** True when a resource of exactly this name is stored. */
bool isStoredResourceName (const juce::String& key);

/** The stored image named name + "_" + extension, decoded by the first image format that
    understands its bytes (PNG, JPEG, GIF). A null image when no such resource is stored (its
    bytes are then never fetched), when it holds fewer than 5 bytes or when no format reads it. */
juce::Image loadNamedImage (const juce::String& name, const juce::String& extension);

/** The stored bytes of a resource as a typeface; null when missing or unreadable. */
juce::Typeface::Ptr loadNamedTypeface (const juce::String& key);

} // namespace morva::game
