#pragma once

#include "text/GlyphFont.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace morva::game
{

class GameSprites;
struct StoryScene;

/** One row of MEMORIES: its title, the bubble's colour and whether the title keeps to the
    built-in glyphs (a cast's introduction reads the same in every language). */
struct MemoryRow
{
    juce::String title;
    juce::uint32 colour = 0xff000000;
    GlyphChoice glyphs = GlyphChoice::languageFirst;
};

/** The row a seen scene makes: the ending's row is black whatever its window would be, every
    other row takes the colour of the scene's dialogue window. */
MemoryRow makeMemoryRow (const StoryScene& scene, const juce::String& title);

/** A title cut one character at a time from its end until it fits 224 pixels at scale 2; a
    single character is never cut, and no ellipsis is added. */
juce::String fitMemoryTitle (const GlyphFont& glyphs, juce::String title, GlyphChoice choice);

struct MemoriesLook
{
    std::vector<MemoryRow> rows; ///< the shown page's rows, at most six
    int page = 0;                ///< 0-based, already held to the pages there are
    int pages = 0;
    bool backPressed = false;
};

/** The whole MEMORIES screen: white paper, the heading, the page row when there are two pages
    or more, the rows as coloured bubbles with their titles, and the back button. */
void drawMemories (juce::Graphics& g, const GameSprites& sprites, const GlyphFont& glyphs, const MemoriesLook& look);

} // namespace morva::game
