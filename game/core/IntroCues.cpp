/*
 * Turns a stage's saving order into timed intro windows, one per friend, then scales them so the
 * friends' part fits 5 s and shifts them behind the 1.7 s lead unless the stage starts quickly.
 */
#include "IntroCues.h"

#include <algorithm>
#include <array>

namespace morva::game
{

IntroLayout layoutIntroCues (const std::vector<int>& rescueOrder, bool quickStart, bool lessonWithoutCues)
{
    constexpr float lead = 1.7f, longest = 5.0f;
    IntroLayout layout;
    if (lessonWithoutCues)
    {
        layout.length = lead;
        return layout;
    }

    const auto n = rescueOrder.size();
    // Many friends share less time. 16 friends give h = 0.5, so a new kind lasts 0.28 s and a
    // repeat 0.13 s. Eight or fewer keep h = 1.
    const float h = n == 0 ? 1.0f : std::clamp (8.0f / (float) n, 0.1f, 1.0f);
    std::array<bool, 8> seen {};
    float t = 0.2f;
    layout.cues.reserve (n);
    for (size_t i = 0; i < n; ++i)
    {
        const int kind = rescueOrder[i];
        bool first = false;
        // Kinds outside 0 to 7 are never marked first, so they always get the short window.
        if (kind >= 0 && kind < (int) seen.size())
        {
            first = ! seen[(size_t) kind];
            seen[(size_t) kind] = true;
        }
        const float end = t + h * (first ? 0.56f : 0.26f);
        layout.cues.push_back ({ (int) i, kind, first, t, end });
        t = end;
    }

    layout.length = t + 0.3f;
    if (layout.length > longest)
    {
        const float scale = longest / layout.length;
        for (auto& c : layout.cues)
        {
            c.start *= scale;
            c.end *= scale;
        }
        layout.length = longest;
    }

    const float offset = quickStart ? 0.0f : lead;
    for (auto& c : layout.cues)
    {
        c.start += offset;
        c.end += offset;
    }
    layout.length += offset;
    return layout;
}

} // namespace morva::game
