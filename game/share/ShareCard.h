#pragma once

#include <juce_core/juce_core.h>

namespace morva::game
{

/** The friends-saved card's state: open or not, which of its three looks, its clocks. The
    painters read it (share/ShareCardPainter.h). */
struct ShareCardState
{
    bool open = false;
    float clock = 0.0f;            ///< s since it opened, while it may show
    int variant = -1;              ///< 1 photo, 2 list, 3 photo kept as line art; -1 none yet
    int layout = 1;                ///< 1 photo card, 2 list card
    bool lineArt = false;
    float captureTimer = -1.0f;    ///< s since the camera tap; -1 none pending
    float toastTimer = -1.0f;      ///< s since the last picture was saved; -1 hidden
    float transitionTimer = 0.0f;  ///< counts down after opening and closing; taps wait for it
};

/** The card's rules: which look an opening takes, what a tap in its corner does, and its
    clocks frame by frame, with the moments a frame crosses (a cue, the capture). What the
    overlay does at those moments (sounds, the picture, the save) is the overlay's. */
class ShareCard
{
public:
    static constexpr float openingTransition = 0.4f;

    const ShareCardState& state() const noexcept { return s; }

    /** A variant other than the last one drawn, chosen by a uniform value in [0, 1) over the
        weights 1, 1 and 0.6; any of the three the first time. */
    static int chooseVariant (int previous, float uniform) noexcept;

    /** Opens with a new look; `uniform` in [0, 1) chooses it. */
    void open (float uniform) noexcept;
    /** Taps wait this long (a scene's friends step opens it with a longer wait). */
    void holdTaps (float seconds) noexcept { s.transitionTimer = seconds; }
    /** Closed by its button, Esc or a click beside the screen: taps then wait again. */
    void close() noexcept;
    /** Closed without a transition, as when the screen under it changes. */
    void dismiss() noexcept;

    enum class Tap { nothing, close, capture };
    /** A touch-down at whole pixels: the close button when no transition runs; the camera when
        no capture is pending, the card has shown 0.24 s and no transition runs (the capture
        then starts). */
    Tap tap (int x, int y) noexcept;

    /** The moments one frame crossed. */
    struct Step
    {
        bool blip = false;    ///< the photo appears as line art (photo card)
        bool chime = false;   ///< the photo takes its colours (photo card, not line art)
        bool capture = false; ///< the shutter's flash is over: the picture is taken now
    };
    /** One frame: the transition counts down always; the card's clocks run while it may show
        here (allowed), and a card that may not show closes silently. */
    Step advance (float dt, bool allowed) noexcept;
    /** The picture was saved: the toast shows. */
    void showSavedToast() noexcept { s.toastTimer = 0.0f; }

private:
    ShareCardState s;
};

/** The card's date: local time as %Y.%m.%d. */
juce::String formatShareDate (juce::Time localTime);

} // namespace morva::game
