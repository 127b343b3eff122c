#pragma once

#include "window/WindowFit.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

/*  Where the coffee window goes and how tall it is, worked out from the display list alone, so
    the rules can be checked against any desktop.
*/

namespace morva
{

/** The user area of the display that holds the area (the one it overlaps most), else of the
    main display, else 0, 0, 1280, 800. */
juce::Rectangle<int> getDisplayUserArea (juce::Rectangle<int> area, const std::vector<game::DisplayInfo>& displays);

/** The height MORVA_COFFEE_H asks for: its leading decimal number when that is at least the
    mode's minimum (240 in game mode, 300 in web-view mode); 0 when unset, not a number or
    below the minimum. */
int parseCoffeeHeight (const char* environmentValue, int minimum);

/** The game window's content height: the asked height, else the fitted game screen's height
    (at least 240); never so large that the content leaves the room the placement has in the
    user area (its height less the 30-pixel top margin, its width), so a large asked value
    cannot make a window and images larger than the display; at least 1. */
int chooseGameWindowHeight (int askedHeight, int fittedHeight, juce::Rectangle<int> userArea);

/** The web view's content height: the asked height, else the fitted game screen's height kept
    between 300 and the user area's height less 40 (300 when the fitted one is smaller); never
    taller than the room the placement has in the user area, nor so tall that its width leaves
    it; at least 1. */
int chooseWebViewHeight (int askedHeight, int fittedHeight, juce::Rectangle<int> userArea);
/** The web view's width for a height: the page's 195 x 398 shape. */
int webViewWidthForHeight (int height);

/** The top left of a window whose content has the given size: centred on the area, then kept
    inside the user area with its top at least 30 pixels below the user area's top. */
juce::Point<int> placeCoffeeWindow (juce::Rectangle<int> area, int contentWidth, int contentHeight,
                                    juce::Rectangle<int> userArea);

} // namespace morva
