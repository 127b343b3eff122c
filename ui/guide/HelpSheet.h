#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/*  The rows of the help sheet ("HOW TO MORVA") and where they go: every gesture of the editor,
    grouped under headings, in two columns of a panel 800 pixels wide and at most 680 high.
*/
namespace morva::guide
{
struct HelpRow
{
    bool heading = false;
    juce::String text;        ///< the gesture (or the heading)
    juce::String description; ///< what it does; empty for a heading
};

inline constexpr int numHelpRows = 52;

/** The 52 rows in a language (editor order ja, en, ko, zh, es), shortcuts in their Windows form. */
std::vector<HelpRow> makeHelpRows (int language);

/** The sheet's panel in an overlay of this size: 800 wide, min (H - 40, 680) high, centred. */
juce::Rectangle<int> helpPanel (int overlayWidth, int overlayHeight);

/** The close button's place on the panel: 20 pixels from its right edge, 14 above its bottom. */
juce::Rectangle<int> helpCloseButton (juce::Rectangle<int> panel);

/** The top-left corner of each row: the first column from 24 pixels in and 46 down, moving once
    to the second column (394 pixels further) when a row would pass 52 pixels above the panel's
    bottom (a heading needs room for itself and three rows). */
std::vector<juce::Point<int>> layoutHelpRows (const std::vector<HelpRow>&, juce::Rectangle<int> panel);

/** A key or description a little too wide for its box is narrowed down to this much of its
    width before it is shortened with an ellipsis: the whole text reads better than a cut one. */
inline constexpr float helpTextSqueeze = 0.85f;

/** How far a row moves the next one down. */
inline int helpRowAdvance (const HelpRow& row) { return row.heading ? 22 : 19; }

/** The rows as the sheet draws them: laid out in a panel tall enough for both columns to end
    above the close button, then scaled by `transform` about the rows' top centre into the real
    one. Where the rows fit, that is the real panel and the identity (scale 1). */
struct HelpRowsFit
{
    std::vector<juce::Point<int>> places;
    juce::AffineTransform transform;
    float scale = 1.0f;
};
HelpRowsFit fitHelpRows (const std::vector<HelpRow>&, juce::Rectangle<int> panel);
} // namespace morva::guide
