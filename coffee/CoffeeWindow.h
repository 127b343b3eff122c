#pragma once

#include "window/BareConstrainer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace morva
{

class BimsyOverlay;

/** The coffee-break window: an always-on-top desktop window of its own that the editor opens
    over itself, holding the "Bimsy" game. This component is never shown; it owns the desktop
    window and what it holds, keeps the shared last-activity time fresh on a 100 ms timer while
    the window is open, and closes itself through the editor's callback.

    Only the game mode exists: a wish for the web view gives the game. */
class CoffeeWindow : public juce::Component,
                     private juce::Timer
{
public:
    /** The desktop window: empty title, black, minimise and close buttons, the system's title
        bar, resizable by its border. */
    class BareWindow : public juce::DocumentWindow
    {
    public:
        explicit BareWindow (CoffeeWindow& owner);
        void closeButtonPressed() override;

    private:
        CoffeeWindow& owner;
    };

    /** Builds, places and shows the window over the screen area (the editor's). */
    CoffeeWindow (juce::Rectangle<int> screenArea, bool webViewWanted);
    ~CoffeeWindow() override;

    /** Called, asynchronously, once the window asks to close; the owner deletes it then. */
    std::function<void()> onClose;

    /** Closes once: the close button, the game's Escape. Later calls do nothing. */
    void requestClose();

    bool isWebViewMode() const noexcept { return false; }
    BareWindow* getBareWindow() const noexcept { return window.get(); }
    BimsyOverlay* getOverlay() const noexcept { return overlay.get(); }

private:
    void timerCallback() override;
    void openGame();
    void placeAndShow();
    void postClose();

    juce::Rectangle<int> screenArea;
    std::unique_ptr<BimsyOverlay> overlay;
    std::unique_ptr<BareWindow> window;
    game::BareConstrainer constrainer;
    bool closing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CoffeeWindow)
};

} // namespace morva
