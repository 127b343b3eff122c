#pragma once

#include "GamePixels.h"

#include "game/GameState.h"
#include "game/paint/ScreenPainter.h"
#include "game/sprites/GameSprites.h"
#include "game/story/GameStory.h"
#include "game/text/GlyphFont.h"

/*  A game screen built by hand: play state, records and facts filled by a test, the stored
    pictures, and the painter's frame of them. No rules run.
*/

namespace morva::test
{
/** The stored pictures, loaded once for the test program. */
inline const game::GameSprites& storedSprites()
{
    static const game::GameSprites sprites = [] {
        game::GameSprites s;
        s.load();
        return s;
    }();
    return sprites;
}

struct ScreenFixture
{
    game::PlayState play;
    game::KingPlayState king;
    game::StageEndState stageEnd;
    game::ScoringState scoring;
    game::FeverState fever;
    game::ResultsState results;
    game::PhaseState phases;
    game::ProgressRecords progress;
    game::GameStory story { 1 };
    game::GlyphFont glyphs;
    game::ScreenFacts facts;
    const game::GameSprites* sprites = &storedSprites();

    game::GameView view() const { return { play, king, stageEnd, scoring, fever, results, phases, progress, story, *sprites, glyphs, 1, facts }; }

    juce::Image render() const
    {
        juce::Image frame (juce::Image::ARGB, 320, 480, true, juce::SoftwareImageType());
        game::ScreenPainter::render (frame, view());
        return frame;
    }
};

/** The ink of an area against a background: its bounds in frame coordinates. */
inline juce::Rectangle<int> inkIn (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
{
    return inkBounds (image.getClippedImage (area), background) + area.getPosition();
}
} // namespace morva::test
