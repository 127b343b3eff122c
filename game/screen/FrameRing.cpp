/*
 * Cycles three preallocated images. advance steps the index modulo three. takePublishTurn flips a
 * toggle and answers true on the first call and on every second call after it.
 */
#include "FrameRing.h"

namespace morva::game
{

FrameRing::FrameRing()
{
    for (auto& frame : frames)
        frame = juce::Image (juce::Image::ARGB, 320, 480, true, juce::SoftwareImageType());
}

juce::Image& FrameRing::advance() noexcept
{
    index = (index + 1) % (int) frames.size();
    return frames[(size_t) index];
}

bool FrameRing::takePublishTurn() noexcept
{
    const bool wasOff = ! publishToggle;
    publishToggle = ! publishToggle;
    return wasOff;
}

} // namespace morva::game
