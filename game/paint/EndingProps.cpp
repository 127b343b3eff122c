/*
 * Draws the props and effects of each cast member over its ending-scene pose. drawEndingCastProps
 * builds a PropFrame once per slot, holding the clock, the beat, the parade time, the snapped feet
 * position and the page flags. It then sends that frame to one painter chosen by the slot's cast
 * id. Nothing is drawn for the heroine, before the slot's colour has returned, or during the
 * thank-you. Shapes are made of 2 px cells at even coordinates, and the colour is left black at
 * the end.
 */
#include "EndingProps.h"

#include "PixelDrawing.h"
#include "sprites/GameSprites.h"
#include "text/PixelText.h"

#include <cmath>
#include <cstring>

namespace morva::game
{
namespace
{
using S = EndingSceneState;
constexpr juce::uint32 light = 0xfff7f7f7, dough = 0xffd88000, crust = 0xfff8d878;

// Rounds down to an even pixel: 7.9 gives 6, and -1 gives -2.
int evenDown (float v) noexcept
{
    return 2 * (int) std::floor (v / 2.0f);
}

bool isOdd (int n) noexcept
{
    return (n & 1) != 0;
}

/** A pattern of cells, '#' set, each a 2 x 2 pixel from (x, y); only its first `columns`. */
void drawPattern (juce::Graphics& g, std::initializer_list<const char*> rows, int x, int y, juce::uint32 colour,
                  int columns = 99)
{
    g.setColour (juce::Colour (colour));
    int r = 0;
    for (const auto* row : rows)
    {
        // columns trims the pattern from the right; the loaf bites rely on this.
        for (int c = 0; row[c] != 0 && c < columns; ++c)
            if (row[c] == '#')
                g.fillRect (x + 2 * c, y + 2 * r, 2, 2);
        ++r;
    }
}

void drawNote (juce::Graphics& g, const EndingLook& look, int left, int y)
{
    const juce::String note = juce::CharPointer_UTF8 ("\xe2\x99\xaa");
    // The note's x is moved right by half its width at scale 2.
    drawPixelText (g, look.glyphs, note, left + getPixelTextWidth (look.glyphs, note, 2) / 2, y, light, 2);
}

/** Where the prop painters stand in a frame. */
struct PropFrame
{
    const EndingLook& look;
    const EndingCastPose& pose;
    int slot;
    // t is the scene clock, g is the time from 10.1 s, q is the beat's progress from 0 to 1,
    // beatInside is the seconds into the beat and beat is its number. px and fy are the snapped
    // feet position raised by the hop, and top is 32 px above fy.
    float t, g, q, beatInside;
    int beat;
    int px, fy, top;
    bool parade, textPage, talking;
};

void drawKelp (juce::Graphics& g, const PropFrame& f)
{
    // Kelp's prop appears only on parade while on the route. Walking sideways it holds a 12 px bar
    // with a dark mark in front of it, and notes rise 28 px over the first three quarters of each
    // beat.
    if (! f.parade || ! getEndingRoutePoint (f.g).onRoute)
        return;
    const int facing = f.pose.facing;
    if (facing == 3 || facing == 2)
    {
        const bool right = facing == 3;
        g.setColour (juce::Colour (0xffbcbcbc));
        g.fillRect (right ? f.px + 6 : f.px - 18, f.fy - 14, 12, 2);
        g.setColour (juce::Colour (0xff111111));
        g.fillRect (right ? f.px + 12 : f.px - 14, f.fy - 14, 2, 2);
    }
    if (f.q >= 0.75f)
        return;
    // A sideways walker's note goes ahead of it; facing front, the note swaps sides each beat.
    const int left = facing == 2 ? f.px - 34 : facing == 3 ? f.px + 16 : (isOdd (f.beat) ? f.px + 12 : f.px - 30);
    drawNote (g, f.look, left, evenDown ((float) f.top - std::floor (28.0f * f.q) - 4.0f));
}

void drawPidge (juce::Graphics& g, const PropFrame& f)
{
    // Sleep marks show on parade, and on text pages until pidge has spoken, but never while
    // talking. Three marks drift 14 px right and 34 px up over a 1.25 s cycle, a third of a cycle
    // apart.
    const bool asleep = f.parade || (f.textPage && ! f.look.scene.hasSpoken[(size_t) f.slot]);
    if (f.talking || ! asleep)
        return;
    for (int k = 0; k < 3; ++k)
    {
        const float u = std::fmod (f.t * 0.8f + (float) k / 3.0f, 1.0f);
        drawPattern (g, { "####", "..#.", ".#..", "####" }, evenDown ((float) f.px + std::floor (14.0f * u)) + 10,
                     evenDown ((float) f.top - std::floor (34.0f * u) - 2.0f), light);
    }
}

void drawZarra (juce::Graphics& g, const PropFrame& f)
{
    const auto& s = f.look.scene;
    const float sing = s.singTime;
    // During the song there are four notes, one per 0.3 s, each rising over 0.45 s, then a fifth
    // from 1.2 s rising over 0.9 s. They alternate sides.
    if (f.talking && sing >= 0.0f && f.t >= sing && f.t < sing + 2.1f)
    {
        const float v = f.t - sing;
        const int n = v < 1.2f ? (int) std::floor (v / 0.3f) : 4;
        const float step = v < 1.2f ? 0.45f : 0.9f;
        const float e = (v - 0.3f * (float) n) / step;
        if (e < 1.0f)
            drawNote (g, f.look, isOdd (n) ? f.px + 12 : f.px - 30, evenDown ((float) f.top - std::floor (30.0f * e) - 8.0f));
        return;
    }
    // Otherwise a note rises on each beat on parade or while talking. On text pages it rises only
    // during even groups of four beats.
    const bool onBeat = f.parade || f.talking || (f.textPage && ! isOdd ((int) std::floor ((float) f.beat / 4.0f)));
    if (onBeat && f.q < 0.8f)
        drawNote (g, f.look, f.px - 30 + (isOdd (f.beat) ? 42 : 0), evenDown ((float) f.top - std::floor (30.0f * f.q) - 8.0f));
}

void drawLoaf (juce::Graphics& g, int x, int y, int columns)
{
    drawPattern (g, { ".#####.", "#######", "#######", "#######", ".#####." }, x, y, dough, columns);
    drawPattern (g, { ".#####." }, x, y, crust, columns);
}

void drawTesk (juce::Graphics& g, const PropFrame& f)
{
    const auto& look = f.look;
    if (f.parade)
    {
        const float since = std::max (f.g - 0.3f, 0.0f);
        // A bite is taken every 1.2 s after 0.3 s, so the loaf cycles through 7, 5, 3 and 1
        // columns.
        const int bites = (int) std::floor (since / 1.2f) % 4;
        drawLoaf (g, evenDown ((float) (f.px - 7)), f.fy - 16, 7 - 2 * bites);
        // The bite word shows for 0.5 s after each bite, but not while the loaf is still whole.
        if (f.g >= 0.3f && std::fmod (since, 1.2f) < 0.5f && bites >= 1)
            drawPixelText (g, look.glyphs, getEndingBiteWord (look.language), f.px, f.fy - 54, light, 2);
        return;
    }
    if (! f.textPage)
        return;
    if (! f.talking)
    {
        drawPattern (g, { ".###.", "#####", "#####", ".###." }, f.px + 4, f.fy - 18, dough);
        drawPattern (g, { ".###." }, f.px + 4, f.fy - 18, crust);
    }
    else if (look.scene.pageFx == "bread")
    {
        drawLoaf (g, evenDown ((float) (f.px - 7)), f.fy - 46, 99);
    }
}

void drawQuib (juce::Graphics& g, const PropFrame& f)
{
    const auto& s = f.look.scene;
    const bool shown = (f.parade && f.g < 8.6f) || f.textPage;
    // The ball shows on parade until the 8.6 s kick and on text pages, but not once kickTime is 0
    // or more. It bounces with the absolute sine once per beat, 22 px on parade and 12 px on
    // pages.
    if (! shown || s.kickTime >= 0.0f)
        return;
    const float b = (float) f.top - 8.0f - std::abs (std::sin (f.q * 3.14159265f)) * (f.parade ? 22.0f : 12.0f);
    drawPattern (g, { ".##.", "####", "####", ".##." }, f.px - 4, evenDown (b), light);
    g.setColour (juce::Colours::black);
    g.fillRect (f.px - 2, evenDown (b + 2.0f), 2, 2);
    g.fillRect (f.px, evenDown (b + 4.0f), 2, 2);
}

void drawVonny (juce::Graphics& g, const PropFrame& f)
{
    if (! f.parade && ! f.textPage)
        return;
    // The prop is raised 28 px higher while talking. The grey marks blink on a 1.6 s cycle.
    const int top = f.talking ? f.fy - 46 : f.fy - 18;
    const int left = evenDown ((float) (f.px - 7));
    drawPattern (g, { "###.###", "#######", "#######", "#######", "#######" }, left, top, light);
    g.setColour (juce::Colour (0xffa80020));
    g.fillRect (left, top + 10, 14, 2);
    if (! isOdd ((int) std::floor (f.t / 0.8f)))
    {
        g.setColour (juce::Colour (0xffbcbcbc));
        g.fillRect (left + 8, top + 2, 4, 2);
        g.fillRect (left + 2, top + 4, 4, 2);
    }
}

void drawRumbo (juce::Graphics& g, const PropFrame& f)
{
    const bool walking = f.parade && f.g >= 4.6f && f.g < 9.4f;
    if (! walking && ! f.textPage)
        return;
    // Three 4 px puffs, 0.13 s apart, rise 22 px and repeat every 0.39 s while walking. On pages
    // each puff rises only in the first 35% of a 1.5 s cycle; scaled by 2.5, it reaches up to 19
    // px.
    const float period = walking ? 0.39f : 1.5f;
    g.setColour (juce::Colour (light));
    for (int k = 0; k < 3; ++k)
    {
        float h = std::fmod (0.13f * (float) k + f.t, period) / period;
        if (! walking)
        {
            if (h > 0.35f)
                continue;
            h *= 2.5f;
        }
        g.fillRect (f.px + 6 * k - 6, evenDown ((float) f.top - std::floor (22.0f * h) - 4.0f), 4, 4);
    }
}

void drawMossa (juce::Graphics& g, const PropFrame& f)
{
    // Dust trails behind the runner during its run from 0.3 s to 4.5 s: six frames of 0.05 s each,
    // picked by direction. Nothing is drawn if the frame is missing.
    if (! f.parade || f.g < 0.3f || f.g >= 4.5f)
        return;
    const bool left = f.pose.facing == 2;
    const auto dust = f.look.sprites.dustFrame ((int) std::floor (f.g / 0.05f) % 6, ! left);
    if (! dust.isValid())
        return;
    g.setColour (juce::Colours::black);
    drawSprite (g, dust, (float) (left ? f.px + 10 : f.px - 42), (float) (snapEven (f.pose.y) - 26), 32);
}
} // namespace

juce::String getEndingBiteWord (int language)
{
    switch (language)
    {
        case 0: return juce::CharPointer_UTF8 ("\xe3\x82\x82\xe3\x81\x90");
        case 2: return juce::CharPointer_UTF8 ("\xe5\x90\xa7\xe5\x94\xa7");
        case 3: return juce::CharPointer_UTF8 ("\xeb\x83\xa0");
        default: return "mogu";
    }
}

void drawEndingCastProps (juce::Graphics& g, const EndingLook& look, int slot, const EndingCastPose& pose)
{
    const auto& s = look.scene;
    if (slot < 0 || slot >= S::heroineSlot || s.thankYouTime >= 0.0f)
        return;
    const float c = s.colourReturnTime[(size_t) slot], t = s.clock;
    // Props wait until the slot's colour has returned, meaning c is above 0 and the clock has
    // reached it.
    if (! (c > 0.0f && c <= t))
        return;
    // 0.6 s beats counted from 5.3 s; inside is the seconds into the current beat.
    const float b = (t - 5.3f) / 0.6f, j = std::floor (b), inside = (b - j) * 0.6f;
    const bool textPage = s.pageState == S::dialogue || s.pageState == S::finaleBar;
    const int px = snapEven (pose.x), fy = snapEven (pose.y - pose.hop);
    // talking is true only on a text page where this slot is the speaker.
    const PropFrame f { look, pose, slot, t, t - 10.1f, inside / 0.6f, inside, (int) j, px, fy, fy - 32,
                        s.pageState == S::parade, textPage, textPage && s.speakerSlot == slot };

    const auto* id = getEndingSlotId (slot);
    const auto is = [id] (const char* name) { return std::strcmp (id, name) == 0; };
    if (is ("kelp")) drawKelp (g, f);
    else if (is ("pidge")) drawPidge (g, f);
    else if (is ("zarra")) drawZarra (g, f);
    else if (is ("tesk")) drawTesk (g, f);
    else if (is ("quib")) drawQuib (g, f);
    else if (is ("vonny")) drawVonny (g, f);
    else if (is ("rumbo")) drawRumbo (g, f);
    else if (is ("mossa")) drawMossa (g, f);
    g.setColour (juce::Colours::black);
}

} // namespace morva::game
