#pragma once

#include "core/PlayState.h"

#include <juce_graphics/juce_graphics.h>

namespace morva::game
{

/** The screen's three colours: white paper and dark ink, or under FEVER black paper and light
    ink; the red stays. */
struct ScreenInk
{
    juce::uint32 paper = 0xffffffff, ink = 0xff111111, red = 0xffdd2222;

    static ScreenInk of (const FeverState& fever) noexcept
    {
        if (fever.feverTimer > 0.0f)
            return { 0xff000000, 0xfff2f2f2, 0xffdd2222 };
        return {};
    }
};

} // namespace morva::game
