#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace morva::game
{

/** The three 320 x 480 frame images the game draws into in turn, made once, so painting never
    allocates a frame and a copy handed to the phone remote is never the one being drawn. */
class FrameRing
{
public:
    FrameRing();

    /** Moves to the next image of the ring and returns it. */
    juce::Image& advance() noexcept;
    /** The image drawn and shown now. */
    const juce::Image& current() const noexcept { return frames[(size_t) index]; }
    juce::Image& current() noexcept { return frames[(size_t) index]; }
    int currentIndex() const noexcept { return index; }

    /** True on every second call: the phone remote gets every second painted frame. */
    bool takePublishTurn() noexcept;

private:
    std::array<juce::Image, 3> frames;
    int index = 0;
    bool publishToggle = false;
};

} // namespace morva::game
