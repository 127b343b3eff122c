#include "ScreenPainter.h"

#include "EffectsPainter.h"

namespace morva::game
{

void ScreenPainter::render (juce::Image& frame, const GameView& view)
{
    const bool fever = view.play.feverTimer > 0.0f;

    juce::Graphics g (frame);
    g.fillAll (juce::Colour (fever ? feverPaper : paper));
    g.setColour (juce::Colours::black);

    drawEffects (g, view.play.effects, false, { view.sprites, view.glyphs, fever });
}

} // namespace morva::game
