/*
 * Chooses where and how large the game screen opens and keeps resized content in proportion.
 * fitRectOnDisplay picks a display for the editor's area, looks for a zoom in half-device-pixel
 * steps at which the largest skin, else the chosen skin, fits the user area, lets the skin file's
 * zoom replace a fitting zoom, falls back to a plain margin fit, then centres and clamps the 320 x
 * 480 rectangle. The two content conversions serve the resize constrainer.
 */
#include "WindowFit.h"

#include "SkinCatalogue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace morva::game
{
namespace
{
/** The largest zoom in half device pixels (up to 1.5) at which the extents fit the user area
    and the screen is at least 300 high; 0 when none. */
double skinFitZoom (SkinExtents e, juce::Rectangle<int> user, double scale)
{
    double z = 0.0;
    for (int i = 1; i <= 64; ++i)
    {
        // c steps by 0.5 at scale 1 and by 0.25 at scale 2, so every zoom lands on whole device
        // pixels; 1.5001 lets 1.5 through despite rounding, and the first zoom that overflows ends
        // the search.
        const double c = i / (2.0 * scale);
        if (c > 1.5001 || e.width * c + 2.0 > user.getWidth() - 40 || e.height * c + 2.0 > user.getHeight() - 8)
            break;
        // Only zooms of 0.625 or more make the 480-high screen at least 300 tall; at scale 1 the
        // step 0.5 is skipped.
        if (c * 480.0 >= 300.0)
            z = c;
    }
    return z;
}

/** The user's zoom from the skin file, when it lands on whole device pixels and the skin
    still fits at it. */
bool acceptsSkinZoom (double zoom, int skinIndex, juce::Rectangle<int> user, double scale)
{
    // Example: zoom 0.75 gives 1.5 steps at scale 1 and is refused, but 3 steps at scale 2 and
    // passes if the skin fits.
    const double steps = zoom * 2.0 * scale;
    const auto e = SkinCatalogue::extentsOf (skinIndex);
    return std::abs (steps - std::round (steps)) <= 0.001
        && e.width * zoom + 2.0 <= user.getWidth() - 40
        && e.height * zoom + 2.0 <= user.getHeight() - 8;
}

/** The screen alone with a margin around it, at least zoom 0.5. */
double plainFitZoom (juce::Rectangle<int> user, double scale)
{
    // Starting at 0.5 gives an area too small for any step zoom 0.5; t >= 0.4999 ignores steps
    // under 0.5 such as 0.25 at scale 2.
    double z = 0.5;
    for (int i = 1; i <= 64; ++i)
    {
        const double t = i / (2.0 * scale);
        if (t > 1.5001 || 320.0 * t + 88.0 > user.getWidth() || 480.0 * t + 52.0 > user.getHeight())
            break;
        if (t >= 0.4999)
            z = t;
    }
    return z;
}

/** Places a length centred on a point inside [low, low + room]. */
int placeAxis (int centre, int length, int low, int room)
{
    const int start = centre - length / 2;
    // When the length exceeds the room the upper bound collapses to low, pinning the start there.
    // Example: centre 500, length 400, low 44, room 1192 gives 300.
    return juce::jlimit (low, low + std::max (0, room - length), start);
}
} // namespace

std::vector<DisplayInfo> getDesktopDisplays()
{
    std::vector<DisplayInfo> list;
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* main = displays.getPrimaryDisplay();
    for (const auto& d : displays.displays)
        list.push_back ({ d.totalArea, d.userArea, d.scale, main != nullptr && d.totalArea == main->totalArea });
    return list;
}

const DisplayInfo* findDisplayFor (juce::Rectangle<int> area, const std::vector<DisplayInfo>& displays)
{
    if (area.getWidth() > 0 && area.getHeight() > 0)
    {
        const DisplayInfo* best = nullptr;
        juce::int64 bestOverlap = -1;
        for (const auto& d : displays)
        {
            const auto overlap = d.totalArea.getIntersection (area);
            const auto size = (juce::int64) overlap.getWidth() * overlap.getHeight();
            // Because ties go to the later display and bestOverlap starts at -1, an area
            // overlapping no display still gets the last one.
            if (size >= bestOverlap)
            {
                bestOverlap = size;
                best = &d;
            }
        }
        return best;
    }

    for (const auto& d : displays)
        if (d.isMain)
            return &d;
    return nullptr;
}

juce::Rectangle<int> fitRectOnDisplay (juce::Rectangle<int> area, int zoomPercent, int skinIndex,
                                       const std::vector<DisplayInfo>& displays)
{
    const DisplayInfo fallback { { 0, 0, 1280, 800 }, { 0, 0, 1280, 800 }, 1.0, true };
    const auto* display = findDisplayFor (area, displays);
    if (display == nullptr)
        display = &fallback;
    const auto user = display->userArea;
    // A scale of 0 or less is treated as 1.
    const double scale = display->scale > 0.0 ? display->scale : 1.0;

    // A negative skin index is treated as 0 both here and for the skin zoom below.
    double z = skinFitZoom (SkinCatalogue::largestExtents(), user, scale);
    if (z <= 0.0)
        z = skinFitZoom (SkinCatalogue::extentsOf (std::max (0, skinIndex)), user, scale);

    // The skin file's zoom is considered only when some skin fit, and it may be larger or smaller
    // than the computed zoom.
    if (z > 0.0 && zoomPercent > 0 && acceptsSkinZoom (zoomPercent / 100.0, std::max (0, skinIndex), user, scale))
        z = zoomPercent / 100.0;
    if (z <= 0.0)
        z = plainFitZoom (user, scale);

    const bool hasArea = area.getWidth() > 0 && area.getHeight() > 0;
    const auto centre = hasArea ? juce::Point<int> (area.getX() + area.getWidth() / 2, area.getY() + area.getHeight() / 2)
                                : juce::Point<int> (user.getX() + user.getWidth() / 2, user.getY() + user.getHeight() / 2);

    // Example: zoom 1.25 gives 400 x 600.
    const int w = (int) std::lround (320.0 * z), h = (int) std::lround (480.0 * z);
    // The rectangle starts at least 44 in from the left and 34 down from the top, and its size is
    // clipped to the room, so a tiny user area yields a zero-size rectangle.
    const int roomX = user.getWidth() >= 89 ? user.getWidth() - 88 : 0;
    const int roomY = user.getHeight() >= 35 ? user.getHeight() - 34 : 0;
    return { placeAxis (centre.x, w, user.getX() + 44, roomX), placeAxis (centre.y, h, user.getY() + 34, roomY),
             std::min (roomX, w), std::min (roomY, h) };
}

juce::Rectangle<int> fitRectOnDisplay (juce::Rectangle<int> area, int zoomPercent, int skinIndex)
{
    return fitRectOnDisplay (area, zoomPercent, skinIndex, getDesktopDisplays());
}

int contentHeightForWidth (int width)
{
    // Above 352 wide the strip is one fifteenth of the height, making content 352/480 of the
    // height; otherwise the strip is 32 and the rest is the 320 x 480 screen. Examples: 384 gives
    // 524, 352 gives 480, 200 gives 252.
    if (width > 352)
        return (int) std::lround (width * 480.0 / 352.0);
    return (int) std::lround ((width - 32) * 480.0 / 320.0);
}

int contentWidthForHeight (int height)
{
    // Example: height 600 gives a strip of 40 plus a screen of 400, 440 in all; height 300 gives
    // 32 plus 200, 232.
    return std::max (32, (int) std::lround (height * 32.0 / 480.0)) + (int) std::lround (height * 320.0 / 480.0);
}

} // namespace morva::game
