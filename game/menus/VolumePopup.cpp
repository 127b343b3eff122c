/*
 * Runs the sound popup in the side strip's cell units. open places its origin under the note icon
 * and keeps it inside the component. The open and close times drive a three-step grow and shrink
 * that stepAt computes, and updateStep is where the popup stops being visible. The hit tests turn
 * a point into columns and rows relative to the origin. The static paint draws whole cells snapped
 * to device pixels. A drag remembers its channel and the level it began at, which endDrag hands
 * back.
 */
#include "VolumePopup.h"

#include "screen/SideStrip.h"

#include <cmath>

namespace morva::game
{
namespace
{
constexpr juce::uint32 black = 0xff000000, white = 0xffffffff, grey = 0xff7b7b7b, red = 0xffe7005a, knobLine = 0xffffe7ad;
// Centres and half-width in panel columns. Music reaches columns 4..19 and effects 18..33; in
// 18..19 both are in reach and music, tested first in channelAt, wins.
constexpr float musicCentre = 11.5f, effectsCentre = 25.5f, reach = 7.5f;

/** One rectangle of cells, snapped to the device's pixels as the strip's icons are. */
void fillCells (juce::Graphics& g, juce::Point<float> origin, float c, int column, int row, int columns, int rows, juce::uint32 colour)
{
    // Each edge is rounded to the nearest device pixel, so neighbouring cells meet without seams;
    // at scale 2, for example, 10.3 becomes round (20.6) / 2 = 10.5.
    const float scale = std::max (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto snap = [scale] (float v) { return std::round (v * scale) / scale; };
    g.setColour (juce::Colour (colour));
    g.fillRect (juce::Rectangle<float>::leftTopRightBottom (snap (origin.x + (float) column * c), snap (origin.y + (float) row * c),
                                                          snap (origin.x + (float) (column + columns) * c),
                                                          snap (origin.y + (float) (row + rows) * c)));
}

void paintChannel (juce::Graphics& g, juce::Point<float> o, float c, int channel, VolumePopup::Channel look)
{
    const bool music = channel == 0;
    const int iconColumn = music ? 8 : 21, track = music ? 11 : 25, tickLeft = music ? 8 : 22, knobLeft = music ? 7 : 21;
    const auto iconColour = look.audible ? white : grey;
    // Music always shows the note icon; effects swaps in the muted speaker when it is off.
    const auto& icon = music ? SideStrip::noteIcon : (look.audible ? VolumePopup::speakerIcon : VolumePopup::mutedSpeakerIcon);
    drawPixelPattern (g, icon, o + juce::Point<float> ((float) iconColumn * c, 4.0f * c), c, juce::Colour (iconColour));
    if (! look.audible)
    {
        // A red diagonal over the icon. For both n = 10 and n = 9 it runs from row 12 down to row
        // 3; for n = 9 the last cell is at 12 - floor (8 * 10 / 9 + 0.5) = 3.
        const int n = music ? 10 : 9;
        for (int i = 0; i < n; ++i)
            fillCells (g, o, c, iconColumn + i, 12 - (int) std::floor ((float) i * 10.0f / (float) n + 0.5f), 1, 1, red);
    }

    // The knob's top row: level 0 gives 61 and level 15 gives 16. The track spans rows 17..62 and
    // is lit white below the knob.
    const int knob = 61 - 3 * juce::jlimit (0, 15, look.level);
    fillCells (g, o, c, track, 17, 1, 46, grey);
    if (knob + 1 <= 62)
        fillCells (g, o, c, track, knob + 1, 1, 62 - knob, white);
    // These rows are the knob's middle row (knob + 1) at levels 0, 5, 10 and 15.
    for (const int row : { 62, 47, 32, 17 })
    {
        fillCells (g, o, c, tickLeft, row, 2, 1, grey);
        fillCells (g, o, c, tickLeft + 5, row, 2, 1, grey);
    }
    fillCells (g, o, c, knobLeft, knob, 9, 3, look.audible ? white : red);
    fillCells (g, o, c, knobLeft + 1, knob + 1, 7, 1, look.audible ? knobLine : white);
}
} // namespace

const std::initializer_list<const char*> VolumePopup::speakerIcon { "...#....", "..##..#.", "####...#", "####.#.#",
                                                                    "####.#.#", "####...#", "..##..#.", "...#...." };
const std::initializer_list<const char*> VolumePopup::mutedSpeakerIcon { "...#....", "..##....", "####....", "####.#.#",
                                                                         "####..#.", "####.#.#", "..##....", "...#...." };

void VolumePopup::open (double nowMs, const ScreenLayout& layout, int componentWidth, int componentHeight)
{
    s.open = s.visible = true;
    s.openedAt = nowMs;
    s.closedAt = -1.0;
    s.dragChannel = -1;

    const auto m = layout.getStripMetrics();
    const float c = m.cell;
    // Column 3 is the middle of the note icon's lit columns: the panel's music column sits
    // under it.
    constexpr int noteMiddle = 3;
    // Panel column 11, the music track, lines up with column 3 of the note icon.
    float x = m.x0 + (m.columnOffset + (float) noteMiddle - 11.0f) * c;
    float y = m.y0 + (m.rowOffset + 23.0f) * c;
    const float w = (float) componentWidth, h = (float) componentHeight;
    // When the panel would overflow, it is pulled back by a whole number of cells from x0 (or y0)
    // so that it stays on the strip's grid; the left and top edges are not checked.
    if (x > w - (float) panelColumns * c)
        x = m.x0 + std::floor ((w - (float) panelColumns * c - m.x0) / c) * c;
    if (y > h - (float) panelRows * c)
        y = m.y0 + std::floor ((h - (float) panelRows * c - m.y0) / c) * c;
    s.origin = { x, y };
}

void VolumePopup::close (double nowMs) noexcept
{
    s.open = false;
    s.dragChannel = -1;
    s.closedAt = nowMs;
}

int VolumePopup::stepAt (double nowMs) const noexcept
{
    if (! s.visible)
        return 0;
    if (s.open)
        return juce::jlimit (1, 3, 1 + (int) std::floor ((nowMs - s.openedAt) / 50.0));
    return juce::jlimit (0, 3, 3 - (int) std::floor ((nowMs - s.closedAt) / 50.0));
}

int VolumePopup::updateStep (double nowMs) noexcept
{
    const int step = stepAt (nowMs);
    // Visibility is cleared only here, so a closing popup keeps drawing until a frame asks for its
    // step.
    if (step == 0)
        s.visible = false;
    return step;
}

bool VolumePopup::contains (juce::Point<float> p, float c) const noexcept
{
    return p.x >= s.origin.x && p.y >= s.origin.y && p.x < s.origin.x + (float) panelColumns * c
        && p.y < s.origin.y + (float) panelRows * c;
}

int VolumePopup::channelAt (juce::Point<float> p, float c) const noexcept
{
    const float column = (p.x - s.origin.x) / c;
    if (std::abs (column - musicCentre) < reach)
        return 0;
    if (std::abs (column - effectsCentre) < reach)
        return 1;
    return -1;
}

bool VolumePopup::isOnIconRow (juce::Point<float> p, float c) const noexcept
{
    return (p.y - s.origin.y) / c < (float) iconRows;
}

int VolumePopup::levelAtY (float y, float c) const noexcept
{
    // This is the inverse of the knob's middle row, 62 - 3 * level: row 32 gives steps 5 and level
    // 10. Row 70 gives 15 - round (17.67) = -3. The jlimit only keeps the float within int range
    // before the cast.
    const float steps = ((y - s.origin.y) / c - 17.0f) / 3.0f;
    // std::round rounds halves away from zero.
    return 15 - (int) std::round (juce::jlimit (-1000.0f, 1000.0f, steps));
}

void VolumePopup::beginDrag (int channel, int audibleLevel) noexcept
{
    s.dragChannel = channel;
    s.dragStartLevel = audibleLevel;
}

int VolumePopup::endDrag() noexcept
{
    s.dragChannel = -1;
    return s.dragStartLevel;
}

void VolumePopup::paint (juce::Graphics& g, const VolumePopupState& state, float c, int step, Channel music, Channel effects)
{
    if (step <= 0)
        return;
    const auto o = state.origin;
    // The steps build up: black panel, then a one-cell white frame, then both channels.
    fillCells (g, o, c, 0, 0, panelColumns, panelRows, black);
    if (step < 2)
        return;
    fillCells (g, o, c, 0, 0, panelColumns, 1, white);
    fillCells (g, o, c, 0, panelRows - 1, panelColumns, 1, white);
    fillCells (g, o, c, 0, 0, 1, panelRows, white);
    fillCells (g, o, c, panelColumns - 1, 0, 1, panelRows, white);
    if (step < 3)
        return;
    paintChannel (g, o, c, 0, music);
    paintChannel (g, o, c, 1, effects);
}

} // namespace morva::game
