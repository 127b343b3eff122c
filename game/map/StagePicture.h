#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

/*  The stage map's picture drawn whole: every stage one 14 x 14 cell of the picture's colour.
    The map draws a finished page with it, the ending's celebration brings it to life.
*/

namespace morva::game
{

/** How many pixels of a stage's cell show its colour, rising from the cell's bottom, for 0..3
    medals. */
inline constexpr std::array<int, 4> starFillHeights { 0, 4, 10, 14 };

/** The picture's left edge on the screen: the cells centred on x 160 (20 for a 20-pixel-wide
    picture; a missing picture counts one pixel wide). */
int getStagePictureLeft (const juce::Image& picture) noexcept;

/** One pose of the living picture. */
struct StagePicturePose
{
    int bounce = 0;                   ///< pixels the body (rows up to 19) rises; the feet stay
    bool eyesClosed = false;
    std::array<int, 2> sparkles {};   ///< the two sparkles: 0 off, 1 the centre, 2 the whole plus
    int dropY = 0;                    ///< every cell but the sparkles moves down by this
    int fadeLevel = 0;                ///< every colour goes through paletteShade at this level
    int highlightIndex = -1;          ///< a stage drawn lifted with a white outline; -1 none
    int highlightLift = 0;
};

/** The whole picture as 14-pixel cells from (left, top): the body bounces over the standing
    feet (row 19 stretches to close the gap), closed eyes take the skin's colour with a lid, the
    sparkles twinkle in place, and the highlighted stage stands out lifted. Cells are the
    stages' picture pixels in stage order. Leaves the colour opaque black. */
void drawStagePicture (juce::Graphics& g, const juce::Image& picture, const std::vector<juce::Point<int>>& cells, int left,
                       int top, const StagePicturePose& pose);

} // namespace morva::game
