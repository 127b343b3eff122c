#include "RoundButton.h"

#include <cmath>
#include <initializer_list>

namespace morva::game
{
namespace
{
int even (int v) noexcept
{
    return v & ~1;
}

void drawIcon (juce::Graphics& g, std::initializer_list<const char*> rows, int left, int top)
{
    int r = 0;
    for (const char* row : rows)
    {
        for (int c = 0; row[c] != '\0'; ++c)
            if (row[c] == '#')
                g.fillRect (left + 2 * c, top + 2 * r, 2, 2);
        ++r;
    }
}

constexpr std::initializer_list<const char*> retryIcon { "...######....", "..########.#.", ".###....#####", "###......####",
                                                         "##......#####", "##...........", "##...........", "##.........##",
                                                         "###.......###", ".###.....###.", "..#########..", "...#######..." };
constexpr std::initializer_list<const char*> playIcon { "##........", "####......", "#####.....", "#######...",
                                                        "########..", "##########", "##########", "########..",
                                                        "#######...", "#####.....", "####......", "##........" };
constexpr std::initializer_list<const char*> backIcon { "........##", "......####", ".....#####", "...#######",
                                                        "..########", "##########", "##########", "..########",
                                                        "...#######", ".....#####", "......####", "........##" };
constexpr std::initializer_list<const char*> mapIcon { "###.###.###", "###.###.###", "###.###.###", "...........",
                                                       "###.###.###", "###.###.###", "###.###.###", "...........",
                                                       "###.###.###", "###.###.###", "###.###.###" };
} // namespace

void fillPixelDisc (juce::Graphics& g, int cx, int cy, int radius, juce::uint32 colour)
{
    if (radius <= 0)
        return;
    g.setColour (juce::Colour (colour));
    const int x = even (cx), y = even (cy);
    for (int i = 0; i < 2 * radius; ++i)
    {
        const double d = i - radius + 0.5;
        const int l = (int) std::floor (std::sqrt (std::max (0.0, (double) radius * radius - d * d)) + 0.5);
        g.fillRect (x - 2 * l, y + 2 * (i - radius), 4 * l, 2);
    }
}

void drawRoundButton (juce::Graphics& g, int kind, int x, int y, bool pressed, bool light, int radius)
{
    const int yb = y + (pressed ? 2 : 0);
    const juce::uint32 base = light ? 0xfff2f2f2 : 0xff111111, ink = light ? 0xff111111 : 0xfff2f2f2;
    fillPixelDisc (g, x, yb, radius, base);

    g.setColour (juce::Colour (ink));
    switch (kind)
    {
        case 1: drawIcon (g, retryIcon, even (x - 13), even (yb - 12)); break;
        case 2:
        case 4: drawIcon (g, playIcon, even (x - 8), even (yb - 12)); break;
        case 6: drawIcon (g, backIcon, even (x - 12), even (yb - 12)); break;
        case 5: break;
        default:
            drawIcon (g, mapIcon, even (x - 11), even (yb - 11));
            if (kind == 3)
            {
                g.setColour (juce::Colour (0xffe8a000));
                g.fillRect (even (x - 11), even (yb - 11), 6, 6);
            }
            break;
    }
}

} // namespace morva::game
