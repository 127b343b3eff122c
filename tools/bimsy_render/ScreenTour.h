#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace morva::tools
{

/** One frame of the tour: the moment's name with its number in the sequence, and the frame. */
struct TourFrame
{
    juce::String name; ///< e.g. "07_fever_on_1"
    juce::Image image;
};

/** What the tour showed: the frames of every moment it reached, and the moments it missed. */
struct TourResult
{
    std::vector<TourFrame> frames;
    juce::StringArray missed;
};

/** Plays an isolated game from the title with a scripted finger, on a clock of its own in
    16 ms frames, and captures a short sequence of frames at each of the moments of the game's
    screens: the title without progress at 3 s, the stage intro with its friends in flight, the
    deal, play without and with FEVER, stacks, a charged King POS, a chaser, a clear and its
    results. The finger plays stage after stage until each moment of play has happened (for at
    most ten minutes of game time); then it stops, the time runs out and the results show GAME
    OVER with the stage code, and back on the title it shows the progress. The same seed gives
    the same frames. Needs the framework's message thread. */
TourResult renderScreenTour (std::int64_t seed, const juce::String& language);

} // namespace morva::tools
