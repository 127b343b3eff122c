#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace morva::game
{

/** One display of the desktop, as the window fit sees it. */
struct DisplayInfo
{
    juce::Rectangle<int> totalArea;
    juce::Rectangle<int> userArea; ///< without task bars and panels
    double scale = 1.0;
    bool isMain = false;
};

/** The desktop's displays as JUCE reports them. Message thread only. */
std::vector<DisplayInfo> getDesktopDisplays();

/** The display a new game window goes on: the one whose total area overlaps the area most
    (the later one on a tie) when the area is not empty, else the main one; null when the list
    offers neither. */
const DisplayInfo* findDisplayFor (juce::Rectangle<int> area, const std::vector<DisplayInfo>& displays);

/** The first rectangle of the game screen (without its side strip), in desktop coordinates,
    for a window opened over area (the editor's screen area; may be empty):
    the largest zoom in half device pixels up to 1.5 at which a device skin would still fit the
    display (a skin zoom from the skin file when it fits too), else a plain fit of the screen
    with room around it; centred on the area and kept inside the user area. */
juce::Rectangle<int> fitRectOnDisplay (juce::Rectangle<int> area, int zoomPercent, int skinIndex,
                                       const std::vector<DisplayInfo>& displays);

/** The same on the desktop's displays. */
juce::Rectangle<int> fitRectOnDisplay (juce::Rectangle<int> area, int zoomPercent, int skinIndex);

/** The game content's height for a content width: the screen at 320 x 480 beside its strip. */
int contentHeightForWidth (int width);

/** The game content's width for a content height: the screen beside a strip of 32 pixels or
    one fifteenth of the height, whichever is wider. */
int contentWidthForHeight (int height);

} // namespace morva::game
