#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class CompareBadge;
class CompressorRow;
class EditorClock;
class FooterBar;
class LimiterRow;
class RowFolding;
class StereoRow;
class TrimRow;

/** Hover help over the rack: a tip in the interface language over a row tab, a footer button, the
    scope, an AUTO lamp, the limiter's reduction meter or output caption, and the compare badge and
    its end lamp. A tip shows after the pointer has rested 300 ms on its target; once one has
    shown, the next follows the pointer at once, until it has been away from every target for
    800 ms. Nothing while the tour runs. The tips are drawn over the widgets, above their target
    (below it in the header's top strip), in the same colours in every theme. */
class HoverHelp
{
public:
    /** One target, in window coordinates. */
    struct Item
    {
        int id = -1;
        juce::Rectangle<int> area;
        juce::String text;
    };

    HoverHelp (juce::Component& editor, const EditorClock&, const FooterBar&, const RowFolding&, TrimRow&, CompressorRow&, StereoRow&,
               LimiterRow&, const CompareBadge&, std::function<bool()> tourRunning);

    /** The targets of the current layout and language, in the order they are hit. */
    std::vector<Item> collectItems() const;

    /** The target under the pointer (-1 none), the tip shown (-1 none), its text and area. */
    int getHoveredId() const noexcept { return hoveredId; }
    int getShownId() const noexcept { return shownId; }
    const juce::String& getText() const noexcept { return text; }
    juce::Rectangle<int> getArea() const noexcept { return area; }
    /** A tip has shown lately: the next follows the pointer at once. */
    bool isWarm() const noexcept { return warm; }

    /** The pointer moved to a window point: follows the target under it. */
    void pointerMoved (juce::Point<int> windowPoint);
    void pointerLeft();
    /** Reads the hovered target's text and area again (the compare tips change while shown). */
    void refreshText();
    /** A target went away (the compare's end lamp): its tip goes with it. */
    void forget (int id);

    /** The refresh tick's step: 300 ms to show a tip, 800 ms of warm state after leaving. */
    void tick();

    void paintTip (juce::Graphics&) const;

private:
    juce::Component& editor;
    const EditorClock& clock;
    const FooterBar& footer;
    const RowFolding& folding;
    TrimRow& trim;
    CompressorRow& compressor;
    StereoRow& stereo;
    LimiterRow& limiter;
    const CompareBadge& compare;
    std::function<bool()> tourRunning;

    int shownId = -1, hoveredId = -1;
    juce::Rectangle<int> area;
    juce::String text;
    bool warm = false;
    juce::uint32 hoveredSinceMs = 0, leftMs = 0;
};
