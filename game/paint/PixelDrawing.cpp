#include "PixelDrawing.h"

#include <cmath>

namespace morva::game
{

float hopCurve (float x) noexcept
{
    return x > 0.0f && x < 1.0f ? 4.0f * x * (1.0f - x) : 0.0f;
}

void drawSprite (juce::Graphics& g, const juce::Image& image, float x, float y, int size)
{
    if (! image.isValid())
        return;
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    const juce::Rectangle<float> target (std::nearbyint (x), std::nearbyint (y), (float) size, (float) size);
    if (target.isEmpty() || g.isClipEmpty())
        return;
    const auto placement = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                               .getTransformToFit (image.getBounds().toFloat(), target);
    g.drawImageTransformed (image, placement);
}

void drawSpriteShadow (juce::Graphics& g, float cx, float cy, int width)
{
    g.setColour (juce::Colour (0x24000000));
    g.fillRect ((int) std::nearbyint (cx - (float) width / 2.0f), (int) std::nearbyint (cy + 2.0f), width, 4);
    g.setColour (juce::Colours::black);
}

void drawBounceShadow (juce::Graphics& g, float x, float y, float hop, float maxHop)
{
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
    const Span columns[] { { 0, 8, x, 16 }, { 8, 128, x + 16, width - 32 }, { 136, 8, x + width - 16, 16 } };
    const Span rows[] { { 0, 8, y, 16 }, { 8, 16, y + 16, height - 32 }, { 24, 8, y + height - 16, 16 } };

    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            if ((c == 1 && width <= 32) || (r == 1 && height <= 32))
                continue;
            g.drawImage (bubble, columns[c].target, rows[r].target, columns[c].targetSize, rows[r].targetSize,
                         columns[c].source, rows[r].source, columns[c].sourceSize, rows[r].sourceSize, tint);
        }
}

void drawPixelSparkle (juce::Graphics& g, int x, int y, float t)
{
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

constexpr int madeEven (int v) noexcept
{
    return v / 2 * 2;
}
} // namespace

void drawDownArrowMarker (juce::Graphics& g, int x, int y, int bob)
{
    drawArrowCells (g, madeEven (x - 7), madeEven (y - 2 * bob), true);
}

void drawUpArrowMarker (juce::Graphics& g, int x, int y)
{
    drawArrowCells (g, madeEven (x - 7), madeEven (y), false);
}

void drawCellArrow (juce::Graphics& g, int left, int cellTop, int lift)
{
    drawArrowCells (g, left, cellTop - 2 * lift - 12, true);
}

void drawSnappedShadow (juce::Graphics& g, float cx, float cy, int width)
{
    const auto snap = [] (float v) { return (int) std::floor (v / 2.0f + 0.5f) * 2; };
    width = width / 2 * 2;
    g.setColour (juce::Colour (0x24000000));
    g.fillRect (snap (cx - (float) width / 2.0f), snap (cy) + 2, width, 4);
    g.setColour (juce::Colours::black);
}

int getSceneButtonAt (float x, float y) noexcept
{
    if (! std::isfinite (x) || ! std::isfinite (y))
        return -1;
    const auto xi = (int) juce::jlimit (-100000.0f, 100000.0f, x), yi = (int) juce::jlimit (-100000.0f, 100000.0f, y);
    struct Button { int id, cx, cy; };
    static constexpr Button buttons[] { { 6, 80, 390 }, { 5, 160, 390 }, { 2, 240, 390 } };
    for (const auto& b : buttons)
        if (xi >= b.cx - 32 && xi < b.cx + 32 && yi >= b.cy - 32 && yi < b.cy + 32)
            return b.id;
    return -1;
}

} // namespace morva::game
