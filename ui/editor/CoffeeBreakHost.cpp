/*
 * Runs the coffee break started from the footer's cup. showQuestion puts a choice in a call-out
 * anchored on the cup, and the choice is handed to open on a later message-loop turn, guarded by a
 * safe pointer to the editor. open creates at most one CoffeeWindow, and the window's onClose
 * releases it again. tickGlow is called on each refresh tick and repaints the cup while the window
 * exists, plus once after it closes. raise and close act only on an existing window.
 */
#include "CoffeeBreakHost.h"

#include "AnsweredCallOut.h"
#include "CoffeeContent.h"
#include "CoffeeServices.h"
#include "CoffeeWindow.h"
#include "FooterBar.h"
#include "PreferenceFiles.h"

CoffeeBreakHost::CoffeeBreakHost (juce::Component& e, const FooterBar& f) : editor (e), footer (f) {}

CoffeeBreakHost::~CoffeeBreakHost() = default;

void CoffeeBreakHost::open (bool webView)
{
    // A second open while a window exists is ignored, which keeps it to one window.
    if (window != nullptr)
        return;

    window = std::make_unique<morva::CoffeeWindow> (editor.getScreenBounds(), webView);
    juce::Component::SafePointer<juce::Component> safe (&editor);
    // The safe pointer stops the handler from touching the editor once the editor has been
    // deleted.
    window->onClose = [safe, this]
    {
        if (safe == nullptr)
            return;
        // Out of the member first: whatever the window's deletion sets off finds none open.
        auto closing = std::move (window);
        closing.reset();
        safe->repaint(); // the footer's cup stops glowing
    };
}

void CoffeeBreakHost::showQuestion()
{
    // The content is told the UI language and whether a web view exists, so it can offer only
    // choices that can be opened.
    auto content = std::make_unique<CoffeeContent> (loadLanguageIndex(), morva::isWebViewAvailable());

    // The window opens after the call-out has gone, and not at all once the editor has.
    juce::Component::SafePointer<juce::Component> safe (&editor);
    content->onChoice = [safe, this] (int choice)
    {
        juce::MessageManager::callAsync ([safe, this, choice]
        {
            if (safe != nullptr)
                open (choice == CoffeeContent::webViewChoice);
        });
    };

    // The returned box is not kept; the launcher owns the content and deletes it once the call-out
    // is dismissed.
    launchAnsweredCallOut (std::move (content), footer.getCoffeeButtonBounds(), editor);
}

void CoffeeBreakHost::raise()
{
    if (window == nullptr)
        return;
    // If the window has no bare desktop window, there is nothing to raise and the call does
    // nothing.
    if (auto* bare = window->getBareWindow())
    {
        bare->setMinimised (false);
        bare->toFront (true);
    }
}

void CoffeeBreakHost::openDebugWindowLater()
{
    if (! morva::isShogiDebugEnvSet() || ! morva::isWebViewAvailable())
        return;

    juce::Component::SafePointer<juce::Component> safe (&editor);
    // After 1.5 s, the value "bimsy" opens game mode. Any other value, or a variable that was
    // unset in the meantime, opens the web view.
    juce::Timer::callAfterDelay (1500, [safe, this]
    {
        if (safe == nullptr)
            return;
        const char* value = std::getenv ("MORVA_SHOGI_DEBUG");
        open (value == nullptr || juce::String (value) != "bimsy");
    });
}

void CoffeeBreakHost::close()
{
    window.reset();
}

// While a window is open, the cup's area expanded by 14 px is repainted on every tick. The tick on
// which it closes repaints once more, so the last glow is erased.
void CoffeeBreakHost::tickGlow()
{
    const bool openNow = window != nullptr;
    if (openNow || openNow != wasOpen)
        editor.repaint (footer.getCoffeeButtonBounds().expanded (14));
    wasOpen = openNow;
}
