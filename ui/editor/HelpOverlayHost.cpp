/*
 * Keeps at most one shortcut overlay over the editor. open creates it, sizes it to the editor,
 * brings it to the front and focuses it. Its onClose callback defers the release to the message
 * loop, and close releases it at once.
 */
#include "HelpOverlayHost.h"


HelpOverlayHost::HelpOverlayHost (juce::Component& e) : editor (e) {}

HelpOverlayHost::~HelpOverlayHost() = default;

void HelpOverlayHost::open()
{
    if (overlay != nullptr)
        return;

    auto created = std::make_unique<ShortcutOverlay>();

    // The overlay calls this from its own timer: its deletion waits for that call to return.
    juce::Component::SafePointer<juce::Component> safe (&editor);
    created->onClose = [safe, this]
    {
        juce::MessageManager::callAsync ([safe, this]
        {
            // The safe pointer turns this into a no-op once the editor component has been deleted.
            if (safe == nullptr)
                return;
            overlay.reset();
            safe->repaint();
        });
    };

    overlay = std::move (created);
    editor.addAndMakeVisible (*overlay);
    overlay->setBounds (0, 0, editor.getWidth(), editor.getHeight());
    overlay->toFront (true);
    // Focus is only grabbed when the overlay is on screen.
    if (overlay->isShowing())
        overlay->grabKeyboardFocus();
}

void HelpOverlayHost::placeOverlay()
{
    if (overlay == nullptr)
        return;
    overlay->setBounds (editor.getLocalBounds());
    overlay->toFront (true);
}

void HelpOverlayHost::close()
{
    overlay.reset();
}
