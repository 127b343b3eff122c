#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The help overlay over the editor: fades in, and out again on its close button or Escape, then
    tells its owner. */
class ShortcutOverlay : public juce::Component,
                        private juce::Timer
{
public:
    ShortcutOverlay();

    juce::TextButton& getCloseButton() noexcept { return closeButton; }
    bool isClosing() const noexcept { return closing; }
    float getAlphaLevel() const noexcept { return level; }

    /** Called once the fade-out has ended. */
    std::function<void()> onClose;

    /** Starts the fade-out, once. */
    void beginClosing();

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    void timerCallback() override;

    juce::TextButton closeButton;
    bool closing = false;
    float level = 0.0f;
};
