/*
 * Works out the coffee window's size and position as pure functions of rectangles and a display
 * list. CoffeeWindow first calls getDisplayUserArea to find the room it has. It then picks a
 * content height with one of the choose…Height functions and places the window with
 * placeCoffeeWindow.
 */
#include "CoffeePlacement.h"

#include "PreferenceFiles.h"

#include <algorithm>
#include <limits>

namespace morva
{

juce::Rectangle<int> getDisplayUserArea (juce::Rectangle<int> area, const std::vector<game::DisplayInfo>& displays)
{
    const game::DisplayInfo* best = nullptr;
    juce::int64 bestOverlap = 0;
    for (const auto& d : displays)
    {
        // Overlap is compared as a 64-bit area so that large rectangles cannot overflow int.
        // Because the test is strictly greater, ties keep the earlier display in the list.
        const auto overlap = d.totalArea.getIntersection (area);
        const auto size = (juce::int64) overlap.getWidth() * overlap.getHeight();
        if (size > bestOverlap)
        {
            bestOverlap = size;
            best = &d;
        }
    }

    // Reached only when the area touches no display; if several displays are marked main, the last
    // one in the list wins.
    if (best == nullptr)
        for (const auto& d : displays)
            if (d.isMain)
                best = &d;
    return best != nullptr ? best->userArea : juce::Rectangle<int> (0, 0, 1280, 800);
}

int parseCoffeeHeight (const char* environmentValue, int minimum)
{
    if (environmentValue == nullptr)
        return 0;
    const auto value = prefs::parseLeadingInteger (juce::String::fromUTF8 (environmentValue));
    // Anything below the minimum gives 0, which the height choosers read as "not asked". For
    // example, "250" with a minimum of 300 gives 0, while a huge number is clamped to INT_MAX.
    return value >= minimum ? (int) std::min<juce::int64> (value, std::numeric_limits<int>::max()) : 0;
}

int chooseGameWindowHeight (int askedHeight, int fittedHeight, juce::Rectangle<int> userArea)
{
    // Example: asked 0 and fitted 200 give 240; a user area 1000 high then caps the height at 970.
    int height = askedHeight >= 240 ? askedHeight : std::max (240, fittedHeight);
    height = std::min (height, userArea.getHeight() - 30);
    // Shrinks one pixel at a time until the game's width for that height fits the user area's
    // width.
    while (height > 1 && game::contentWidthForHeight (height) > userArea.getWidth())
        --height;
    return std::max (1, height);
}

int webViewWidthForHeight (int height)
{
    // Example: a height of 796 gives 796 × 195 / 398 = 390.
    return juce::roundToInt ((float) height * 195.0f / 398.0f);
}

int chooseWebViewHeight (int askedHeight, int fittedHeight, juce::Rectangle<int> userArea)
{
    const int roomy = std::max (userArea.getHeight() - 40, 300);
    // Example: a user area 900 high gives roomy = 860. A fitted height of 1000 becomes 860, and a
    // fitted height of 250 becomes 300. Either result is then capped at 870.
    int height = askedHeight >= 300 ? askedHeight : (fittedHeight < 300 ? 300 : std::min (fittedHeight, roomy));
    height = std::min (height, userArea.getHeight() - 30);
    while (height > 1 && webViewWidthForHeight (height) > userArea.getWidth())
        --height;
    return std::max (1, height);
}

juce::Point<int> placeCoffeeWindow (juce::Rectangle<int> area, int contentWidth, int contentHeight,
                                    juce::Rectangle<int> user)
{
    const int x = area.getX() + area.getWidth() / 2 - contentWidth / 2;
    const int y = area.getY() + area.getHeight() / 2 - contentHeight / 2;
    const int top = user.getY() + 30;
    // jlimit keeps x within the user area; content wider than the user area is pinned to its left
    // edge. The same applies to y, measured from 30 pixels below the top.
    return { juce::jlimit (user.getX(), user.getX() + std::max (0, user.getWidth() - contentWidth), x),
             juce::jlimit (top, top + std::max (0, std::max (0, user.getHeight() - 30) - contentHeight), y) };
}

} // namespace morva
