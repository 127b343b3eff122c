#pragma once

#include "story/StoryRecords.h"

#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

/*  Where the demo scenes put their captions, their end menu and the pointing hand: geometry
    only, measured with the glyph font; the demo painter draws from it.
*/

namespace morva::game
{

class GlyphFont;

/** The end caption's menu row: where its two markers stand and the box of its second word,
    the only tap target. marker2X stays -1 (and the box empty) for a one-word row. */
struct DemoMenuLayout
{
    int rowY = 0, marker1X = 0, marker2X = -1;
    int againX = 0, againY = 0, againW = 0, againH = 0;
};

/** A key of the hand's track: its place at a demo time, reached along the easing of the
    segment that ends here (easeValue). */
struct DemoPointerKey
{
    float time = 0.0f, x = 0.0f, y = 0.0f;
    int ease = 0;
};

/** One hand of a demo: the side of its drawn pixels, mirrored or not, its keys in time order
    and the spans in which it presses. */
struct DemoPointerTrack
{
    int pixelSize = 2;
    bool mirrored = false;
    std::vector<DemoPointerKey> keys;
    std::vector<std::pair<float, float>> presses;
};

/** The widest caption bubble of the lines: each line's glyph advances at scale 2 plus 8 (10
    for a line of at most one pixel), at least 32, made even. */
int getCaptionWidth (const GlyphFont& font, const juce::StringArray& lines);

/** A caption's bubble: 40 pixels a line plus 10, at the top, the bottom or the upper middle,
    or centred on the title caption's width (the demo's captionWidth). */
juce::Rectangle<int> getCaptionBounds (const GlyphFont& font, const SceneCaption& caption, int titleCaptionWidth);

/** The last caption whose time has come, -1 before the first. */
int getCaptionIndexAt (const std::vector<SceneCaption>& captions, float t);

/** The first caption that only moves the bubble, -1 when none does. */
int getFirstMoveOnlyCaption (const std::vector<SceneCaption>& captions);

/** The menu row of a demo whose last caption is the end caption; the default otherwise. */
DemoMenuLayout getDemoMenuLayout (const GlyphFont& font, const DemoState& demo);

/** The hand tracks of a demo kind (1 stack, 2 chain, 3 king, 4 time; none for any other),
    built once for the life of the program. */
const std::vector<DemoPointerTrack>& getDemoPointerTracks (int demoKind);

/** The hand's place on one track at demo time t: between the keys around t along the later
    key's easing; false (x, y left alone) outside the track's time. */
bool getTrackPosition (const DemoPointerTrack& track, float t, float& x, float& y);

/** The hand's place at demo time t on the first track that spans it; false (and x, y left
    alone) when none does. */
bool getDemoPointerPosition (int demoKind, float t, float& x, float& y);

} // namespace morva::game
