#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>

class EditorClock;
class MORVAProcessor;
class PointerTracker;

/** The header's A/B compare badge: a card beside the wordmark that turns over when the compare
    engages, its back showing which side is heard (the unprocessed sound on the left, the
    processed on the right), and the end lamp beside it that ends the compare. While the
    unprocessed side plays, the rack under the header is veiled and a banner says so; touching any
    control then goes back to the processed sound. The card follows the processor's compare state,
    whoever changed it, on the refresh tick and once per display frame. */
class CompareBadge : private juce::AudioProcessorParameter::Listener
{
public:
    /** Ids of the badge's and the end lamp's hover tips. */
    static constexpr int badgeHoverId = 40, endLampHoverId = 41;

    /** tipTextChanged: the badge's tip text may have changed. endLampGone: the end lamp went
        out, and its tip with it. */
    CompareBadge (juce::Component& editor, MORVAProcessor&, const EditorClock&, const PointerTracker&,
                  std::function<void()> tipTextChanged, std::function<void()> endLampGone);
    ~CompareBadge() override;

    /** From now on, touching a control while the unprocessed side plays ends that. */
    void watchParameterTouches();

    juce::Rectangle<float> getBounds() const;
    /** The badge's whole pixels grown by 2: clicks, hover and its hover item. */
    juce::Rectangle<int> getHitBounds() const;
    juce::Rectangle<int> getEndLampBounds() const;
    /** What badge and end lamp changes repaint. */
    juce::Rectangle<int> getRepaintArea() const;

    /** Card angle in degrees (0 front, 180 back) at a time of the animation clock. */
    float getFlipAngle (double nowMs) const;
    /** Side cross-fade: 1 with the processed half lit, 0 with the unprocessed half lit. */
    float getSideValue (double nowMs) const;
    /** End lamp opacity. */
    float getHintLevel (double nowMs) const;
    /** The end lamp has come up and takes clicks. */
    bool isEndLampUp() const;

    bool isEngaged() const noexcept { return engagedSeen; }
    bool isTurning() const noexcept { return slideRunning; }
    /** The card shows, or turns towards, its back. */
    bool showsBack() const noexcept { return slideOn; }
    /** End lamp phase: 0 out, 1 fading in (then shown), 2 fading out. */
    int getEndLampPhase() const noexcept { return hintPhase; }
    /** The unprocessed sound is heard. */
    bool isOriginalHeard() const noexcept { return lit; }
    float getHoverGlow() const noexcept { return hoverGlow; }

    /** The badge's hover text in the interface language, with the loudness difference. */
    juce::String getInfoText() const;

    /** Follows the processor's compare state, with the card's turn, the side cross-fade and the
        end lamp's fades when animate is set, else at once. */
    void update (bool animate);
    /** The refresh tick's step: ends a compare the tour would hide, follows the state, eases the
        hover glow and keeps a showing tip's loudness difference fresh. */
    void tick (bool tourRunning, int hoveredItemId);
    /** The refresh tick's step while hidden: a window hidden for more than 500 ms never leaves
        the user listening to the unprocessed side. */
    void releaseWhenHidden (bool windowShowing);
    /** Once per display frame: repaints the moving parts and ends finished animations. */
    void onVBlank();

    /** A left press at a design point: true when it is on the badge or the lit end lamp, which
        then acts on a release close by. */
    bool press (juce::Point<int> designPoint, const juce::ModifierKeys&, bool tourRunning);
    void release (juce::Point<int> designPoint, int dragDistance, bool tourRunning);
    /** A point where the pointer turns into a hand. */
    bool isClickable (juce::Point<int> designPoint, bool tourRunning) const;

    void paint (juce::Graphics&) const;
    /** Over the children: the veil and banner while the unprocessed sound plays. */
    void paintVeil (juce::Graphics&) const;

private:
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    void startTurn (bool on, double now, bool animate);
    void followSide (bool side, bool engagementChanged, double now, bool animate);
    void followLit (double now, bool animate);
    void paintCard (juce::Graphics&, double now) const;
    void paintEndLamp (juce::Graphics&, double now) const;

    juce::Component& editor;
    MORVAProcessor& processor;
    const EditorClock& clock;
    const PointerTracker& pointer;
    std::function<void()> tipTextChanged, endLampGone;

    bool engagedSeen = false;
    bool sideSeen = true;
    bool slideRunning = false;
    bool slideOn = false;
    double slideStartMs = 0.0;
    int hintPhase = 0;
    double hintStartMs = 0.0;
    double hintFadeStartMs = 0.0;
    float hintFadeFrom = 1.0f;
    double sideFlipMs = -1.0e9;
    float sideFlipPhase = 0.0f;
    float hoverGlow = 0.0f;
    bool endLampHover = false;
    int pressTarget = 0; // 1 badge, 2 end lamp
    juce::uint32 tipRefreshMs = 0;
    bool lit = false;
    float litLevel = 0.0f;
    float litTarget = 0.0f;
    double litStampMs = -1.0e9;
    bool watching = false;
    juce::uint32 hiddenSinceMs = 0;

    const juce::String editionText, originalText, unitPrefixText;
    const juce::Font editionFont, originalFont, unitPrefixFont;

    juce::VBlankAttachment vblank;
};
