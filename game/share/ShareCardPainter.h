#pragma once

#include "ShareCard.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

namespace morva::game
{

class GameSprites;
class GlyphFont;

/** Everything the card shows, gathered by the overlay for one paint. */
struct ShareCardLook
{
    const ShareCardState& card;
    const GameSprites& sprites;
    const GlyphFont& glyphs;
    int language = 1;
    std::array<std::int64_t, 8> tallies {};   ///< friends saved by cast kind
    std::int64_t hiScore = 0;
    int medals = 0;                           ///< stars of the first lap, of 768
    int starredStages = 0;                    ///< first-lap stages with a star, of 256
    juce::String date;
    float playClock = 0.0f;
    bool capturing = false;                   ///< drawn for the saved picture: no buttons, toast or flash
    bool logoApart = false;                   ///< the photo card's logo is drawn at device resolution
};

/** The cast in the card's order: kelp, pidge, zarra, tesk, mossa, rumbo, quib, vonny. */
inline constexpr std::array<int, 8> shareCastOrder { 7, 1, 6, 3, 2, 0, 5, 4 };

/** The whole card into a 320 x 480 target: the photo card or the list card, then the toast
    and the shutter's white flash (neither while capturing). */
void drawShareCard (juce::Graphics& g, const ShareCardLook& look);

/** The photo the screen shows now: none for 0.1 s, line art until 0.24 s (and for ever on the
    line-art card), then in colour; while capturing, the card's own photo at once. A null image
    when there is none or it is not loaded. */
juce::Image getShownSharePhoto (const ShareCardLook& look);

/** The card's total of friends in its big digits (capped at 9,999,999), with the language's
    counter word after it, centred on x 160. */
void drawSavedTotal (juce::Graphics& g, const ShareCardLook& look, int y, juce::uint32 colour);
/** The camera button alone, as the card's corner draws it. */
void drawShareCameraButton (juce::Graphics& g, const ShareCardLook& look);
/** The logo, the camera and the close button in the card's corner. */
void drawShareCardControls (juce::Graphics& g, const ShareCardLook& look);
/** "Saved" in a bubble near the bottom while its timer runs (not while capturing). */
void drawSavedToast (juce::Graphics& g, const ShareCardLook& look);

/** The component's share of the card at device resolution over the frame already drawn in
    the screen area: the photo and the logo from their full-size pictures, then the corner's
    controls and toast through overlayImage (320 x 480, made once and kept). */
void paintShareCardOnScreen (juce::Graphics& g, const ShareCardLook& look, juce::Rectangle<float> screenArea,
                             juce::Image& overlayImage);

/** The saved picture: the card three times enlarged, 960 x 1440 RGB, its photo and logo from
    their full-size pictures; look.capturing and look.logoApart are set for it here. */
juce::Image renderShareCardImage (ShareCardLook look);

} // namespace morva::game
