#pragma once

#include "PlayRecords.h"

#include <vector>

namespace morva::game
{

/** The stage intro: one window per friend, in saving order, during which its blip sounds and
    it flies to its place. A new kind takes longer than a repeat, many friends share a shorter
    time (the whole intro at most 5 s), and the lead-in comes first unless the stage starts
    quickly. */
struct IntroLayout
{
    std::vector<StageIntroEntry> cues;
    float length = 0.0f;
};

/** lessonWithoutCues: a lesson other than the first shows no friends' intro, only the lead. */
IntroLayout layoutIntroCues (const std::vector<int>& rescueOrder, bool quickStart, bool lessonWithoutCues);

} // namespace morva::game
