/*
 * Measures and places the demo captions with the glyph font, finds which caption is active at a
 * demo time, and lays out the end caption's menu row. It also holds the scripted tracks of the
 * pointing hand and finds the hand's place on them. The tracks are built once into a static array
 * indexed by demo kind, and getDemoPointerPosition walks them through getTrackPosition.
 * getDemoMenuLayout reuses getCaptionBounds and the same text-left edge that the painter draws
 * from, so its markers and tap box line up with the drawn words.
 */
#include "DemoGeometry.h"

#include "TimeCurves.h"
#include "text/PixelText.h"

#include <algorithm>
#include <array>

namespace morva::game
{
namespace
{
/** Halved and doubled toward zero. */
constexpr int madeEven (int v) noexcept
{
    // Integer division truncates toward zero, so 7 gives 6 and -7 gives -6.
    return v / 2 * 2;
}

// Characters the font has no glyph for add nothing; the sum is doubled for scale 2.
int advancesAtScale2 (const GlyphFont& font, const juce::String& line)
{
    int sum = 0;
    for (auto p = line.getCharPointer(); ! p.isEmpty();)
        if (const auto* glyph = font.findGlyph ((std::uint32_t) p.getAndAdvance()))
            sum += (int) glyph->advance;
    return 2 * sum;
}

bool isWordBreak (juce::juce_wchar c) noexcept
{
    return c == ' ' || c == 0x3000;
}

/** The runs of characters between blanks of a line, as [start, end) character indexes. */
std::vector<std::pair<int, int>> splitWords (const juce::String& line)
{
    std::vector<std::pair<int, int>> words;
    const int n = line.length();
    // Runs of blanks are skipped whole, so no empty word is produced: "A  BC" gives [0, 1) and [3,
    // 5).
    for (int i = 0; i < n;)
    {
        if (isWordBreak (line[i]))
        {
            ++i;
            continue;
        }
        const int start = i;
        while (i < n && ! isWordBreak (line[i]))
            ++i;
        words.emplace_back (start, i);
    }
    return words;
}

// Each key lists time, x, y and the ease of the segment ending at it. Presses are [from, to)
// spans. Kind 3 has a second, larger, mirrored hand whose keys begin after the first hand's last
// key. Kind 0 and unknown kinds get no track.
std::vector<DemoPointerTrack> buildTracks (int kind)
{
    using Keys = std::vector<DemoPointerKey>;
    using Presses = std::vector<std::pair<float, float>>;
    switch (kind)
    {
        case 1:
            return { { 2, false,
                       Keys { { 3.7f, -24, 300, 0 }, { 4.1f, 68, 250, 2 }, { 5.9f, 68, 250, 0 }, { 6.7f, 184, 250, 1 },
                              { 7.7f, 202, 250, 0 }, { 8.0f, 202, 250, 0 }, { 8.4f, 100, 346, 1 }, { 9.0f, 100, 346, 0 },
                              { 9.4f, 176, 350, 1 }, { 9.55f, 176, 350, 0 }, { 9.95f, 336, 492, 3 } },
                       Presses { { 4.2f, 7.9f }, { 8.7f, 9.5f } } } };
        case 2:
            return { { 2, false,
                       Keys { { 2.7f, 340, 360, 0 }, { 3.1f, 68, 282, 2 }, { 3.2f, 68, 282, 0 }, { 3.5f, 196, 218, 1 },
                              { 3.6f, 196, 218, 0 }, { 3.9f, 260, 314, 1 }, { 4.0f, 260, 314, 0 }, { 4.3f, 132, 346, 1 },
                              { 4.4f, 132, 346, 0 }, { 4.7f, 228, 378, 1 }, { 4.9f, 228, 378, 0 }, { 5.3f, 256, 340, 1 },
                              { 6.3f, 256, 340, 0 }, { 6.6f, 158, 350, 1 }, { 6.9f, 158, 350, 0 }, { 7.3f, 340, 390, 3 } },
                       Presses { { 3.1f, 3.2f }, { 3.5f, 3.6f }, { 3.9f, 4.0f }, { 4.3f, 4.4f }, { 4.7f, 4.8f }, { 6.75f, 6.85f } } } };
        case 3:
            return { { 2, false,
                       Keys { { 2.9f, 340, 200, 0 }, { 3.3f, 68, 250, 2 }, { 3.7f, 68, 250, 0 }, { 4.9f, 150, 250, 0 },
                              { 5.0f, 150, 250, 0 }, { 5.35f, 164, 316, 1 }, { 5.6f, 164, 316, 0 }, { 5.9f, 340, 300, 3 } },
                       Presses { { 3.35f, 5.55f } } },
                     { 6, true,
                       Keys { { 10.4f, 330, 520, 0 }, { 10.85f, 236, 404, 2 }, { 13.4f, 236, 404, 0 }, { 13.8f, 330, 520, 3 } },
                       Presses { { 10.9f, 13.3f } } } };
        case 4:
            return { { 2, false,
                       Keys { { 2.7f, 340, 360, 0 }, { 3.1f, 68, 282, 2 }, { 3.5f, 68, 282, 0 }, { 4.1f, 196, 218, 1 },
                              { 4.5f, 196, 218, 0 }, { 5.1f, 260, 314, 1 }, { 5.5f, 260, 314, 0 }, { 6.1f, 132, 346, 1 },
                              { 6.46f, 132, 346, 0 }, { 6.86f, 340, 330, 3 } },
                       Presses { { 3.3f, 3.4f }, { 4.3f, 4.4f }, { 5.3f, 5.4f }, { 6.3f, 6.4f } } } };
        default:
            return {};
    }
}
} // namespace

int getCaptionWidth (const GlyphFont& font, const juce::StringArray& lines)
{
    // The floor of 32 also covers an empty list. For example, advances summing to 20 give w = 40,
    // so that line needs 48; a line of width 2 or less counts as 10.
    int widest = 32;
    for (const auto& line : lines)
    {
        const int w = advancesAtScale2 (font, line);
        widest = std::max (widest, w > 2 ? w + 8 : 10);
    }
    return madeEven (widest);
}

juce::Rectangle<int> getCaptionBounds (const GlyphFont& font, const SceneCaption& caption, int titleCaptionWidth)
{
    // At least one line is counted, so an empty caption is still 50 px tall; two lines give 90.
    const int n = std::max (1, caption.lines.size());
    const int w = getCaptionWidth (font, caption.lines);
    const int h = 40 * n + 10;
    switch (caption.placement)
    {
        case 1: return { 52, 40, w, h };
        // The bubble rises 40 px per line, so its bottom stays near the screen foot: two lines
        // give y 376 and bottom 466.
        case 2: return { 52, 456 - 40 * n, w, h };
        case 3: return { 52, 140, w, h };
        // This centres the bubble over a 284-px span and shifts it 36 px right. A title width of
        // 100 gives 92 + 36 = 128.
        default: return { madeEven ((284 - titleCaptionWidth) / 2) + 36, 196, w, h };
    }
}

int getCaptionIndexAt (const std::vector<SceneCaption>& captions, float t)
{
    // The result is the highest index whose time has passed, whatever the order of the captions.
    int index = -1;
    for (int i = 0; i < (int) captions.size(); ++i)
        if (captions[(size_t) i].time <= t)
            index = i;
    return index;
}

int getFirstMoveOnlyCaption (const std::vector<SceneCaption>& captions)
{
    for (int i = 0; i < (int) captions.size(); ++i)
        if (captions[(size_t) i].moveOnly)
            return i;
    return -1;
}

DemoMenuLayout getDemoMenuLayout (const GlyphFont& font, const DemoState& scene)
{
    DemoMenuLayout layout;
    // The layout keeps its defaults (marker2X -1, empty box) unless the last caption is the end
    // caption.
    if (scene.captions.empty() || ! scene.captions.back().isEnd)
        return layout;

    const auto& caption = scene.captions.back();
    const auto bounds = getCaptionBounds (font, caption, scene.captionWidth);
    const int n = caption.lines.size();
    // The last line's text row: box top + 12 + 40 (n - 1), the same offset drawCaptionLines uses.
    layout.rowY = bounds.getY() + 40 * n - 28;

    const auto line = caption.lines[n - 1];
    // x(k) is the left of character k in the last line; x(0) is box x + 4, where the painter
    // starts each line.
    const auto x = [&] (int k) {
        return bounds.getX() + (k > 0 ? getPixelTextWidth (font, line.substring (0, k), 2) + 6 : 4);
    };
    const auto words = splitWords (line);
    if (words.empty())
        return layout;
    // The first marker sits on the blank before the first word, or at the line's start when there
    // is none.
    layout.marker1X = x (std::max (0, words[0].first - 1)) + 4;
    if (words.size() < 2)
        return layout;
    const auto [start, end] = words[1];
    layout.marker2X = x (std::max (0, start - 1)) + 4;
    // The tap box pads the second word by 8 px on each side and starts 8 px above the row, 42 px
    // tall.
    layout.againX = x (start) - 8;
    layout.againY = layout.rowY - 8;
    layout.againW = x (end) - x (start) + 16;
    layout.againH = 42;
    return layout;
}

const std::vector<DemoPointerTrack>& getDemoPointerTracks (int demoKind)
{
    static const std::array<std::vector<DemoPointerTrack>, 5> tracks { buildTracks (0), buildTracks (1), buildTracks (2),
                                                                        buildTracks (3), buildTracks (4) };
    // Kinds outside 1..4 map to slot 0, which holds no tracks.
    return tracks[(size_t) (demoKind >= 1 && demoKind <= 4 ? demoKind : 0)];
}

bool getTrackPosition (const DemoPointerTrack& track, float t, float& x, float& y)
{
    const auto& keys = track.keys;
    // Outside the first and last key times, x and y are left untouched.
    if (keys.empty() || ! (keys.front().time <= t && t <= keys.back().time))
        return false;
    x = keys.front().x;
    y = keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i)
    {
        // Skip to the first key at or after t; the segment runs from the key before it. Kind 1 at
        // t = 3.9 lies halfway between 3.7 and 4.1, so 0.5 is passed through ease 2. Keys with
        // equal times give a fraction of 1 rather than dividing by zero.
        if (t > keys[i].time)
            continue;
        const auto& a = keys[i - 1];
        const auto& b = keys[i];
        const float c = easeValue (b.ease, b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f);
        x = a.x + (b.x - a.x) * c;
        y = a.y + (b.y - a.y) * c;
        break;
    }
    return true;
}

bool getDemoPointerPosition (int demoKind, float t, float& x, float& y)
{
    // Tracks are tried in order, so the first one that spans t wins.
    for (const auto& track : getDemoPointerTracks (demoKind))
        if (getTrackPosition (track, t, x, y))
            return true;
    return false;
}

} // namespace morva::game
