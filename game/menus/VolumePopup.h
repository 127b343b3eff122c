#pragma once

#include "screen/ScreenLayout.h"

#include <juce_graphics/juce_graphics.h>

namespace morva::game
{

/** The volume popup's state: open (taking input), visible (drawn; it stays visible while it
    closes), the times it opened and closed, the channel being dragged and where it lies. */
struct VolumePopupState
{
    bool open = false, visible = false;
    double openedAt = -1.0, closedAt = -1.0; ///< high-resolution milliseconds
    int dragChannel = -1;                    ///< 0 music, 1 effects, -1 none
    int dragStartLevel = 0;
    juce::Point<float> origin;               ///< top left, component coordinates
};

/** The popup beside the sound button: a 37 x 70-cell panel (one cell is the side strip's
    cell) with an icon and a level slider for music and for effects. It keeps its own state;
    the levels and switches are the game sound's, and the overlay applies what a press asks. */
class VolumePopup
{
public:
    static constexpr int panelColumns = 37, panelRows = 70, iconRows = 15;

    const VolumePopupState& state() const noexcept { return s; }
    bool takesInput() const noexcept { return s.open; }
    bool isVisible() const noexcept { return s.visible; }

    /** Opens below the sound button, kept inside the component. */
    void open (double nowMs, const ScreenLayout& layout, int componentWidth, int componentHeight);
    void close (double nowMs) noexcept;

    /** The animation's step: 1 black panel, 2 its frame, 3 everything; 0 once closed. A
        closing popup stops being visible at step 0. */
    int updateStep (double nowMs) noexcept;
    /** The step at a time, changing nothing. */
    int stepAt (double nowMs) const noexcept;

    bool contains (juce::Point<float> point, float cell) const noexcept;
    /** The channel whose column a point lies in (0 music, 1 effects), or -1. */
    int channelAt (juce::Point<float> point, float cell) const noexcept;
    /** The press is on the icon row (else on the sliders). */
    bool isOnIconRow (juce::Point<float> point, float cell) const noexcept;
    /** The level a pointer at y asks for: 15 - round(((y - top) / cell - 17) / 3), rounded half
        away from zero; not clamped. */
    int levelAtY (float y, float cell) const noexcept;

    void beginDrag (int channel, int audibleLevel) noexcept;
    bool isDragging() const noexcept { return s.dragChannel >= 0; }
    int getDragChannel() const noexcept { return s.dragChannel; }
    /** Ends a drag; the level it began at. */
    int endDrag() noexcept;

    /** What the popup shows of one channel. */
    struct Channel
    {
        int level = 10;     ///< the audible level: 0 when off
        bool audible = false;
    };
    /** Draws the popup at its animation step, in component coordinates. */
    static void paint (juce::Graphics& g, const VolumePopupState& state, float cell, int step, Channel music, Channel effects);

    /** The speaker icons, 8 x 8 cells, in the note icon's style. */
    static const std::initializer_list<const char*> speakerIcon, mutedSpeakerIcon;

private:
    VolumePopupState s;
};

} // namespace morva::game
