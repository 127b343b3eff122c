/*
 * Turns two timers into palette-fade levels and darkens the finished frame with them; also blurs a
 * frame to serve as a panel backdrop.
 */
#include "FrameLayers.h"

#include "PaletteFade.h"

#include <algorithm>

namespace morva::game
{
namespace
{
int levelAfter (float seconds)
{
    // Starts at 1 and adds one each 0.1 s, held at 4: 0.25 s gives 1 + 2 = 3.
    return std::clamp (1 + (int) ((double) seconds * 10.0), 1, 4);
}
} // namespace

int getEndingFadeLevel (const FrameFadeState& state)
{
    return state.endingActive && state.endingTimer < 0.4f && ! state.panelShown ? levelAfter (state.endingTimer) : 0;
}

int getScreenFadeLevel (const FrameFadeState& state)
{
    // Unlike the ending fade, this one has no end time and stays at 4.
    return state.screenFade >= 0.0f && ! state.panelShown ? levelAfter (state.screenFade) : 0;
}

void drawFrameFades (juce::Image& frame, const FrameFadeState& state)
{
    for (const int level : { getEndingFadeLevel (state), getScreenFadeLevel (state) })
        if (level > 0)
        {
            // Each level gets a fresh Graphics over the frame, so the screen fade darkens what the
            // ending fade has already left.
            juce::Graphics g (frame);
            drawPaletteFaded (g, frame, level);
        }
}

void drawBlurredBackdrop (juce::Graphics& g, const juce::Image& frame)
{
    if (frame.isValid())
    {
        const auto small = frame.rescaled (20, 30, juce::Graphics::mediumResamplingQuality);
        g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
        g.drawImage (small, 0, 0, 320, 480, 0, 0, small.getWidth(), small.getHeight());
    }
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.setColour (juce::Colours::black);
}

} // namespace morva::game
