#pragma once

#include "TutorialCallbacks.h"
#include "TutorialFlow.h"
#include "TutorialScene.h"

#include <juce_graphics/juce_graphics.h>

namespace morva
{
/** One paint of the tour: the dimmed rack with the spotlight's hole, its flash and ripples; the
    title cards; the speech bubbles and their texts; the TRIM step's spotlight gliding to the
    AUTO TRIM lamp and FIRE WATCH's sparks; the mission's hints, ember and pointer; the demo
    finger. Painting records where the spotlight, anchor and bubble are in the scene (the clicks
    and the timer read them) and when the animated steps allow their bubble. */
class TutorialPainter
{
public:
    TutorialPainter (juce::Graphics&, TutorialFlow&, TutorialScene&, const TutorialCallbacks&, juce::Rectangle<int> area, bool commentOn);

    void paint();

    /** A bubble title's font height: 16 pixels, smaller where the title would wrap, so that it
        stays on its one line, left of the comment toggle when the step has one. */
    static float bubbleTitleFont (const juce::String& title, int bubbleWidth, bool besideToggle);

    /** Bubble opacity: 0 until 700 ms after the phase clock restarted, 1 from 940 ms. */
    static float bubbleAlpha (juce::uint32 nowMs, juce::uint32 phaseStartMs);

private:
    void paintMission();
    void paintWalk();
    void paintTour();
    void paintTitleCard();
    void paintTrimStep();
    void paintFireWatchStep();
    void paintStepBubble();

    void drawSpotlight (juce::Rectangle<int> target);
    void drawDim (juce::Rectangle<int> hole);
    void coverHole (juce::Rectangle<int> target, float amount);
    juce::Rectangle<int> placeBubble (juce::Rectangle<int> anchor, const juce::String& title, const juce::String& body) const;
    void drawBubble (juce::Rectangle<int> bubble, juce::Rectangle<int> target, const juce::String& title, const juce::String& text,
                     juce::Colour textColour, bool besideToggle);
    void drawSpeechBubble (juce::Rectangle<int> bubble, juce::Rectangle<int> target);
    void drawSparks (juce::uint32 elapsedMs);
    void drawFinger();
    void drawEmber (juce::Rectangle<int> spot, float progress);
    void drawPointer (juce::Rectangle<int> spot);

    juce::Graphics& g;
    TutorialFlow& flow;
    TutorialScene& scene;
    const TutorialCallbacks& callbacks;
    const juce::Rectangle<int> area;
    const bool commentOn;
    const juce::uint32 now;
};
} // namespace morva
