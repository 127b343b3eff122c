#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class FooterBar;

namespace morva
{
class CoffeeWindow;
}

/** The coffee break from the footer's cup: a question in a call-out (the game, the shogi web view
    where the system has one, or close), then the coffee window of its own on the desktop. One
    window at a time; the cup raises an open one and glows while it is open. */
class CoffeeBreakHost
{
public:
    CoffeeBreakHost (juce::Component& editor, const FooterBar&);
    ~CoffeeBreakHost();

    bool isOpen() const noexcept { return window != nullptr; }
    morva::CoffeeWindow* getWindow() const noexcept { return window.get(); }

    /** Opens the coffee window over the editor, unless one is open. */
    void open (bool webView);
    /** The question, as a call-out on the cup. */
    void showQuestion();
    /** Brings an open window's own desktop window back to the front. */
    void raise();
    /** With MORVA_SHOGI_DEBUG set and a web view at hand, the window opens by itself 1.5 s later
        (in game mode for the value "bimsy"). */
    void openDebugWindowLater();
    /** Closes an open window. */
    void close();

    /** The refresh tick's step: the cup is repainted while it glows and once it stops. */
    void tickGlow();

private:
    juce::Component& editor;
    const FooterBar& footer;
    std::unique_ptr<morva::CoffeeWindow> window;
    bool wasOpen = false;
};
