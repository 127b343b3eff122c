#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The credits and settings page, shown in a call-out from the title logo or the footer's
    settings button. It reports the choices made on it through three callbacks. */
class CreditContent : public juce::Component
{
public:
    CreditContent();
    ~CreditContent() override;

    /** Called after a theme was chosen (the palette is already applied and stored). */
    std::function<void()> onThemeChanged;
    /** Called after a size was chosen (the zoom is already stored). */
    std::function<void()> onSizeChanged;
    /** Called by the tour button. */
    std::function<void()> onTutorial;

    /** Switches to a page; the page takes the keyboard focus once the switch has settled. */
    void setPage (int pageIndex);
    int getPage() const noexcept { return page; }

    juce::TextButton tutorialButton;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    int page = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CreditContent)
};
