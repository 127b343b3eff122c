#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class EditorClock;
class EditorParameters;
class RowFolding;

/** The strip under the rack and what folding leaves of the rows: the header strips of folded rows
    (with their power lamps, which glide between the switch and the strip while a row folds), the
    footer with one tab per row (a filled tab for a shown row, an outline for a folded one), and
    its help, coffee-break and settings buttons. The footer exists while the rack has at least two
    rows; the help button shows only with every row open. */
class FooterBar
{
public:
    enum class Button
    {
        none = -1,
        help,
        coffee,
        settings
    };

    FooterBar (juce::Component& editor, EditorParameters&, const RowFolding&, const EditorClock&);

    juce::Rectangle<int> getStripBounds() const;
    juce::Rectangle<int> getRowTabBounds (int row) const;
    juce::Rectangle<int> getHelpButtonBounds() const;
    juce::Rectangle<int> getCoffeeButtonBounds() const;
    juce::Rectangle<int> getSettingsButtonBounds() const;
    /** The help button's fade, 0..1. */
    float getHelpAlpha() const noexcept { return helpAlpha; }

    /** The footer button under a window point; the help button only while it shows. */
    Button buttonAt (juce::Point<int> windowPoint) const;
    /** The row whose footer tab holds a window point, else -1. */
    int tabAt (juce::Point<int> windowPoint) const;
    /** The folded row whose power spot holds a window point, else -1. */
    int powerSpotAt (juce::Point<int> windowPoint) const;

    /** The pointer moved: hover of the buttons and tabs (none while the tour runs). True where
        the pointer turns into a hand. */
    bool pointerMoved (juce::Point<int> windowPoint, bool tourRunning);
    void pointerLeft();
    int getHoveredTab() const noexcept { return hoveredTab; }
    Button getHoveredButton() const noexcept { return hoveredButton; }
    /** The hover veil of a row's tab, 0..1. */
    float getTabHover (int row) const noexcept;

    /** A click on a row's tab flashes the row. */
    void flashTab (int row);
    /** The row whose tab click still flashes, else -1. */
    int getFlashedTab() const noexcept { return flashedTab; }

    /** The refresh tick's steps: the tab flash ends, the tab veils fade, the help button fades. */
    void tickTabFlash();
    void tickFades();

    /** The strips of folded rows, their gliding power lamps and the footer; the cup glows while
        the coffee window is open. */
    void paint (juce::Graphics&, bool coffeeOpen) const;
    /** Over the rows: the hover veil of a tab's row and the flash of a clicked tab. */
    void paintRowHighlights (juce::Graphics&) const;

private:
    void paintFoldedStrips (juce::Graphics&) const;
    void paintGlidingLamps (juce::Graphics&) const;
    void paintTabs (juce::Graphics&, juce::Colour tint) const;
    void paintButtons (juce::Graphics&, juce::Colour tint, int footerY, bool coffeeOpen) const;
    /** A row as it currently stands in the window. */
    juce::Rectangle<int> currentRow (int row) const;

    juce::Component& editor;
    EditorParameters& parameters;
    const RowFolding& folding;
    const EditorClock& clock;

    int hoveredTab = -1;
    Button hoveredButton = Button::none;
    std::array<float, 6> tabHover {};
    float helpAlpha = 1.0f;
    int flashedTab = -1;
    juce::uint32 flashedTabMs = 0;
};
