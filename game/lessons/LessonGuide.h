#pragma once

#include "GameState.h"
#include "text/GlyphFont.h"

#include <juce_graphics/juce_graphics.h>

namespace morva::game
{

class GameSprites;

/** What the lesson layer reads: play (with its lesson state), the pictures, the glyph font,
    whether the pause menu is open and the high-resolution time (the caption shown over the
    pause menu follows it, the game clock standing still). */
struct LessonGuideView
{
    const PlayState& play;
    const FeverState& fever;
    const GameSprites& sprites;
    const GlyphFont& glyphs;
    bool menuOpen = false;
    double nowMs = 0.0;
    std::vector<ResultButton> resultButtons; ///< of a successful try, once they take presses
    int pressedButton = -1;                  ///< the result button a press is on
};

/** The lesson's layer over the play screen: the pointer that shows the next move, the result
    buttons of a successful try, and the heroine with her speech bubble; and the parts of the
    screen it covers, which the board must not take presses on. Reads, never writes. */
class LessonGuide
{
public:
    static constexpr juce::uint32 bubbleGreen = 0xff007800, textWhite = 0xfff7f7f7, pointerBlue = 0xff2060dc,
                                  pointerAmber = 0xfff8b800;

    /** The bubble's width for its lines: the widest at scale 2 plus 8, at least 32, even. */
    static int captionWidth (const GlyphFont& glyphs, const std::vector<std::string>& lines);
    /** A press the board must refuse: on the walled rows, on the heroine or on her bubble. */
    static bool isPointOnUi (const PlayState& play, const GlyphFont& glyphs, float x, float y);

    /** Called twice a frame, below and above the pause menu. */
    static void draw (juce::Graphics& g, const LessonGuideView& view, bool topLayer);
    /** The amber outline of the pause button, and with arrow its up arrow. */
    static void drawPausePointer (juce::Graphics& g, const PlayState& play, bool arrow);
    /** The same on the play clock given (the time demo points at its clock with it). */
    static void drawPausePointer (juce::Graphics& g, float clock, bool arrow);
    /** A down arrow over a point, bobbing with the game clock. */
    static void drawArrow (juce::Graphics& g, const PlayState& play, int x, int y);

private:
    static void drawPointer (juce::Graphics& g, const PlayState& play, const StarPiece& star);
    static void drawResultButtons (juce::Graphics& g, const LessonGuideView& view);
    static void drawGuide (juce::Graphics& g, const LessonGuideView& view, bool topLayer);
};

} // namespace morva::game
