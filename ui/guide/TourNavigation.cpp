/*
 * Owns the tour's three navigation buttons, added to the parent as hidden children. show starts
 * the fade and ring clocks, markInteraction records the first use, and layout sets visibility from
 * shown on each call. animate, run once per timer tick, pushes pulse, alpha, glow and flash into
 * the buttons and repaints only those that changed noticeably.
 */
#include "TourNavigation.h"

#include <cmath>

namespace morva
{
namespace
{
// The buttons are 74 px wide and 54 apart, so neighbours overlap by 20 px and the three span
// 399..581, centred on x = 490.
const juce::Rectangle<int> backBounds { 399, 2, 74, 60 };
const juce::Rectangle<int> nextBounds { 453, 2, 74, 60 };
const juce::Rectangle<int> closeBounds { 507, 2, 74, 60 };

float sinceAsFraction (juce::uint32 nowMs, juce::uint32 startMs, float span)
{
    // The unsigned difference is read as signed, so a start after now gives a negative value that
    // clamps to 0. For example, 210 ms into a 420 ms span gives 0.5.
    return juce::jlimit (0.0f, 1.0f, (float) (juce::int32) (nowMs - startMs) / span);
}
} // namespace

TourNavigation::TourNavigation (juce::Component& parent)
{
    for (auto* b : { &back, &next, &close })
    {
        b->setWantsKeyboardFocus (false);
        b->setAlpha (0.0f);
        parent.addChildComponent (*b);
    }
    back.setBounds (backBounds);
    next.setBounds (nextBounds);
    close.setBounds (closeBounds);
}

void TourNavigation::show (juce::uint32 nowMs)
{
    for (auto* b : { &back, &next, &close })
        b->setAlpha (0.0f);
    shown = true;
    fadeStartMs = glowStartMs = nowMs;
}

void TourNavigation::markInteraction (juce::uint32 nowMs)
{
    if (interacted)
        return;
    interacted = true;
    firstInteractionMs = nowMs;
}

void TourNavigation::layout (bool inTour)
{
    for (auto* b : { &back, &next, &close })
    {
        b->setVisible (shown);
        b->toFront (false);
    }
    back.setEnabled (inTour);
    back.setBounds (backBounds);
    next.setBounds (nextBounds);
    close.setBounds (closeBounds);
}

void TourNavigation::animate (juce::uint32 ticks, juce::uint32 nowMs)
{
    // The breathing runs even while the buttons are hidden. A button is repainted only when the
    // pulse has moved by more than 0.02.
    const float pulse = std::sin ((float) ticks * (interacted ? 0.11f : 0.07f)) * 0.5f + 0.5f;
    for (auto* b : { &back, &next, &close })
        if (std::abs (b->pulse - pulse) > 0.02f)
        {
            b->pulse = pulse;
            b->repaint();
        }

    if (! shown)
        return;

    if (fadeStartMs.has_value())
    {
        const float alpha = sinceAsFraction (nowMs, *fadeStartMs, 420.0f);
        for (auto* b : { &back, &next, &close })
            b->setAlpha (alpha);
        // Once the buttons are fully faded in, the fade clock is dropped so later ticks stop
        // setting alpha.
        if (alpha >= 1.0f)
            fadeStartMs.reset();
    }

    // The ring closing in when the buttons appear, and the halo until they are first used.
    const float ring = glowStartMs.has_value() ? 1.0f - sinceAsFraction (nowMs, *glowStartMs, 900.0f) : 0.0f;
    // Before the first use the halo stays at 1; after it, the halo falls to 0 over 500 ms.
    const float halo = interacted ? 1.0f - sinceAsFraction (nowMs, firstInteractionMs, 500.0f) : 1.0f;
    for (auto* b : { &back, &next, &close })
        if (std::abs (b->glow - halo) > 0.01f || std::abs (b->flash - ring) > 0.01f)
        {
            b->glow = halo;
            b->flash = ring;
            b->repaint();
        }
}
} // namespace morva
