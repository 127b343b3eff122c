#pragma once

#include "story/StoryRecords.h"

#include <juce_graphics/juce_graphics.h>

/*  The cast of a story scene on stage, drawn from the scene-play state: the big name card of a
    one-member scene, a member scaled, the walk-in cast of one or two members with their
    hops and the notes of a song, a gathering's crowd with its entrances, marks and page
    effects, and the paper plane. Every drawn position is truncated to an even pixel.
*/

namespace morva::game
{

class GameSprites;
class GlyphFont;

/** What the cast painters read besides the scene-play state. */
struct CastLook
{
    const GameSprites& sprites;
    const GlyphFont& glyphs;
    float playClock = 0.0f;    ///< the talk frames and hops run on it
    int language = 1;
    bool pageComplete = false;  ///< the page shows in full (no more talking)
};

/** The talk frame: it flips every 220 ms of the play clock. */
int getTalkFrame (float playClock) noexcept;

/** The big name card: the name (built-in glyphs, scale 6 or 4 when too wide), "Here again!"
    over it for an again_ scene, and from 0.5 s the member popping in. */
void drawCastNameCard (juce::Graphics& g, const CastLook& look, const ScenePlayState& state, const juce::String& sceneId,
                       int kind, bool showName);

/** A member's front sprite 16 x units square, centred on x 160, its bottom at bottomY. */
void drawCastSprite (juce::Graphics& g, const CastLook& look, int kind, int units, int bottomY);

/** The cast of a walk-in scene: one member or two walking in, then standing, hopping as they
    speak or sing. */
void drawSceneCast (juce::Graphics& g, const CastLook& look, const ScenePlayState& state, bool visible);

/** A gathering's crowd, back row first, with entrances, hops, the speaker's marker and the
    page effects. */
void drawGatherCast (juce::Graphics& g, const CastLook& look, const ScenePlayState& state, bool visible);

/** An 8 x 5 paper plane of 2 x 2 cells from (x, y). */
void drawPaperPlane (juce::Graphics& g, int x, int y, bool facingRight);

} // namespace morva::game
