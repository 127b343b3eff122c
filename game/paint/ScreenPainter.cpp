#include "ScreenPainter.h"

namespace morva::game
{

void ScreenPainter::render (juce::Image& frame, const GameView& view)
{
    juce::Graphics g (frame);
    g.fillAll (juce::Colour (view.play.feverTimer > 0.0f ? feverPaper : paper));
}

} // namespace morva::game
