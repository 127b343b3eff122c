#pragma once

#include "NavIconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace morva
{
/** The tour's back, next and close buttons, side by side at the top of the rack, centred on
    x = 490 and overlapping by 20 pixels (their own hit test keeps the clicks apart). Hidden until
    the tour shows them; then they fade in over 420 ms with a ring that closes in over 900 ms, and
    breathe, faster once the user has used a key or a button, with a halo that fades 500 ms after
    that first use. */
class TourNavigation
{
public:
    explicit TourNavigation (juce::Component& parent);

    NavIconButton& getBackButton() noexcept { return back; }
    NavIconButton& getNextButton() noexcept { return next; }
    NavIconButton& getCloseButton() noexcept { return close; }

    bool isShown() const noexcept { return shown; }
    bool hasInteracted() const noexcept { return interacted; }

    /** The buttons appear: transparent, then fading in. */
    void show (juce::uint32 nowMs);
    /** A key or a button was used (the first time is remembered). */
    void markInteraction (juce::uint32 nowMs);
    /** Shown or hidden as the tour says; back only works in the tour's steps. */
    void layout (bool inTour);
    /** One timer tick of the breathing, fade, ring and halo; repaints what moved. */
    void animate (juce::uint32 ticks, juce::uint32 nowMs);

private:
    NavIconButton back { NavIconButton::kindBack };
    NavIconButton next { NavIconButton::kindNext };
    NavIconButton close { NavIconButton::kindClose };

    bool shown = false;
    bool interacted = false;
    juce::uint32 firstInteractionMs = 0;
    std::optional<juce::uint32> fadeStartMs;
    std::optional<juce::uint32> glowStartMs;
};
} // namespace morva
