/*
 * Caches static drawing as device-resolution images and memoises text widths. CachedLayer::draw
 * snaps its area to whole device pixels and redraws the image only when the area, scale, caller
 * key or palette fingerprint has changed. It then blits the image back through the inverse
 * transform. The fingerprint is taken on each draw, so a theme switch redraws every layer without
 * anyone calling reset.
 */
#include "PaintCache.h"

#include "ThemePalette.h"

#include <cmath>
#include <map>
#include <tuple>

namespace morva::rackdraw
{

juce::uint64 paletteFingerprint()
{
    // FNV-1a style: each value is xored in, then the state is multiplied by the prime.
    juce::uint64 h = 14695981039346656037ull;
    auto mix = [&h] (juce::uint64 v)
    {
        h ^= v;
        h *= 1099511628211ull;
    };

    for (const auto& role : ThemePalette::colourRoles)
        mix (role.colour->getARGB());
    // Floats count in steps of 1/65536 (0.5 mixes in 32768), so a smaller change leaves the
    // fingerprint as it was.
    for (float f : { ThemePalette::tabTintBrightness, ThemePalette::lcdButtonEdgeAlpha, ThemePalette::bandShade, ThemePalette::bandGlow })
        mix ((juce::uint64) juce::roundToInt (f * 65536.0f));
    for (bool b : { ThemePalette::isLightTheme, ThemePalette::highlightUsesLcdText, ThemePalette::flatStyle,
                    ThemePalette::drawsPanelDots, ThemePalette::drawsScrews })
        mix (b ? 1u : 2u);
    return h;
}

float cachedStringWidth (const juce::Font& font, const juce::String& text)
{
    using Key = std::tuple<juce::String, juce::String, float, int, float>;
    static std::map<Key, float> widths;

    Key key { text, font.getTypefaceName(), font.getHeight(), font.getStyleFlags(), font.getHorizontalScale() };
    if (const auto found = widths.find (key); found != widths.end())
        return found->second;

    // At 256 entries the whole map is dropped, not just one entry; later measurements refill it.
    if (widths.size() >= 256)
        widths.clear();
    const float width = juce::GlyphArrangement::getStringWidth (font, text);
    widths.emplace (std::move (key), width);
    return width;
}

void CachedLayer::draw (juce::Graphics& g, juce::Rectangle<float> area, juce::uint64 key,
                        const std::function<void (juce::Graphics&)>& drawContent)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto device = area * scale;
    // Floor and ceil widen the area to whole device pixels. For example, x 10.3 to 20.7 at scale 2
    // is device 20.6 to 41.4, which gives x0 20, x1 42 and an image 22 pixels wide.
    const int x0 = (int) std::floor (device.getX()), y0 = (int) std::floor (device.getY());
    const int x1 = (int) std::ceil (device.getRight()), y1 = (int) std::ceil (device.getBottom());
    if (x1 <= x0 || y1 <= y0 || scale <= 0.0f)
        return;

    const auto palette = paletteFingerprint();
    if (! image.isValid() || area != cachedArea || ! juce::exactlyEqual (scale, cachedScale) || key != cachedKey
        || palette != cachedPalette)
    {
        image = juce::Image (opaque ? juce::Image::RGB : juce::Image::ARGB, x1 - x0, y1 - y0, true, juce::SoftwareImageType());
        juce::Graphics content (image);
        // Content is scaled to device pixels and shifted, so that device pixel (x0, y0) becomes
        // the image's origin.
        content.addTransform (juce::AffineTransform::scale (scale).translated ((float) -x0, (float) -y0));
        drawContent (content);

        cachedArea = area;
        cachedScale = scale;
        cachedKey = key;
        cachedPalette = palette;
    }

    juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    // Image pixel 0 maps to user x0/scale, which the context's own scale returns to device x0.
    // Because the pixels land whole, the lowest resampling quality is enough.
    g.drawImageTransformed (image, juce::AffineTransform::translation ((float) x0, (float) y0).scaled (1.0f / scale), false);
}

} // namespace morva::rackdraw
