#include "CoffeeWindow.h"

#include "BimsyOverlay.h"
#include "CoffeePlacement.h"
#include "CoffeeServices.h"
#include "LastActivity.h"
#include "StrandedXEvents.h"
#include "web/CoffeeShogi.h"
#include "web/ShogiDebugLog.h"
#include "web/ShogiPhoneBridge.h"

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
CoffeeWindow::CoffeeWindow (juce::Rectangle<int> area, bool webViewWanted) : screenArea (area)
{
    if (webViewWanted && isWebViewAvailable())
        openWebView();
    else
        openGame();
}

CoffeeWindow::~CoffeeWindow()
{
    stopTimer();
    phoneBridge.reset(); // stops the phone remote and joins its threads
    if (overlay != nullptr)
        overlay->onCloseRequest = nullptr;
    if (window != nullptr)
        window->clearContentComponent();
    window.reset();
    overlay.reset();
    shogi.reset();
}

void CoffeeWindow::openWebView()
{
    setShogiPickTime (juce::Time::getMillisecondCounterHiRes());

    const auto displays = game::getDesktopDisplays();
    const auto user = getDisplayUserArea (screenArea, displays);
    const int fitted = game::fitRectOnDisplay (screenArea, BimsyOverlay::loadSkinZoom(), 0, displays).getHeight();
    const int height = chooseWebViewHeight (parseCoffeeHeight (std::getenv ("MORVA_COFFEE_H"), 300), fitted, user);
    const int width = webViewWidthForHeight (height);
    const float zoom = std::max (0.5f, (float) height / 398.05f);

    shogi = std::make_unique<CoffeeShogi> (zoom);
    phoneBridge = std::make_unique<ShogiPhoneBridge> (*shogi);
    juce::Component::SafePointer<CoffeeWindow> safe (this);
    shogi->onClose = [safe] { if (safe != nullptr) safe->requestClose(); };
    shogi->onPhone = [safe] { if (safe != nullptr) safe->togglePhoneRemote(); };
    shogi->onPhoneQrClosed = [safe] { if (safe != nullptr) safe->phoneBridge->qrPanelClosed(); };
    shogi->onRestart = [safe] { if (safe != nullptr) safe->phoneBridge->pageRestarted(); };
    shogi->setSize (width, height);

    window = std::make_unique<BareWindow> (*this);
    // Kept above from the start: on Linux changing that later makes a new native window, which
    // the web view's embedded engine window does not survive.
    window->setAlwaysOnTop (true);
    window->setContentNonOwned (shogi.get(), true);
    placeAndShow();
    constrainWebViewWindow (width, height);

    startTimer (33);

    if (getShogiDebugValue() == "phone")
        juce::Timer::callAfterDelay (4000, [safe] { if (safe != nullptr) safe->togglePhoneRemote(); });
}

void CoffeeWindow::constrainWebViewWindow (int width, int height)
{
    // What the window's bounds hold above the content; on Linux the system's title bar lies
    // outside them, so the page keeps its own shape.
    const int titleBar = window->getBorderThickness().addedTo (window->getContentComponentBorder()).getTop();
    auto* shape = window->getConstrainer();
    shape->setFixedAspectRatio (std::max (0.0, (double) width / (double) (titleBar + height)));
    shape->setMinimumSize (147, titleBar + 300);
    shape->setMaximumSize (std::max (shape->getMaximumWidth(), 147), std::max (shape->getMaximumHeight(), titleBar + 300));
    window->setConstrainer (shape);
    window->setContentComponentSize (width, height);
}

void CoffeeWindow::togglePhoneRemote()
{
    if (phoneBridge != nullptr)
        phoneBridge->togglePhoneRemote();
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
    if (phoneBridge != nullptr)
        phoneBridge->tick (juce::Time::getMillisecondCounter());
    // The web view's embedding asks the X server about the page's window from the message
    // thread; what such a question read off the connection (the engine telling that its window
    // may now be shown) would otherwise wait until something else stirs the socket. The
    // editor's tick does the same, but this window must not depend on the editor ticking.
    StrandedXEvents::release (window->getPeer());
}

void CoffeeWindow::requestClose()
{
    if (closing)
        return;
    closing = true;
    if (shogi == nullptr)
    {
        postClose();
        return;
    }
    juce::Component::SafePointer<CoffeeWindow> safe (this);
    shogi->hidePageThen ([safe] { if (safe != nullptr) safe->postClose(); });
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
