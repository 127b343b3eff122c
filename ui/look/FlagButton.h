#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace morva
{
/*  A language choice of the guided tour, shown as the language's own name ("日本語", "English",
    "한국어", "简体中文", "Español"). */
class FlagButton : public juce::Button
{
public:
    explicit FlagButton (const juce::String& labelToShow = {});
    ~FlagButton() override;

    /** The language's own name. */
    juce::String label;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlagButton)
};
} // namespace morva
