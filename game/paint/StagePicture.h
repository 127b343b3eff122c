#pragma once

#include "story/ShowHost.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

/*  The stage map's picture: every opaque pixel of map_pos_seisou is one stage, drawn as a
    14 x 14 cell, so that the map is a large figure in formal dress. The map screen and the
    ending celebration draw it; the celebration brings it alive (a bounce, blinking eyes, two
    twinkling sparkles, a drop).
*/

namespace morva::game
{

/** How the picture is drawn this frame. */
struct StagePictureLook
{
    int left = 20, top = 4;
    int bounce = 0;              ///< rows 0..19 are lifted this far; row 19 stretches to close the gap
    bool eyesClosed = false;
    std::array<int, 2> sparkles { 0, 0 }; ///< per sparkle: 0 off, 1 its centre, 2 the full plus
    int dropY = 0;               ///< the stage cells move down this far (the sparkles stay)
    int fadeLevel = 0;           ///< the palette fade every colour passes through
    int highlightIndex = -1;     ///< the stage drawn lifted with a white outline; -1 none
    int highlightLift = 0;
};

/** The picture's left edge when it is centred on the screen: (320 - 14 W) / 2. */
int getStagePictureLeft (const StagePicture& picture) noexcept;

/** Every stage cell but the sparkles' and the highlighted one, then the two sparkles, then the
    highlighted cell with its outline. Leaves the colour opaque black. */
void drawStagePicture (juce::Graphics& g, const StagePicture& picture, const StagePictureLook& look);

/** The 7 x 7 medal in 2 x 2 pixels from (x, y) made even (rounded down), faded by a level. */
void drawPixelMedal (juce::Graphics& g, int x, int y, int fadeLevel);

} // namespace morva::game
