/*
 * Runs the share card's state. open draws a new look and resets the clocks. tap maps the corner
 * buttons to close or capture. advance moves the clocks each frame and reports which timing marks
 * that frame passed, so the overlay plays each cue and takes the picture once.
 */
#include "ShareCard.h"

#include <array>
#include <cmath>

namespace morva::game
{
namespace
{
constexpr std::array<float, 3> variantWeights { 1.0f, 1.0f, 0.6f };
constexpr float photoBlipAt = 0.1f, photoColourAt = 0.24f, flashLength = 0.1f, cameraRestAfter = 0.35f, toastLength = 1.8f;

// Open below and closed above, so exactly one frame crosses a mark, even a frame that ends right
// on it.
bool crossed (float before, float after, float mark) noexcept
{
    return before < mark && mark <= after;
}
} // namespace

int ShareCard::chooseVariant (int previous, float uniform) noexcept
{
    // Sums only the weights of the looks other than previous; previous -1 sums all three, 2.6.
    float total = 0.0f;
    for (int v = 1; v <= 3; ++v)
        if (v != previous)
            total += variantWeights[(size_t) v - 1];

    // The clamp keeps r below total, so a look is found; last covers float rounding. Example:
    // previous 1, uniform 0.5 gives total 1.6 and r 0.8; look 2 subtracts 1, r turns negative, and
    // 2 is chosen.
    float r = std::min (uniform, 1.0f - std::ldexp (1.0f, -23)) * total;
    int last = 0;
    for (int v = 1; v <= 3; ++v)
    {
        if (v == previous)
            continue;
        last = v;
        r -= variantWeights[(size_t) v - 1];
        if (r < 0.0f)
            return v;
    }
    return last;
}

void ShareCard::open (float uniform) noexcept
{
    s.open = true;
    s.clock = 0.0f;
    s.captureTimer = -1.0f;
    s.toastTimer = -1.0f;
    s.transitionTimer = openingTransition;
    s.variant = chooseVariant (s.variant, uniform);
    // Look 2 is the list card; looks 1 and 3 are photo cards, 3 kept as line art.
    s.layout = s.variant == 2 ? 2 : 1;
    s.lineArt = s.variant == 3;
}

void ShareCard::close() noexcept
{
    dismiss();
    // Unlike dismiss, close restarts the transition, so taps wait openingTransition again.
    s.transitionTimer = openingTransition;
}

void ShareCard::dismiss() noexcept
{
    s.open = false;
    s.captureTimer = -1.0f;
    s.toastTimer = -1.0f;
}

ShareCard::Tap ShareCard::tap (int x, int y) noexcept
{
    // The buttons form the column at x 280..319: y 0..39 is close and 40..79 is the camera.
    if (x < 280 || x >= 320 || y < 0 || y >= 80)
        return Tap::nothing;
    if (y < 40)
        return s.transitionTimer <= 0.0f ? Tap::close : Tap::nothing;
    if (s.captureTimer >= 0.0f || s.clock < photoColourAt || s.transitionTimer > 0.0f)
        return Tap::nothing;
    s.captureTimer = 0.0f;
    return Tap::capture;
}

ShareCard::Step ShareCard::advance (float dt, bool allowed) noexcept
{
    Step step;
    // The countdown runs even while the card is closed, which is how the wait after close runs
    // out.
    s.transitionTimer = std::max (0.0f, s.transitionTimer - dt);
    if (! s.open)
        return step;
    if (! allowed)
    {
        dismiss();
        return step;
    }

    const float before = s.clock;
    s.clock += dt;
    if (s.layout == 1)
    {
        step.blip = crossed (before, s.clock, photoBlipAt);
        step.chime = ! s.lineArt && crossed (before, s.clock, photoColourAt);
    }

    if (s.captureTimer >= 0.0f)
    {
        const float was = s.captureTimer;
        s.captureTimer += dt;
        step.capture = crossed (was, s.captureTimer, flashLength);
        // The capture clock keeps running past the flash until cameraRestAfter, so another camera
        // tap waits 0.35 s from the previous one.
        if (s.captureTimer > cameraRestAfter)
            s.captureTimer = -1.0f;
    }
    if (s.toastTimer >= 0.0f)
    {
        s.toastTimer += dt;
        if (s.toastTimer > toastLength)
            s.toastTimer = -1.0f;
    }
    return step;
}

juce::String formatShareDate (juce::Time localTime)
{
    return localTime.formatted ("%Y.%m.%d");
}

} // namespace morva::game
