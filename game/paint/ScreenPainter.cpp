/*
 * Composes one frame in a fixed order. The paper fill comes first; then the ending intro (after
 * its first 0.4 s) or the ending scene takes the whole frame and returns early. Otherwise the
 * phase's screen is drawn, and only phases that report a tail get the colour-restore layer and
 * then the effects and lesson overlay on top. Whether FEVER is on is worked out once from the
 * paper colour and passed down.
 */
#include "ScreenPainter.h"

#include "ColourRestorePainter.h"
#include "EffectsPainter.h"
#include "EndingCelebrationPainter.h"
#include "EndingScenePainter.h"
#include "PlayScreen.h"
#include "ResultsScreen.h"
#include "ScreenInk.h"
#include "TitleScreen.h"
#include "story/GameStory.h"

namespace morva::game
{
namespace
{
/** The effects over the board, except while the Super King POS show covers it; the lesson's
    layer over the deal, play and clear. */
void drawTail (juce::Graphics& g, const GameView& view, bool fever)
{
    const auto& play = view.play;
    // The effects list is hidden only while the Super King POS show is both running and timed.
    if (! (play.bonusShowTimer > 0.0f && play.superBonusShow))
        drawEffects (g, play.effects, false, { view.sprites, view.glyphs, fever });
    // The lesson overlay is called only in the deal, play and clear phases, and only when a
    // callback is set.
    const bool lessonPhase = play.phase == BimsyPhase::deal || play.phase == BimsyPhase::play || play.phase == BimsyPhase::clear;
    if (lessonPhase && view.facts.drawLessonOverlay)
        view.facts.drawLessonOverlay (g);
}

/** The screen of the phase; true when the tail follows it. */
bool drawPhaseScreen (juce::Graphics& g, const juce::Image& frame, const GameView& view, const ScreenInk& ink)
{
    // Title, start and intro return false, so render stops after them, with no colour restore and
    // no effects.
    switch (view.play.phase)
    {
        case BimsyPhase::title:   drawTitleScreen (g, view, ink); return false;
        case BimsyPhase::start:   drawStartScreen (g, view, ink); return false;
        case BimsyPhase::intro:   drawStageIntro (g, view, ink); return false;
        case BimsyPhase::deal:
        case BimsyPhase::play:    drawPlayScreen (g, view, ink); return true;
        case BimsyPhase::timeUp:  drawTimeUpScreen (g, view, ink); return true;
        case BimsyPhase::clear:
        case BimsyPhase::results: drawClearAndResults (g, frame, view, ink); return true;
    }
    // A phase value outside the listed cases also ends the frame with nothing but the paper.
    return false;
}
} // namespace

void ScreenPainter::render (juce::Image& frame, const GameView& view)
{
    const auto ink = ScreenInk::of (view.fever);

    juce::Graphics g (frame);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    // The whole frame is cleared to this frame's paper first, so every screen drawn after it
    // paints over a known ground.
    g.fillAll (juce::Colour (ink.paper));
    g.setColour (juce::Colours::black);

    const auto& ending = view.story.getEndingIntro();
    // During its first 0.4 s the ending intro does not take over, and the normal phase screen
    // still draws.
    if (ending.active && ending.timer >= 0.4f)
    {
        drawEndingCelebration (g, view);
        return;
    }
    if (view.story.getEndingScene().active)
    {
        drawEndingScene (g, view);
        drawEndingButtons (g, view);
        return;
    }

    if (! drawPhaseScreen (g, frame, view, ink))
        return;
    const auto phase = view.play.phase;
    if (view.story.getColourRestore().active && (phase == BimsyPhase::deal || phase == BimsyPhase::play))
        drawColourRestore (g, frame, view);
    // Compares the paper with feverPaper to tell the effects whether FEVER is on, the same test
    // ScreenInk::of made.
    drawTail (g, view, ink.paper == feverPaper);
}

} // namespace morva::game
