#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The colours of the tutorial, the help sheet and the credits page, taken from the theme palette
    at paint time. Each role names the palette colour it follows; the text roles are kept readable
    on the surface they are drawn on (4.5:1), so that every theme, light or flat, reads.
*/
namespace morva::guide::colours
{
/** The bubble, help panel and credits page fill (dialogBackground). */
juce::Colour panel();
/** The bubble's border (guideMuted). */
juce::Colour frame();
/** Titles and selected toggles (textAccent), and the alternative when it is too dark (lcdText). */
juce::Colour heading();
juce::Colour alternativeHeading();
/** heading() when its perceived brightness is at least 0.45, else alternativeHeading(); kept
    readable on the panel. */
juce::Colour readableHeading();
/** Body text of bubbles, help descriptions, the product name (textPrimary), readable on the panel. */
juce::Colour bodyText();
/** The spotlight's outline, flash and ripples and the comments (guideAccent). */
juce::Colour accent();
/** A comment's text: the accent, readable on the panel. */
juce::Colour commentText();
/** The spotlight's outline, flash and ripples: the accent, kept visible (3:1) on the dimmed rack. */
juce::Colour spotlight();
/** The fixed dim over the rack around the spotlight. */
juce::Colour dim();
/** A title card's title: the readable-heading choice, readable on the card's near-black. */
juce::Colour cardTitle();
/** The comment toggle's face (controlFace). */
juce::Colour button();
/** Text of the help sheet's and the credits page's buttons (dialogButtonText), readable on the panel. */
juce::Colour buttonText();
/** Section headings, the credits lines and hints (textSecondary), readable on the panel. */
juce::Colour headingLabel();
/** The help panel's border and the credits page's separator (plateInk). */
juce::Colour panelBorder();
/** The help sheet's title (textAccent), readable on the panel. */
juce::Colour title();
/** The help sheet's key chips (lcdBackground). */
juce::Colour chip();
/** The key text on a chip: the alternative heading, limited against the chip and kept readable. */
juce::Colour chipText();
/** A credits page title: the heading, or in flat themes the header's top colour, through
    ensureContrast at 4.5:1 against the panel. */
juce::Colour pageTitle();
/** A selected toggle's text on the credits page: the heading, or where the palette highlights
    with lcdText, the alternative heading; readable on the panel. */
juce::Colour selectedToggleText();

/** The readable-heading choice for any heading colour pair: the first when its perceived
    brightness is at least 0.45, else the second. */
juce::Colour chooseByBrightness (juce::Colour headingColour, juce::Colour alternative);

/** The colour itself when it reaches 4.5:1 on the background, else the nearest darker or lighter
    one that does. */
juce::Colour readableOn (juce::Colour colour, juce::Colour background);
} // namespace morva::guide::colours
