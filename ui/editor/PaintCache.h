#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace morva::rackdraw
{
/** A piece of static drawing kept as an image at the device resolution it was last drawn at,
    so that repaints blit it instead of filling its gradients and grain again. The content is
    rendered through the same device transform (whole pixels apart), so the blit gives the same
    pixels as drawing directly. It is drawn anew when the area, the device scale, the caller's
    key or the theme palette change. Assumes a context that only scales and moves by whole
    device pixels, as the editor's painting does. */
class CachedLayer
{
public:
    /** An opaque layer must cover every pixel of its area; it is kept without alpha, which
        makes the blit a plain copy. */
    explicit CachedLayer (bool opaqueLayer = false) : opaque (opaqueLayer) {}

    /** Draws the content through the cache. area (current user coordinates) must hold all the
        content draws; key stands for whatever else the content depends on. */
    void draw (juce::Graphics& g, juce::Rectangle<float> area, juce::uint64 key,
               const std::function<void (juce::Graphics&)>& drawContent);

    /** Forgets the image. */
    void reset() { image = {}; }

private:
    bool opaque;
    juce::Image image;
    juce::Rectangle<float> cachedArea;
    float cachedScale = 0.0f;
    juce::uint64 cachedKey = 0, cachedPalette = 0;
};

/** A fingerprint of every colour, value and flag of the theme palette. */
juce::uint64 paletteFingerprint();

/** juce::GlyphArrangement::getStringWidth, remembered for the few fixed texts that painting
    measures on every repaint. Message thread only. */
float cachedStringWidth (const juce::Font& font, const juce::String& text);
} // namespace morva::rackdraw
