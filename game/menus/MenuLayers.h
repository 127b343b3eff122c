#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/*  The layers over the play field that the menu layers draw themselves: the PRACTICE list,
    the stage-code entry and the invitation to play on the phone. The overlay orders them with
    the layers other screens draw (BimsyOverlay::paintMenuScreens).
*/

namespace morva::game
{

class GameSprites;
class GlyphFont;

/** The title's stage-code entry: five friends lined up as the code of a stage. */
struct StageCodeEntryState
{
    bool open = false;
    std::array<int, 5> symbols { -1, -1, -1, -1, -1 }; ///< cast kinds, -1 an empty slot
    int entered = 0;
    float errorTimer = 0.0f; ///< the wrong-code flash while above 0
    float textClock = 0.0f;  ///< the heroine's words type in on it
};

/** The PRACTICE list: up to six lesson titles (each cut to 240 pixels at scale 2) in green
    bubbles, and the back button. */
void drawPracticeList (juce::Graphics& g, const GameSprites& sprites, const GlyphFont& glyphs,
                       const juce::StringArray& lessonTitles, bool backPressed);

/** A lesson title cut character by character until it fits 240 pixels at scale 2 (a single
    character is never cut). */
juce::String fitPracticeTitle (const GlyphFont& glyphs, juce::String title);

/** Where the entry's words stand, drawn in the glyph font at scale 2: the two typed lines
    left-aligned from x 38 with these tops, inside the dark box (y 110..166), and the answer to
    a wrong code centred on x 160 under the slots. */
inline constexpr int codeEntryTextLeft = 38;
inline constexpr int codeEntryLineTops[2] { 114, 140 };
inline constexpr int codeEntryWrongTop = 238;

/** The stage-code entry over the blurred screen: the heroine bobbing, her words typing in,
    the five slots, the eight friends to choose from, DEL, OK (green once five are in) and
    BACK. */
void drawStageCodeEntry (juce::Graphics& g, const GameSprites& sprites, const GlyphFont& glyphs, const StageCodeEntryState& entry,
                         float playClock);

/** The invitation to play on the phone: a two-step flash as it opens and closes, the three
    lines of the question and Yes / No with the POS mark beside the chosen one. */
struct PhoneInvitationLook
{
    int state = 0;          ///< 0 hidden, 1 opening, 2 shown, 3 closing
    float timer = 0.0f;     ///< seconds in that state
    int chosen = 0;         ///< 0 yes, 1 no
    float playClock = 0.0f;
    int language = 1;
};
void drawPhoneInvitation (juce::Graphics& g, const GameSprites& sprites, const GlyphFont& glyphs, const PhoneInvitationLook& look);

} // namespace morva::game
