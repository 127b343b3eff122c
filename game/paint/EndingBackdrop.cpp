/*
 * Paints the ending scene's backdrop layers in 2 x 2 pixel cells from the scene record, the
 * sprites and the glyph font. Nearly all motion is worked out from the scene clock and the
 * record's timestamps, so any frame can be drawn alone. The world light snaps in at 5.3 s, crowds
 * and route figures rise and hop on fixed schedules, and twinkles come from hashes of an index.
 * The only state kept between frames is a small cache of stretched bubble pictures. Each public
 * function is one layer, and the caller picks their order.
 */
#include "EndingBackdrop.h"

#include "PixelDrawing.h"
#include "RoundButton.h"
#include "TimeCurves.h"
#include "EndingCast.h"
#include "core/CastNames.h"
#include "sprites/GameSprites.h"
#include "story/EndingScene.h"
#include "text/PixelText.h"
#include "text/UiText.h"

#include <array>
#include <cmath>
#include <map>
#include <tuple>

namespace morva::game
{
namespace
{
using S = EndingSceneState;
constexpr float pi = 3.14159265f;
constexpr juce::uint32 white = 0xfffcfcfc, light = 0xfff7f7f7, gold = 0xfff8d878;

float clamp01 (float v) noexcept
{
    return std::clamp (v, 0.0f, 1.0f);
}

int evenDown (float v) noexcept
{
    // Rounds down to the even grid: 5.9 gives 4 and -0.5 gives -2.
    return 2 * (int) std::floor (v / 2.0f);
}

void pixel (juce::Graphics& g, int x, int y, juce::uint32 colour)
{
    g.setColour (juce::Colour (colour));
    g.fillRect (x, y, 2, 2);
}

void fill (juce::Graphics& g, juce::uint32 colour, int x, int y, int w, int h)
{
    g.setColour (juce::Colour (colour));
    g.fillRect (x, y, w, h);
}

void drawImage (juce::Graphics& g, const juce::Image& image, int x, int y, int w, int h)
{
    if (! image.isValid())
        return;
    g.setColour (juce::Colours::black);
    drawImageScaled (g, image, x, y, w, h);
}

juce::uint32 darkened (juce::uint32 argb, float factor) noexcept
{
    // Scales R, G and B by the factor and keeps alpha: 0xfc (252) x 0.55 rounds to 139.
    const auto scale = [argb, factor] (int shift)
    { return (juce::uint32) std::lround ((float) ((argb >> shift) & 0xffu) * factor) << shift; };
    return (argb & 0xff000000u) | scale (16) | scale (8) | scale (0);
}

bool blinksOff (float t) noexcept
{
    // Off on even twentieths of a second, so a blink runs at 10 Hz.
    return ((int) std::floor (20.0f * t) & 1) == 0;
}

/** The window's bubble at a size, drawn once and kept: stretching and tinting the nine-slice
    picture anew costs more than the rest of the scene's frame. Message thread. */
juce::Image bubblePicture (const juce::Image& bubble, int width, int height, bool tint)
{
    using Key = std::tuple<const void*, int, int, bool>;
    static std::map<Key, std::pair<juce::Image, juce::Image>> pictures; // the source kept with its picture
    // The key is the source's pixel data, not its name. Keeping the source in the map holds that
    // data alive, so its address cannot be reused by another picture while the entry exists.
    const Key key { bubble.getPixelData().get(), width, height, tint };
    if (const auto found = pictures.find (key); found != pictures.end())
        return found->second.second;
    // At 17 entries the whole cache is dropped rather than trimmed; sizes change only while a
    // window opens, so it refills fast.
    if (pictures.size() > 16)
        pictures.clear();
    juce::Image picture (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        juce::Graphics g (picture);
        g.setColour (juce::Colours::black);
        // drawBubbleFrame reads the current colour, so black is set before stretching, just as
        // drawBubble does for the finished picture.
        drawBubbleFrame (g, bubble, 0, 0, width, height, tint);
    }
    pictures.emplace (key, std::make_pair (bubble, picture));
    return picture;
}

void drawBubble (juce::Graphics& g, const juce::Image& bubble, int x, int y, int width, int height, bool tint)
{
    if (! bubble.isValid() || width <= 0 || height <= 0)
        return;
    g.setColour (juce::Colours::black);
    g.drawImageAt (bubblePicture (bubble, width, height, tint), x, y);
}

/** The seven thank-you colours' five. */
constexpr std::array<juce::uint32, 5> thankYouColours { 0xffe7005b, 0xfff87800, 0xfff8b800, 0xff00b8d8, 0xff9878f8 };

void drawSpot (juce::Graphics& g, const EndingLook& look)
{
    const auto& s = look.scene;
    const float t = s.clock, r = s.finaleTime;
    // Early while no finale is set, and for 0.9 s after it: a green spot with slow white sparks.
    // After that the spot flickers white on one frame in three of 1/15 s, and its sparks turn
    // rainbow.
    const bool early = r < 0.0f || t - r < 0.9f;
    const juce::uint32 colour = early ? 0xff58d854 : ((int) std::floor (15.0f * t) % 3 == 0 ? white : 0xffb8f8b8);
    // Five 2 px rows from y 312 to 320 form a flat oval 52 px across at its widest; the gold rim
    // then goes over its ends.
    fill (g, colour, 148, 312, 24, 2);
    fill (g, colour, 138, 314, 44, 2);
    fill (g, colour, 134, 316, 52, 2);
    fill (g, colour, 138, 318, 44, 2);
    fill (g, colour, 148, 320, 24, 2);
    for (const auto& rim : { juce::Rectangle<int> (148, 312, 24, 2), { 148, 320, 24, 2 }, { 138, 314, 4, 2 }, { 178, 314, 4, 2 },
                             { 134, 316, 4, 2 }, { 182, 316, 4, 2 }, { 138, 318, 4, 2 }, { 178, 318, 4, 2 } })
        fill (g, gold, rim.getX(), rim.getY(), rim.getWidth(), rim.getHeight());

    static constexpr std::array<juce::Point<int>, 16> ring { { { -12, 0 }, { -4, 0 }, { 4, 0 }, { 10, 0 }, { 20, 2 }, { 24, 4 },
                                                              { 20, 6 }, { 10, 8 }, { 2, 8 }, { -6, 8 }, { -12, 8 }, { -22, 6 },
                                                              { -26, 4 }, { -22, 2 }, { -16, 0 }, { -8, 0 } } };
    // Walks the 16 rim points at 10 steps a second early and 25 later. The 2 early sparks sit 8
    // points apart and the 4 late ones 4 apart, so they stay evenly spread.
    const int k = (int) std::floor ((early ? 10.0f : 25.0f) * t) % 16;
    for (int n = 0; n < (early ? 2 : 4); ++n)
    {
        const auto& o = ring[(size_t) ((k + (early ? 8 * n : 4 * n)) % 16)];
        pixel (g, 160 + o.x, 312 + o.y, early ? white : rainbowColour (2 * n + (int) std::floor (20.0f * t)));
    }

    static constexpr int rising[] { -20, -8, 4, 14, 22, -14, -2, 10, 18, -24 };
    for (int j = 0; j < (early ? 5 : 10); ++j)
    {
        // Each rising speck loops from the spot upward: 5 specks every 1.2 s over 24 px early, 10
        // every 0.8 s over 40 px later. Each blinks in the top fifth of its rise.
        const float m = std::fmod ((float) j * (early ? 0.2f : 0.1f) + t / (early ? 1.2f : 0.8f), 1.0f);
        if (m > 0.8f && blinksOff (t))
            continue;
        pixel (g, 160 + rising[j], evenDown (314.0f - std::floor ((early ? 24.0f : 40.0f) * m)), (j & 1) != 0 ? white : gold);
    }
}

/** The figures of the hill and front crowds by their number: 0..2 the small pos marks. */
juce::Image crowdFigure (const GameSprites& sprites, int figure)
{
    return figure <= 2 ? sprites.smallMark (figure) : sprites.stackFrame (GameSprites::stackGround);
}

void drawWindowText (juce::Graphics& g, const EndingLook& look)
{
    const auto& s = look.scene;
    if (s.speakerSlot == S::everyone || s.speakerSlot == S::heroineSlot)
    {
        // Group and heroine speakers take their names from UI texts 42 and 0; other slots use the
        // cast name, limited to built-in glyphs.
        const auto name = getUiText (s.speakerSlot == S::everyone ? 42 : 0, look.language);
        // drawPixelText centres on x, so adding half the width pins the name's left edge at 80.
        drawPixelText (g, look.glyphs, name, 80 + getPixelTextWidth (look.glyphs, name, 2) / 2, 340, light, 2);
    }
    else if (s.speakerSlot >= 0)
    {
        const juce::String name = juce::CharPointer_UTF8 (getCastDisplayName (getEndingSlotKind (s.speakerSlot)));
        const auto choice = GlyphChoice::builtInOnly;
        drawPixelText (g, look.glyphs, name, 80 + getPixelTextWidth (look.glyphs, name, 2, choice) / 2, 340, light, 2, choice);
    }

    const int shown = std::min (2, s.pageLines.size());
    if (s.typeDelay <= 0.0f)
    {
        int left = (int) std::floor (s.typedChars);
        for (int i = 0; i < shown && left > 0; ++i)
        {
            const auto& line = s.pageLines[i];
            const auto part = line.substring (0, std::min (left, line.length()));
            left -= line.length();
            const int indent = i < (int) s.lineIndent.size() ? s.lineIndent[(size_t) i] : 0;
            drawPixelText (g, look.glyphs, part, 40 + 20 * indent + getPixelTextWidth (look.glyphs, part, 2) / 2, 380 + 40 * i, light, 2);
        }
    }
    // The next marker shows only once typing is done and no finale is requested, blinking with a
    // 0.534 s period. Its y is capped at 450, so with two lines it sits at 450 rather than 468.
    if (s.pageState == S::dialogue && s.isTypingDone() && s.finaleRequestTime < 0.0f
        && ((int) std::floor (s.clock / 0.267f) & 1) == 0)
        drawChibiPos (g, look.sprites.smallMarkCells(), 144, std::min (40 * shown + 388, 450), light, light, -1.0f, 0);
}
} // namespace

juce::uint32 fadeColourToGrey (juce::uint32 argb, float amount) noexcept
{
    const auto channel = [argb] (int shift) { return (float) ((argb >> shift) & 0xffu); };
    const float r = channel (16), gr = channel (8), b = channel (0);
    // Luma weights 0.299, 0.587, 0.114. For 0xff004058 at amount 0 the grey is 47.6, which rounds
    // to 48 (0x30); amounts above 1 push away from grey and are clamped to 0..255.
    const float luma = 0.299f * r + 0.587f * gr + 0.114f * b;
    const auto mix = [luma, amount] (float c)
    { return (juce::uint32) std::clamp ((int) std::lround (luma + (c - luma) * amount), 0, 255); };
    return 0xff000000u | (mix (r) << 16) | (mix (gr) << 8) | mix (b);
}

float getEndingLight (float t) noexcept
{
    if (t < 5.3f)
        return 0.0f;
    const float x = (t - 5.3f) / 0.3f;
    // Steps rather than fades: 1/3 from 5.3 s, 2/3 from 5.4 s, 1 from 5.5 s (x = 0, 1/3, 2/3).
    return x < 1.0f ? std::floor (3.0f * x + 1.0f) / 3.0f : 1.0f;
}

int getEndingHillTop (int x) noexcept
{
    const float d = ((float) x - 160.0f) / 160.0f;
    // A shallow bowl: x 160 gives 228, x 80 gives 230, x 40 gives 232 (8 x 0.5625 truncated to 4),
    // and x 0 gives 236.
    return evenDown ((float) (228 + (int) (8.0f * d * d)));
}

void drawEndingSky (juce::Graphics& g, const EndingLook& look)
{
    g.fillAll (juce::Colours::black);
    const float t = look.scene.clock, l = getEndingLight (t);
    for (std::uint32_t i = 0; i < 40; ++i)
    {
        // Each of the 40 stars hashes its index, so positions and blink phases stay the same every
        // frame with no stored list.
        std::uint32_t h = i * 0x9e3779b1u;
        h ^= h >> 13;
        h *= 0x85ebca77u;
        h ^= h >> 16;
        // A quarter of the stars (low bits zero) drop out for one half-second step in three,
        // phased by the hash.
        if ((h & 3u) == 0 && (int) std::floor ((float) (h % 7u) + 2.0f * t) % 3 == 0)
            continue;
        auto colour = fadeColourToGrey ((h & 16u) != 0 ? 0xfffcfcfcu : 0xffa4e4fcu, l);
        // While the light is 0 or 1/3, the stars are also dimmed to 55 %.
        if (l < 0.5f)
            colour = darkened (colour, 0.55f);
        // Positions fall on even pixels from x 2 to 316 and y 6 to 204, above the hill.
        pixel (g, 2 * (int) (h % 158u) + 2, 2 * (int) ((h >> 8) % 100u) + 6, colour);
    }
}

void drawEndingGround (juce::Graphics& g, const EndingLook& look)
{
    const auto& s = look.scene;
    const float l = getEndingLight (s.clock);
    const auto hill = fadeColourToGrey (0xff004058, l);
    for (int x = 0; x < 320; x += 2)
    {
        const int top = getEndingHillTop (x);
        // The hill fills 2 px columns from its curved top down to the field line at 262; the field
        // then covers 262 to the bottom at 480.
        fill (g, hill, x, top, 2, 262 - top);
    }
    fill (g, fadeColourToGrey (0xff005800, l), 0, 262, 320, 218);
    const auto edge = fadeColourToGrey (0xff00a800, l);
    fill (g, edge, 0, 262, 320, 2);
    for (std::uint32_t i = 0; i < 26; ++i)
    {
        // A fixed hash per index scatters 26 edge-coloured specks over the field from y 268 to
        // 326.
        std::uint32_t h = 1206642123u - i * 2048144777u;
        h ^= h >> 15;
        pixel (g, 2 * (int) (h % 160u), 2 * (int) ((h >> 9) % 30u) + 268, edge);
    }
    // The speakers' spot shows only during dialogue and the finale bar.
    if (s.pageState == S::dialogue || s.pageState == S::finaleBar)
        drawSpot (g, look);
}

void drawEndingFireworks (juce::Graphics& g, const EndingLook& look)
{
    const auto& s = look.scene;
    const float t = s.clock;
    for (const auto& k : s.rockets)
    {
        const float p = clamp01 (k.flightTime > 0.0f ? k.age / k.flightTime : 1.0f);
        // Eases out: at half its flight time a rocket has covered 75 % of the way (1 - 0.5
        // squared).
        const float y = k.startY + (k.targetY - k.startY) * (1.0f - (1.0f - p) * (1.0f - p));
        const int gy = (int) std::floor (y / 2.0f + 0.5f), x = snapEven (k.x);
        const bool big = k.isBig();
        if (big)
            fill (g, white, x - 2, 2 * gy - 2, 6, 6);
        else
            pixel (g, x, 2 * gy, white);
        // The trail hangs below the head every 4 px, 6 dots for big rockets and 3 for small.
        // Alternate dots swap at 30 Hz, so the trail shimmers.
        for (int n = 1; n <= (big ? 6 : 3); ++n)
            if (((n + (int) std::floor (30.0f * t)) & 1) == 0)
                pixel (g, x, 2 * gy + 4 * n, 0xfff8b800);
    }
    for (const auto& p : s.sparks)
    {
        const int x = snapEven (p.x), y = snapEven (p.y);
        if (p.colour == S::whiteFlash)
        {
            fill (g, white, x - 8, y, 18, 2);
            fill (g, white, x, y - 8, 2, 18);
            continue;
        }
        const float r = p.age / p.life;
        if (r > 0.7f && blinksOff (t))
            continue;
        // Colour numbers above 6 are held at 6 before picking from the rainbow.
        const auto colour = rainbowColour ((int) std::min<std::uint32_t> (p.colour, 6));
        pixel (g, x, y, colour);
        // Young sparks (under 45 % of life) are a five-cell plus; older ones are a single cell
        // that blinks past 70 %.
        if (r < 0.45f)
            for (const auto& o : { juce::Point<int> (-2, 0), { 2, 0 }, { 0, -2 }, { 0, 2 } })
                pixel (g, x + o.x, y + o.y, colour);
    }
}

void drawThankYouText (juce::Graphics& g, const EndingLook& look)
{
    const auto& s = look.scene;
    if (s.thankYouTime < 0.0f)
        return;
    struct Dot
    {
        int x, row, character;
    };
    std::vector<Dot> dots;
    int pen = 0, minX = 1 << 20, maxX = -(1 << 20), character = 0;
    const juce::String word = juce::CharPointer_UTF8 ("\xe3\x81\x82\xe3\x82\x8a\xe3\x81\x8c\xe3\x81\xa8\xe3\x81\x86");
    // Each character's glyph bitmap (10 columns x 13 rows) becomes one dot per set bit. The pen
    // moves by each glyph's advance, and a character with no built-in glyph is skipped but still
    // counts for colour.
    for (auto p = word.getCharPointer(); ! p.isEmpty(); ++character)
    {
        const auto* glyph = look.glyphs.findGlyph ((std::uint32_t) p.getAndAdvance(), GlyphChoice::builtInOnly);
        if (glyph == nullptr)
            continue;
        for (int row = 0; row < 13; ++row)
            for (int column = 0; column < 10; ++column)
                if ((glyph->rows[row] & (1u << column)) != 0)
                {
                    dots.push_back ({ pen + column, row, character });
                    minX = std::min (minX, pen + column);
                    maxX = std::max (maxX, pen + column);
                }
        pen += (int) glyph->advance;
    }
    if (dots.empty())
        return;

    const float t = s.clock, since = t - s.thankYouTime;
    const float k = clamp01 (since / 0.4f), u = 1.0f - (1.0f - k) * (1.0f - k) * (1.0f - k);
    // Centres the dots' 6 px cells on x 160. For minX 0 and maxX 49 the span is (0 + 294 + 6) / 2
    // = 150, giving left 10.
    const int left = evenDown (160.0f - (float) (6 * minX + 6 * maxX + 6) / 2.0f);
    for (size_t i = 0; i < dots.size(); ++i)
    {
        const auto& d = dots[i];
        const float tx = (float) (left + 6 * d.x), ty = (float) (6 * d.row + 30);
        // Over 0.4 s every dot flies out from (160, 76) to its place on a cubic ease-out, so the
        // word bursts from one point.
        const int x = snapEven (160.0f + (tx - 160.0f) * u), y = snapEven (76.0f + (ty - 76.0f) * u);
        // Colours cycle through the five by character, shifting one step every 2/3 s.
        juce::uint32 colour = thankYouColours[(size_t) ((d.character + (int) std::floor (1.5f * since)) % 5)];
        if (k >= 1.0f)
        {
            const std::uint32_t v = (std::uint32_t) i * 0x9e3779b1u, h = v ^ (v >> 13);
            // Once settled, each dot turns white on one sixth-second step in 17, phased by a hash
            // of its index, and is drawn as a plus.
            if (((int) (h % 17u) + (int) std::floor (6.0f * t)) % 17 == 0)
                colour = white;
        }
        pixel (g, x, y, colour);
        if (k >= 1.0f)
            for (const auto& o : { juce::Point<int> (-2, 0), { 2, 0 }, { 0, -2 }, { 0, 2 } })
                pixel (g, x + o.x, y + o.y, colour);
    }
}

void drawEndingHillCrowd (juce::Graphics& g, const EndingLook& look)
{
    const auto& s = look.scene;
    const float t = s.clock, a = t - 5.3f, parade = t - 10.1f;
    if (a < 0.0f)
        return;
    for (int i = 0; i < 9; ++i)
    {
        // The nine hill figures appear 0.1 s apart from 5.3 s. Each rises over 0.2 s from behind
        // the hill, since the clip stops at its ground line.
        if (a < 0.1f * (float) i)
            continue;
        const int line = getEndingHillTop (36 * i + 16) + 2;
        const float h = std::min ((a - 0.1f * (float) i) / 0.2f, 1.0f);
        float m = 0.0f;
        bool airborne = false;
        if (s.thankYouTime >= 0.0f)
        {
            // After the thank-you, all nine hop 16 px for 0.4 s of every 0.6 s, each 0.07 s behind
            // the one before.
            const float k = std::fmod (0.07f * (float) i + t - s.thankYouTime, 0.6f);
            m = k < 0.4f ? std::sin (k / 0.4f * pi) * 16.0f : 0.0f;
        }
        else
        {
            // Before the thank-you, odd and even figures hop on alternate 0.6 s beats, each hop
            // lasting 0.34 s. During dialogue only every other beat hops, and the hops are lower
            // (8 px against 10).
            const float f = (a - 0.6f * (float) (i & 1)) / 0.6f;
            const float n = std::floor (f), inside = (f - n) * 0.6f;
            const bool rest = (s.pageState == S::dialogue && ((int) n & 1) != 0) || inside >= 0.34f;
            m = rest ? 0.0f : std::sin (inside / 0.34f * pi) * (s.pageState == S::dialogue ? 8.0f : 10.0f);
            const float u = parade - 0.9f * (float) i;
            // In the parade each figure in turn, 0.9 s apart, takes one 26 px jump over 0.5 s; the
            // turned pose shows for its middle part.
            if (s.pageState == S::parade && u >= 0.0f && u < 0.5f)
            {
                m = std::sin (2.0f * pi * u) * 26.0f;
                airborne = u > 0.12f && u < 0.38f;
            }
        }
        const bool king = i == 4;
        const int height = king ? 40 : 32;
        juce::Image figure;
        if (king)
            figure = look.sprites.kingFrame (((int) std::floor (2.5f * look.playClock) & 1) != 0);
        else if (i == 3 || i == 5)
            figure = airborne ? look.sprites.posAirTurned()
                              : look.sprites.stackFrame (m > 2.0f ? GameSprites::stackAir : GameSprites::stackGround);
        else
            figure = look.sprites.smallMark (std::min (i, 8 - i));
        const juce::Graphics::ScopedSaveState keep (g);
        g.reduceClipRegion (0, 0, 320, line);
        drawImage (g, figure, 36 * i, snapEven ((float) line - m - (float) height + (1.0f - h) * (float) height), 32, height);
    }
}

void drawEndingFrontCrowd (juce::Graphics& g, const EndingLook& look)
{
    const auto& s = look.scene;
    if (s.pageState != S::parade)
        return;
    struct Member
    {
        int x, y, figure;
    };
    static constexpr Member crowd[] { { 40, 452, 0 }, { 92, 440, 1 }, { 150, 458, 3 }, { 208, 442, 2 }, { 262, 454, 0 }, { 300, 438, 1 } };
    const float t = s.clock;
    for (int d = 0; d < 6; ++d)
    {
        const auto& c = crowd[d];
        // The six front figures rise over 0.25 s from 10.5 s and sink over 0.25 s from 19 s, each
        // a little after the one before.
        const float h = (1.0f - clamp01 (4.0f * (t - 19.0f - 0.08f * (float) d))) * clamp01 (4.0f * (t - 10.5f - 0.12f * (float) d));
        if (h <= 0.0f)
            continue;
        const float beatTime = t - 5.3f - 0.6f * (float) (d & 1);
        const int n = (int) std::floor (beatTime / 0.6f);
        const float inside = beatTime - 0.6f * (float) n;
        // Beats are 0.6 s, counted from 5.3 s and offset by 0.6 s for odd members. Alternate beats
        // start halfway into a 1.2 s cycle, and the 12 px hop takes its first 0.36 s; no hop while
        // rising or sinking.
        const float cycle = std::fmod (0.6f * (float) (n & 1) + inside, 1.2f);
        float u = h < 1.0f ? 0.0f : (cycle < 0.36f ? std::sin (cycle / 0.36f * pi) * 12.0f : 0.0f);
        juce::Image figure = crowdFigure (look.sprites, c.figure);
        if (c.figure == 3)
        {
            figure = look.sprites.stackFrame (u > 2.0f ? GameSprites::stackAir : GameSprites::stackGround);
            // Figure 3 adds a 26 px jump on beats n with (n / 2) mod 3 equal to 1, that is 2 beats
            // out of every 6.
            if (h >= 1.0f && n / 2 - 3 * (n / 6) == 1)
            {
                u = cycle < 0.5f ? std::sin (2.0f * pi * cycle) * 26.0f : 0.0f;
                figure = cycle > 0.12f && cycle < 0.38f
                             ? look.sprites.posAirTurned()
                             : look.sprites.stackFrame (u > 2.0f ? GameSprites::stackAir : GameSprites::stackGround);
            }
        }
        const juce::Graphics::ScopedSaveState keep (g);
        // Clipping at the figure's own ground line makes it grow up out of the ground as h rises.
        g.reduceClipRegion (0, 0, 320, c.y);
        if (h >= 1.0f)
            drawSpriteShadow (g, (float) c.x, (float) (c.y - 2), 16);
        drawImage (g, figure, c.x - 16, snapEven ((float) c.y - u - 32.0f * h), 32, 32);
    }
}

void drawEndingRouteChibis (juce::Graphics& g, const EndingLook& look)
{
    const auto& s = look.scene;
    if (s.pageState != S::parade)
        return;
    const float parade = s.clock - 10.1f;
    for (int k = 0; k < 3; ++k)
    {
        const float d = parade - 0.4f * (float) (k + 1);
        // The three route figures start 0.4 s apart after the parade. Each is shown from 0.6 s to
        // 8.4 s of its own time and holds its 8.2 s route point while sinking away.
        if (d < 0.6f || d >= 8.4f)
            continue;
        const auto r = getEndingRoutePoint (std::min (d, 8.2f));
        const float h = (1.0f - clamp01 ((d - 8.2f) / 0.2f)) * clamp01 ((d - 0.6f) / 0.2f);
        const int ground = 2 * (int) std::floor (r.y / 2.0f + 0.5f), x = snapEven (r.x);
        const juce::Graphics::ScopedSaveState keep (g);
        g.reduceClipRegion (0, 0, 320, ground);
        if (h >= 1.0f)
            drawSpriteShadow (g, (float) x, (float) (ground - 2), 16);
        // A 2 px bob on alternate 0.3 s steps.
        const int bob = 2 * ((int) std::floor (d / 0.3f) & 1);
        drawImage (g, look.sprites.smallMark (k), x - 16, ground - 2 * (int) std::floor (16.0f * h + 0.5f) - bob, 32, 32);
    }
}

void drawEndingColourDrops (juce::Graphics& g, const EndingLook& look)
{
    const auto& s = look.scene;
    const float t = s.clock;
    if (t >= 5.3f)
        return;
    const int turn = (int) std::floor (20.0f * t);
    for (int i = 0; i < S::slotCount; ++i)
    {
        // The colour drops fly only before the light returns at 5.3 s. Each slot sends five,
        // starting 1.2 s + 0.36 s per slot + 0.07 s per drop and lasting 0.55 s.
        const auto home = getEndingSlotHome (i, t);
        // The heroine's drops go to (160, 80); the others' go to 16 px above their slot's home at
        // this moment.
        const juce::Point<float> target = i == S::heroineSlot ? juce::Point<float> (160.0f, 80.0f) : home.translated (0.0f, -16.0f);
        for (int j = 0; j < 5; ++j)
        {
            const float g0 = (t - (1.2f + 0.36f * (float) i + 0.07f * (float) j)) / 0.55f;
            if (g0 < 0.0f || g0 >= 1.0f)
                continue;
            // The start x is spread by a fixed step over 30..289; every drop rises from y 492,
            // below the 480 px screen.
            const float sx = (float) (((5 * i + j) * 53) % 260 + 30);
            const auto at = [&] (float v)
            {
                // Smoothstep along the path, with a 60 px upward arc at the midpoint.
                const float w = (3.0f - 2.0f * v) * v * v;
                return juce::Point<float> (sx + (target.x - sx) * w, 492.0f + (target.y - 492.0f) * w - 60.0f * std::sin (v * pi));
            };
            // Three trail cells lag the head by 0.05, 0.10 and 0.15 of the flight, each one
            // rainbow step apart.
            for (int n = 2; n >= 0; --n)
            {
                const auto p = at (std::max (g0 - 0.05f * (float) n, 0.0f));
                pixel (g, snapEven (p.x), snapEven (p.y), rainbowColour (i + j + n + turn));
            }
            const auto head = at (g0);
            const int a = (int) std::floor (head.x / 2.0f + 0.5f), c = (int) std::floor (head.y / 2.0f + 0.5f);
            for (int k = 0; k < 4; ++k)
            {
                const float dk = (float) k - 1.5f;
                // Row widths follow a small circle: dk of +-1.5 gives 1 and +-0.5 gives 2, so the
                // head's rows are 4, 8, 8 and 4 px wide.
                const int w = (int) std::floor (std::sqrt (std::max (4.0f - dk * dk, 0.0f)) + 0.5f);
                fill (g, rainbowColour (i + j + turn), 2 * a - 2 * w, 2 * c + 2 * k - 4, 4 * w, 2);
            }
            pixel (g, 2 * a - 2, 2 * c - 4, white);
        }
    }
}

void drawEndingTextWindow (juce::Graphics& g, const EndingLook& look)
{
    const auto& s = look.scene;
    if (! s.windowOpen || s.pageIndex < 0 || s.pageState == S::parade)
        return;
    const auto& bubble = look.sprites.bubble();
    // The window pops open in three sizes, each of the first two lasting 0.035 s; text is drawn
    // only on the full-size one.
    if (s.windowAge < 0.035f)
        drawBubble (g, bubble, 20, 342, 280, 62, true);
    else if (s.windowAge < 0.07f)
        drawBubble (g, bubble, 28, 334, 264, 58, true);
    else
    {
        drawBubble (g, bubble, 36, 328, 248, 144, true);
        drawWindowText (g, look);
    }
    g.setColour (juce::Colours::black);
}

void drawEndingOverlay (juce::Graphics& g, const EndingLook& look, bool closeReady)
{
    const auto& s = look.scene;
    static constexpr const char* camera[9] { "...####.....", "############", "#..........#", "#...####...#", "#..#....#..#",
                                             "#..#....#..#", "#...####...#", "#..........#", "############" };
    const float shot = s.screenshotTimer;
    // The camera presses on its own every 2.4 s of play clock. While a screenshot runs, f is
    // pushed out of range so only the shot's first 0.12 s presses it.
    const float f = shot < 0.0f ? std::fmod (look.playClock + 1.2f, 2.4f) : 9.0f;
    const bool pressed = (shot >= 0.0f && shot < 0.12f) || f < 0.12f;
    const int top = pressed ? 10 : 8;
    for (int row = 0; row < 9; ++row)
        for (int column = 0; column < 12; ++column)
        {
            // Pressed, the icon drops 2 px and the lens's middle rows are replaced by a flat line.
            const char cell = pressed && (row == 4 || row == 5) ? "#..######..#"[column] : camera[row][column];
            if (cell == '#')
                pixel (g, 252 + 2 * column, top + 2 * row, light);
        }
    // Three cells above the camera show briefly just after each idle press.
    if (f >= 0.12f && f < 0.3f)
        for (const auto& p : { juce::Point<int> (272, 0), { 276, 2 }, { 278, 6 } })
            pixel (g, p.x, p.y, light);

    // The close mark shows when the scene comes from memories, or 6 s after the thank-you begins;
    // it bobs and animates only when closeReady.
    const bool closeShown = s.fromMemories || (s.pageState == S::thankYou && s.clock > s.thankYouTime + 6.0f);
    if (closeShown && look.sprites.smallMarkWhite().isValid())
    {
        const int bob = closeReady ? idleHopOffset (look.playClock) : 0;
        drawChibiPos (g, look.sprites.smallMarkCells(), 294, 10 - bob, light, light, closeReady ? look.playClock : -1.0f, 0);
    }
    if (shot >= 0.0f && shot < 0.1f)
        g.fillAll (juce::Colours::white);
    if (s.noticeTimer >= 0.0f)
    {
        const auto text = getUiText (27, look.language);
        // The toast is the text plus 48 px, at least 160, rounded down to even and centred on the
        // screen.
        const int width = evenDown ((float) std::max (getPixelTextWidth (look.glyphs, text, 2) + 48, 160));
        drawBubble (g, look.sprites.bubble(), evenDown ((float) (320 - width) / 2.0f), 120, width, 48, false);
        drawPixelText (g, look.glyphs, text, 160, 132, light, 2);
    }
    g.setColour (juce::Colours::black);
}

} // namespace morva::game
