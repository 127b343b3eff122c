#pragma once

#include "ScreenLayout.h"

#include <juce_graphics/juce_graphics.h>

#include <initializer_list>

namespace morva::game
{

/** A pixel pattern: rows of cells, "#" lit. */
using PixelPattern = std::initializer_list<const char*>;

/** Fills every run of lit cells of a row as one rectangle, cells of the given size from the
    origin. Edges are snapped to the device's physical pixels, so icons stay crisp at any
    display scale. */
void drawPixelPattern (juce::Graphics& g, PixelPattern rows, juce::Point<float> origin, float cell, juce::Colour colour);

/** The strip of icon buttons beside the game screen: back to the title, sound and the phone
    remote. It reads what it shows and changes nothing. */
class SideStrip
{
public:
    struct Look
    {
        bool soundAudible = false;  ///< some sound is on with a level above 0
        bool phoneConnected = false;
    };

    static const PixelPattern backIcon, noteIcon, phoneIcon;
    static constexpr juce::uint32 white = 0xffffffff, grey = 0xff7b7b7b, slashRed = 0xffe7005a, phoneGreen = 0xff58c470;

    static void paint (juce::Graphics& g, const ScreenLayout& layout, Look look);
};

} // namespace morva::game
