#pragma once

#include "window/BareConstrainer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace morva
{

class BimsyOverlay;
class CoffeeShogi;
class ShogiPhoneBridge;

/** The coffee-break window: an always-on-top desktop window of its own that the editor opens
    over itself. This component is never shown; it owns the desktop window and what it holds,
    keeps the shared last-activity time fresh while the window is open, and closes itself
    through the editor's callback.

    Two modes, fixed at construction: the web view of the shogi app (when one was wanted and
    can run here), with the phone remote bridged into the page on a 33 ms timer; or the
    "Bimsy" game, which serves its own phone remote, on a 100 ms timer. Either tick also wakes
    the loop for window-system events left in Xlib's queue (StrandedXEvents.h): without it the
    web view's embedded page window could stay hidden. */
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

    /** Closes once: the close button, the page, the game's Escape. Later calls do nothing. In
        web-view mode the page is told it is hidden first, and the window goes 250 ms later. */
    void requestClose();
    /** The page's phone button. Nothing without the web view. */
    void togglePhoneRemote();

    bool isWebViewMode() const noexcept { return shogi != nullptr; }
    BareWindow* getBareWindow() const noexcept { return window.get(); }
    BimsyOverlay* getOverlay() const noexcept { return overlay.get(); }
    CoffeeShogi* getWebView() const noexcept { return shogi.get(); }
    const ShogiPhoneBridge* getPhoneBridge() const noexcept { return phoneBridge.get(); }

private:
    void timerCallback() override;
    void openGame();
    void openWebView();
    void constrainWebViewWindow (int width, int height);
    void placeAndShow();
    void postClose();

    juce::Rectangle<int> screenArea;
    std::unique_ptr<BimsyOverlay> overlay;
    std::unique_ptr<BareWindow> window;
    game::BareConstrainer constrainer;
    std::unique_ptr<CoffeeShogi> shogi;
    std::unique_ptr<ShogiPhoneBridge> phoneBridge;
    bool closing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CoffeeWindow)
};

} // namespace morva
