/*
 * Holds the editor's built-in rectangles in design coordinates as a function-local static table,
 * built once on first use. rectOf finds a rectangle by a linear, exact string comparison of names;
 * an unknown or null name gives an empty rectangle.
 */
#include "LayoutTable.h"

#include <cstring>

namespace morva::layout
{

const std::vector<LayoutEntry>& builtInLayout()
{
    // Each rectangle is x, y, width, height: titleLogo sits at 30, 5 and is 59 by 54.
    static const std::vector<LayoutEntry> table {
        { "titleLogo", { 30, 5, 59, 54 } },
        { "titleWordmark", { 98, 17, 210, 30 } },
        { "presetLabel", { 655, 19, 70, 26 } },
        { "duzurAutoLamp", { 804, 380, 22, 22 } },
        { "eqAutoLamp", { 842, 291, 22, 22 } },
        { "declipLamp", { 688, 96, 22, 22 } },
        { "denoiseLamp", { 688, 134, 22, 22 } },
        { "rideLcd", { 134, 96, 106, 107 } },
        { "trimLcdPanel", { 136, 99, 276, 66 } },
        { "trimPeakMeter", { 451, 119, 228, 24 } },
        { "trimPowerLabel", { 28, 75, 58, 14 } },
        { "evenPowerLabel", { 28, 144, 58, 14 } },
        { "eqPowerLabel", { 28, 220, 58, 14 } },
        { "ottPowerLabel", { 28, 379, 58, 14 } },
        { "stPowerLabel", { 28, 535, 58, 14 } },
        { "limPowerLabel", { 28, 692, 58, 14 } },
        { "trimLabel", { 733, 77, 243, 15 } },
        { "duzurLabel", { 736, 383, 243, 15 } },
        { "stCenterLabel", { 740, 531, 121, 15 } },
        { "stWidthLabel", { 848, 531, 121, 15 } },
        { "limGainLabel", { 740, 687, 121, 15 } },
        { "limOutLabel", { 848, 687, 121, 15 } },
        { "stMonoBadge", { 807, 575, 92, 24 } },
        { "stSlotA", { 584, 581, 96, 32 } },
        { "stSlotB", { 372, 621, 96, 32 } },
        { "stSlotC", { 478, 621, 96, 32 } },
        { "stSlotD", { 584, 621, 96, 32 } },
        { "limValIn", { 650, 702, 56, 20 } },
        { "limValGr", { 650, 744, 56, 20 } },
        { "limValOut", { 650, 786, 56, 20 } },
    };
    return table;
}

// With duplicate names the first entry wins. The cost of a lookup grows with the table.
juce::Rectangle<int> rectOf (const char* name)
{
    // Guarded because strcmp must not be given a null pointer.
    if (name == nullptr)
        return {};

    for (const auto& e : builtInLayout())
        if (std::strcmp (e.name, name) == 0)
            return e.rect;

    return {};
}

} // namespace morva::layout
