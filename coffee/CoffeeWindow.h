#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace morva
{

/** The coffee-break window, opened from the editor over the editor's area. */
class CoffeeWindow : public juce::Component
{
public:
    explicit CoffeeWindow (bool shogi);
    ~CoffeeWindow() override;

    /** The window of its own on the desktop, when there is one. */
    juce::DocumentWindow* getBareWindow() const noexcept { return nullptr; }

    /** Called when the window closes. */
    std::function<void()> onClose;

    bool isShogi() const noexcept { return shogi; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    bool shogi;
    juce::TextButton closeButton { "Close" };
};

} // namespace morva
