#include "PixelDrawing.h"

#include <cmath>

namespace morva::game
{

float hopCurve (float x) noexcept
{
    return x > 0.0f && x < 1.0f ? 4.0f * x * (1.0f - x) : 0.0f;
}

void drawSprite (juce::Graphics& g, const juce::Image& image, float x, int y, int size)
{
    if (! image.isValid() || size <= 0)
        return;
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImage (image, juce::Rectangle<float> (x, (float) y, (float) size, (float) size));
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

void drawSmallText (juce::Graphics&, const juce::String&, int, int, int, juce::uint32, int, juce::uint32)
{
}

void drawDownArrowMarker (juce::Graphics&, int, int, int)
{
}

void drawUpArrowMarker (juce::Graphics&, int, int)
{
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
