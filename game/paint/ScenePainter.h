#pragma once

#include "story/StoryRecords.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace morva::game
{

class GameSprites;
class GlyphFont;

/** What the scene painter reads: the scene-play state, the demo's record and its scene, the pictures and fonts,
    and the layers other screens draw for it (the map under a roulette scene, a demo, the
    share card). */
struct SceneLook
{
    const ScenePlayState& state;
    const DemoState& demo;
    const StoryScene* scene = nullptr; ///< null when the index is outside the scene list
    const GameSprites& sprites;
    const GlyphFont& glyphs;
    int language = 1;
    float playClock = 0.0f;
    int windowY = 128;                 ///< the dialogue window's top
    bool shareCardShowing = false;
    std::function<void (juce::Graphics&)> paintMap, drawDemo, drawShareCard;
};

/** One frame of the playing scene over whatever lies below: the sky or the map, the cast or
    the heroine, and the dialogue window in the colour of the scene's kind with its name tag,
    typed text, page-end mark and answer buttons. Changes nothing. */
void paintScene (juce::Graphics& g, const SceneLook& look);

/** The window's lines between top and bottom: the old page's lines whole while they scroll
    away, then this page's as far as they are typed, each line 40 pixels below the last. */
void drawPageText (juce::Graphics& g, const SceneLook& look, juce::uint32 colour, int top, int bottom);

/** An answer button's text (0 left, 1 right): the scene's choice, else "To Map" for a
    question that leads to the map, else "Yes" or "No". */
juce::String getChoiceText (const StoryScene* scene, int side, int language);

/** The name on the window's tag: the speaking (or main) cast member's, else the heroine's
    (her short name while the window opens). */
juce::String getSceneNameTag (const ScenePlayState& state, bool shortForm, int language);

/** The dialogue window's colour by the scene's kind: green tips, blue hints, red
    introductions and duos, black for the rest (and for no scene). */
juce::uint32 getSceneWindowColour (const StoryScene* scene) noexcept;

} // namespace morva::game
