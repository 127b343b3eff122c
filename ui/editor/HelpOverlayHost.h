#pragma once

#include "ShortcutOverlay.h"

#include <memory>

/** The help sheet from the footer's help button: one at a time, over the whole editor, with the
    keyboard focus; it is let go once it has faded out. */
class HelpOverlayHost
{
public:
    explicit HelpOverlayHost (juce::Component& editor);
    ~HelpOverlayHost();

    bool isOpen() const noexcept { return overlay != nullptr; }
    ShortcutOverlay* getOverlay() const noexcept { return overlay.get(); }

    /** Opens the overlay, unless one is open. */
    void open();
    /** The overlay covers the editor, in front. */
    void placeOverlay();
    void close();

private:
    juce::Component& editor;
    std::unique_ptr<ShortcutOverlay> overlay;
};
