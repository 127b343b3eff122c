#pragma once

// Real windows on the tests' private X server, and a pointer that feeds mouse events into a
// window's peer the way the platform layer does, so that hit tests, hover and press states,
// drags and double-click detection all run as in use.

#include "MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace morva::test
{
/** A top-level window at the top-left of the screen, away from where the X pointer rests. */
class TestWindow : public juce::Component
{
public:
    TestWindow (int width, int height)
    {
        setOpaque (true);
        setBounds (8, 8, width, height);
        addToDesktop (0);
        setVisible (true);
        deliverPostedMessages();
    }

    ~TestWindow() override
    {
        removeFromDesktop();
        deliverPostedMessages();
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }

    /** Adds a widget at bounds inside the window. */
    void place (juce::Component& widget, juce::Rectangle<int> bounds)
    {
        addAndMakeVisible (widget);
        widget.setBounds (bounds);
    }
};

class FakePointer
{
public:
    explicit FakePointer (juce::Component& window)
        : peer (window.getPeer()),
          time (juce::Time::currentTimeMillis())
    {
        jassert (peer != nullptr);
    }

    ~FakePointer() { juce::ModifierKeys::currentModifiers = {}; }

    /** Keyboard modifiers held from now on (shift, ctrl, alt). */
    void holdKeys (juce::ModifierKeys keys) { keyboard = keys.withoutMouseButtons(); }

    void moveTo (juce::Point<float> p)
    {
        position = p;
        send();
    }

    void press (juce::Point<float> p, bool rightButton = false)
    {
        // Far enough from the last press in time that no double-click is seen.
        time += 1000;
        position = p;
        send();
        buttons = juce::ModifierKeys (rightButton ? juce::ModifierKeys::rightButtonModifier
                                                  : juce::ModifierKeys::leftButtonModifier);
        send();
    }

    void dragTo (juce::Point<float> p)
    {
        position = p;
        send();
    }

    void release()
    {
        buttons = {};
        send();
    }

    void click (juce::Point<float> p, bool rightButton = false)
    {
        press (p, rightButton);
        release();
    }

    /** Two presses at one place, close enough in time to count as a double-click. */
    void doubleClick (juce::Point<float> p)
    {
        click (p);
        buttons = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        send();
        release();
    }

    /** Takes the pointer out of the window. */
    void leave() { moveTo ({ -50.0f, -50.0f }); }

private:
    void send()
    {
        time += 20;
        juce::ModifierKeys::currentModifiers = keyboard.withFlags (buttons.getRawFlags());
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position,
                                keyboard.withFlags (buttons.getRawFlags()), 0.0f, 0.0f, time);
    }

    juce::ComponentPeer* peer;
    juce::int64 time;
    juce::Point<float> position;
    juce::ModifierKeys keyboard, buttons;
};
} // namespace morva::test
