#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The help sheet over the whole editor, "HOW TO MORVA": every mouse and key gesture in two
    columns under headings, in the editor's language (read at every paint). It fades in, stays
    until its close button or a plain Escape, fades out, then tells its owner. While it is open
    no key reaches the editor. */
class ShortcutOverlay : public juce::Component,
                        private juce::Timer
{
public:
    ShortcutOverlay();
    ~ShortcutOverlay() override;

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
    void paintRows (juce::Graphics&, juce::Rectangle<int> panel) const;

    // The close button is a plain framework button, not one of the rack's plates.
    juce::LookAndFeel_V4 buttonLook;
    juce::TextButton closeButton;
    bool closing = false;
    float level = 0.0f;
};
