#include "CoffeeWindow.h"

#include "BimsyOverlay.h"
#include "CoffeePlacement.h"
#include "LastActivity.h"

#include <cstdlib>

namespace morva
{

CoffeeWindow::BareWindow::BareWindow (CoffeeWindow& windowOwner)
    : juce::DocumentWindow ({}, juce::Colours::black, juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, true),
      owner (windowOwner)
{
    setUsingNativeTitleBar (true);
    setResizable (true, false);
}

void CoffeeWindow::BareWindow::closeButtonPressed()
{
    owner.requestClose();
}

//==============================================================================
CoffeeWindow::CoffeeWindow (juce::Rectangle<int> area, bool /*webViewWanted*/) : screenArea (area)
{
    openGame();
}

CoffeeWindow::~CoffeeWindow()
{
    stopTimer();
    if (overlay != nullptr)
        overlay->onCloseRequest = nullptr;
    if (window != nullptr)
        window->clearContentComponent();
    window.reset();
    overlay.reset();
}

void CoffeeWindow::openGame()
{
    overlay = std::make_unique<BimsyOverlay>();
    juce::Component::SafePointer<CoffeeWindow> safe (this);
    overlay->onCloseRequest = [safe]
    {
        if (safe != nullptr)
            safe->requestClose();
    };

    // The plain layout: no device frame, the skin file's zoom read again.
    overlay->closeSkinSetup (true);
    overlay->loadSkinSettings();
    overlay->updateSkinLayout();
    overlay->notifyScreenArea (false);
    if (! overlay->isWindowMode())
    {
        overlay->closeSkinSetup (true);
        overlay->setWindowMode (true);
        overlay->setOpaque (true);
        overlay->notifyScreenArea (false);
    }

    const auto displays = game::getDesktopDisplays();
    const auto remembered = overlay->getRememberedWindowArea();
    const auto fitted = ! remembered.isEmpty() ? remembered
                                               : game::fitRectOnDisplay (screenArea, overlay->getSkinZoom(), overlay->getSkinIndex(), displays);
    const int height = chooseGameWindowHeight (parseCoffeeHeight (std::getenv ("MORVA_COFFEE_H"), 240), fitted.getHeight(),
                                               getDisplayUserArea (screenArea, displays));
    const int width = game::contentWidthForHeight (height);

    overlay->setSize (width, height);
    window = std::make_unique<BareWindow> (*this);
    window->setContentNonOwned (overlay.get(), true);
    placeAndShow();

    // What the window holds around its content, as the constrainer's bounds include it.
    constrainer.setBorder (window->getBorderThickness().addedTo (window->getContentComponentBorder()));
    constrainer.setMinimumContentHeight (240);
    window->setConstrainer (&constrainer);
    window->setContentComponentSize (width, height);

    overlay->closeSkinSetup (false);
    overlay->openOnTitle();
    if (overlay->isShowing())
        overlay->grabKeyboardFocus();

    startTimer (100);
}

void CoffeeWindow::placeAndShow()
{
    window->setAlwaysOnTop (true);

    const auto* content = window->getContentComponent();
    const auto size = content != nullptr ? content->getBounds() : window->getLocalBounds();
    const auto user = getDisplayUserArea (screenArea, game::getDesktopDisplays());
    window->setTopLeftPosition (placeCoffeeWindow (screenArea, size.getWidth(), size.getHeight(), user));
    window->setVisible (true);
    stampLastActivity();
    window->toFront (true);
}

void CoffeeWindow::timerCallback()
{
    if (window == nullptr)
        return;
    // The editor counts the user as active while the window is open.
    stampLastActivity();
}

void CoffeeWindow::requestClose()
{
    if (closing)
        return;
    closing = true;
    postClose();
}

void CoffeeWindow::postClose()
{
    juce::Component::SafePointer<CoffeeWindow> safe (this);
    juce::MessageManager::callAsync ([safe]
    {
        if (safe == nullptr || ! safe->onClose)
            return;
        // A copy: the callback deletes this window, and with it its own onClose.
        const auto callback = safe->onClose;
        callback();
    });
}

} // namespace morva
