/*
 * Provides shared pixel-art drawing helpers: nearest-neighbour image stretching with a
 * process-wide cache of stretched copies, flat shadows, a nine-slice bubble frame, a sparkle,
 * arrow markers and a hit test for three bottom buttons. drawImageScaled is the hub. drawSprite
 * routes through it, and it either draws an image directly or asks ScaledImages for a cached copy
 * keyed by pixel data and size. The shadow routines finish by setting the colour to opaque black,
 * and the image routines leave resampling quality low.
 */
#include "PixelDrawing.h"

#include "screen/ScreenPoint.h"

#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

namespace morva::game
{

// A parabola that peaks at 1 when x is 0.5; x 0.25 gives 0.75.
float hopCurve (float x) noexcept
{
    return x > 0.0f && x < 1.0f ? 4.0f * x * (1.0f - x) : 0.0f;
}

namespace
{
/** Stretched copies of pictures, by picture and size; each holds its picture's pixels, so a
    key cannot outlive what it names. */
class ScaledImages
{
public:
    // Looks up a copy by the source's pixel-data pointer and size under a spin lock. When 2048
    // copies are held, the whole map is cleared rather than trimmed. Each new copy is stored
    // together with its source, so the pointer in the key stays valid while the entry lives.
    juce::Image get (const juce::Image& image, int w, int h)
    {
        const Key key { image.getPixelData().get(), w, h };
        const juce::SpinLock::ScopedLockType hold (lock);
        if (const auto found = copies.find (key); found != copies.end())
            return found->second.copy;
        if (copies.size() >= capacity)
            copies.clear();

        auto copy = stretch (image, w, h);
        copies.emplace (key, Entry { image, copy });
        return copy;
    }

private:
    struct Key
    {
        const void* pixels;
        int w, h;
        bool operator< (const Key& other) const noexcept
        {
            return std::tie (pixels, w, h) < std::tie (other.pixels, other.w, other.h);
        }
    };
    struct Entry
    {
        juce::Image source, copy;
    };

    /** Each target pixel takes the source pixel under its centre, so a picture looks the same
        wherever it is drawn. */
    static juce::Image stretch (const juce::Image& image, int w, int h)
    {
        const auto source = image.convertedToFormat (juce::Image::ARGB);
        juce::Image copy (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData to (copy, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < h; ++y)
        {
            // Samples the source pixel under each target pixel's centre, sy = floor((2y + 1) ·
            // srcH / (2h)), in 64-bit to keep the product in range; scaling 16 rows to 32 maps y 0
            // and 1 to row 0 and y 2 to row 1.
            const int sy = std::min (from.height - 1, (int) (((std::int64_t) y * 2 + 1) * from.height / (2 * h)));
            for (int x = 0; x < w; ++x)
            {
                const int sx = std::min (from.width - 1, (int) (((std::int64_t) x * 2 + 1) * from.width / (2 * w)));
                // Both bitmaps are ARGB, so copying one pixel stride moves one whole pixel
                // unchanged.
                std::memcpy (to.getPixelPointer (x, y), from.getPixelPointer (sx, sy), (size_t) to.pixelStride);
            }
        }
        return copy;
    }

    static constexpr size_t capacity = 2048;
    juce::SpinLock lock;
    std::map<Key, Entry> copies;
};

// A function-local static, built on first use and shared by every drawImageScaled call.
ScaledImages& scaledImages()
{
    static ScaledImages images;
    return images;
}
} // namespace

// Returns early for a null image, an empty size, an empty clip or a rectangle outside the clip, so
// no copy is made for a picture that would not show; an image already at the target size is drawn
// as it is.
void drawImageScaled (juce::Graphics& g, const juce::Image& image, int x, int y, int w, int h)
{
    if (! image.isValid() || w <= 0 || h <= 0 || g.isClipEmpty())
        return;
    if (! g.clipRegionIntersects ({ x, y, w, h }))
        return;
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    if (w == image.getWidth() && h == image.getHeight())
        g.drawImageAt (image, x, y);
    else
        g.drawImageAt (scaledImages().get (image, w, h), x, y);
}

void drawSprite (juce::Graphics& g, const juce::Image& image, float x, float y, int size)
{
    if (! image.isValid())
        return;
    drawImageScaled (g, image, (int) std::nearbyint (x), (int) std::nearbyint (y), size, size);
}

void drawSpriteShadow (juce::Graphics& g, float cx, float cy, int width)
{
    g.setColour (juce::Colour (0x24000000));
    g.fillRect ((int) std::nearbyint (cx - (float) width / 2.0f), (int) std::nearbyint (cy + 2.0f), width, 4);
    g.setColour (juce::Colours::black);
}

void drawBounceShadow (juce::Graphics& g, float x, float y, float hop, float maxHop)
{
    // maxHop below 1 is treated as 1; rise 0.5 gives 28 - 6 = 22, which is cleared to a multiple
    // of 4 as 20.
    const float rise = juce::jlimit (0.0f, 1.0f, hop / std::max (maxHop, 1.0f));
    const int width = (int) std::nearbyint (28.0f - rise * 12.0f) & ~3;
    drawSpriteShadow (g, x, y, width);
}

void drawBubbleFrame (juce::Graphics& g, const juce::Image& bubble, int x, int y, int width, int height, bool tint)
{
    if (! bubble.isValid())
        return;
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    // Source cuts of the 144 x 32 picture and where they go.
    struct Span { int source, sourceSize, target, targetSize; };
    // Each axis is cut into 8-pixel ends and a middle; the ends double to 16 target pixels and the
    // middle stretches over the rest, so width 100 gives a 68-pixel middle column drawn from 128
    // source pixels.
    const Span columns[] { { 0, 8, x, 16 }, { 8, 128, x + 16, width - 32 }, { 136, 8, x + width - 16, 16 } };
    const Span rows[] { { 0, 8, y, 16 }, { 8, 16, y + 16, height - 32 }, { 24, 8, y + height - 16, 16 } };

    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            // At 32 or less the two ends alone fill the span, and the middle would have zero or
            // negative size.
            if ((c == 1 && width <= 32) || (r == 1 && height <= 32))
                continue;
            g.drawImage (bubble, columns[c].target, rows[r].target, columns[c].targetSize, rows[r].targetSize,
                         columns[c].source, rows[r].source, columns[c].sourceSize, rows[r].sourceSize, tint);
        }
}

void drawPixelSparkle (juce::Graphics& g, int x, int y, float t)
{
    // Only the first 0.36 s of each 2.4 s period draws. For a negative t, fmod keeps the sign, so
    // the index clamps to 0 and only the dot shows. As an example, p 0.15 gives index 2, which
    // means arms of 2.
    const float p = std::fmod (t, 2.4f);
    if (p >= 0.36f)
        return;

    static constexpr int arms[5] { 0, 1, 2, 1, 0 };
    const int arm = arms[juce::jlimit (0, 4, (int) (p / 0.072f))];

    g.setColour (juce::Colour (0xfffcfcfc));
    g.fillRect (x, y, 2, 2);
    for (int i = 1; i <= arm; ++i)
    {
        g.fillRect (x + 2 * i, y, 2, 2);
        g.fillRect (x - 2 * i, y, 2, 2);
        g.fillRect (x, y + 2 * i, 2, 2);
        g.fillRect (x, y - 2 * i, 2, 2);
    }
}

namespace
{
/** The 7 x 4 arrow: each cell first as a 6 x 6 dark square (the outline), then as a 2 x 2
    white one. */
void drawArrowCells (juce::Graphics& g, int left, int top, bool pointingDown)
{
    // Each string is one row of 7 cells, and the up arrow reads the rows bottom first; every
    // outline square is drawn before any white cell, so a neighbour's outline never covers a white
    // cell.
    static constexpr const char* rows[4] { "#######", ".#####.", "..###..", "...#..." };
    for (const bool outline : { true, false })
    {
        g.setColour (juce::Colour (outline ? 0xff111111u : 0xffffffffu));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 7; ++c)
                if (rows[pointingDown ? r : 3 - r][c] == '#')
                {
                    const int x = left + 2 * c, y = top + 2 * r;
                    outline ? g.fillRect (x - 2, y - 2, 6, 6) : g.fillRect (x, y, 2, 2);
                }
    }
}

// Integer division rounds toward zero, so 7 gives 6 and -7 gives -6.
constexpr int madeEven (int v) noexcept
{
    return v / 2 * 2;
}
} // namespace

void drawDownArrowMarker (juce::Graphics& g, int x, int y, int bob)
{
    // x - 7 centres the 14-pixel-wide arrow, and bob raises it 2 pixels per step.
    drawArrowCells (g, madeEven (x - 7), madeEven (y - 2 * bob), true);
}

void drawUpArrowMarker (juce::Graphics& g, int x, int y)
{
    drawArrowCells (g, madeEven (x - 7), madeEven (y), false);
}

void drawCellArrow (juce::Graphics& g, int left, int cellTop, int lift)
{
    // left is used as given, not made even; the top sits 12 pixels above the cell, so with lift 0
    // the tip cell ends at cellTop - 4.
    drawArrowCells (g, left, cellTop - 2 * lift - 12, true);
}

void drawSnappedShadow (juce::Graphics& g, float cx, float cy, int width)
{
    // Rounds halves up to the nearest even pixel: 5.0 gives floor(3.0) · 2 = 6, and 4.9 gives
    // floor(2.95) · 2 = 4.
    const auto snap = [] (float v) { return (int) std::floor (v / 2.0f + 0.5f) * 2; };
    width = width / 2 * 2;
    g.setColour (juce::Colour (0x24000000));
    g.fillRect (snap (cx - (float) width / 2.0f), snap (cy) + 2, width, 4);
    g.setColour (juce::Colours::black);
}

int getSceneButtonAt (float x, float y) noexcept
{
    // NaN or infinite coordinates return -1 before any conversion.
    if (! std::isfinite (x) || ! std::isfinite (y))
        return -1;
    const int xi = toScreenPixel (x), yi = toScreenPixel (y);
    struct Button { int id, cx, cy; };
    static constexpr Button buttons[] { { 6, 80, 390 }, { 5, 160, 390 }, { 2, 240, 390 } };
    for (const auto& b : buttons)
        if (xi >= b.cx - 32 && xi < b.cx + 32 && yi >= b.cy - 32 && yi < b.cy + 32)
            return b.id;
    return -1;
}

} // namespace morva::game
