#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/*  The round screen buttons and the small marks drawn with them, in 2 x 2 pixels: a filled
    disc, the buttons' icons, the small POS mark with its climbing rainbow, the medal icon and
    the vibration row of the pause menu.
*/

namespace morva::game
{

class GlyphFont;

/** The seven rainbow colours, red to violet; an index is always taken modulo 7. */
inline constexpr std::array<juce::uint32, 7> rainbowColours { 0xffe7005b, 0xfff87800, 0xfff8b800, 0xff00ab00,
                                                              0xff00b8d8, 0xff0078f8, 0xff9878f8 };
juce::uint32 rainbowColour (int index) noexcept;

/** The small POS mark's colour cells (GameSprites::smallMarkCells): 6 columns by 8 rows. */
using SmallMarkCells = std::array<juce::uint32, 48>;

/** A filled disc of `radius` big pixels: 2 radius rows of 2 pixels around (cx, cy) with its
    lowest bits cleared. Nothing for a radius of 0 or less. */
void fillPixelDisc (juce::Graphics& g, int cx, int cy, int radius, juce::uint32 colour);

/** What the friends button (kind 5) draws beyond its disc: three small POS marks in the
    rainbow and a rainbow ring, both turning with the play clock. Without cells it shows only
    its ring. */
struct RoundButtonLook
{
    const SmallMarkCells* markCells = nullptr;
    float clock = 0.0f;
};

/** A circular button with the icon of its kind: 1 retry, 2 and 4 play, 3 map (its first block
    orange), 5 friends, 6 back, any other the plain map grid. A pressed button sits 2 pixels
    lower; light gives a light disc with a dark icon. */
void drawRoundButton (juce::Graphics& g, int kind, int x, int y, bool pressed, bool light, int radius,
                      const RoundButtonLook& look = {});

/** The small POS mark, 12 x 16 pixels from (x, y) made even: its light cells in lightColour
    or, with a clock of 0 or more, in rainbow bands climbing one row every 1/20 s; its dark
    cells in darkColour. Leaves the colour opaque black. */
void drawChibiPos (juce::Graphics& g, const SmallMarkCells& cells, int x, int y, juce::uint32 lightColour,
                   juce::uint32 darkColour, float clock, int phase);

/** The 14 x 14 medal icon from (x, y) made even. */
void drawMedalIcon (juce::Graphics& g, int x, int y);

/** The pause menu's Vibration row: a bubble, a switch disc with a phone, the label and ON or
    OFF, lit when the switch is on; pressed moves it 2 pixels down. */
void drawVibrationSwitch (juce::Graphics& g, const GlyphFont& font, const juce::Image& bubble, const juce::String& label,
                          bool on, bool pressed);

} // namespace morva::game
