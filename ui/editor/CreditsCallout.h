#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class EditorClock;
class FooterBar;
class MORVAEditor;
class PointerTracker;

/** The credits and settings page in a call-out: it opens when the pointer rests 120 ms on the
    title logo (or on a click there) and stays while the pointer is over the logo, over the page
    or on its way between, closing 300 ms after it left; the footer's settings button opens it at
    its settings page. The page's theme, size and tour choices call back into the editor. */
class CreditsCallout
{
public:
    CreditsCallout (MORVAEditor& editor, const EditorClock&, const PointerTracker&, const FooterBar&);
    ~CreditsCallout();

    /** Opens the page (0 credits .. 3 settings): anchored to the title logo, replacing one that is
        open, or launched on its own at its button. */
    void show (int pageIndex, bool anchored);
    void close();

    bool isOpen() const noexcept { return callout != nullptr; }
    juce::Component* getPage() const noexcept { return page.get(); }
    juce::CallOutBox* getCallOut() const noexcept { return callout.get(); }

    /** The refresh tick's step: the logo's hover opens the page, leaving it closes the page.
        mayOpen: nothing else covers the editor (tour, help, coffee window, a modal window). */
    void tickLogoHover (bool mayOpen);
    /** A press at a design point: on the title logo it opens the page, or with Alt starts the
        tour. True when the press was there. */
    bool pressLogo (juce::Point<int> designPoint, const juce::ModifierKeys&);
    /** The title logo's hit area, in design coordinates. */
    static juce::Rectangle<int> getLogoArea();
    /** The page keeps open for 1.5 s while the window grows or shrinks under the pointer. */
    void keepOpenWhileResizing();

private:
    void followPointerWhileOpen (bool overLogo);

    MORVAEditor& editor;
    const EditorClock& clock;
    const PointerTracker& pointer;
    const FooterBar& footer;

    std::unique_ptr<juce::Component> page;
    std::unique_ptr<juce::CallOutBox> callout;
    juce::uint32 hoverMs = 0, leaveMs = 0, keepUntilMs = 0;
    bool hoverArmed = true;
};
