// The editor's pop-ups: the help overlay, the coffee-break question, the credits page with its
// callbacks and the title logo's call-out on hover.

#include "OverlayFixture.h"

#include "coffee/CoffeeContent.h"
#include "coffee/CoffeeServices.h"
#include "coffee/CoffeeWindow.h"
#include "game/BimsyOverlay.h"
#include "ui/look/LastActivity.h"

#include <optional>
#include "ui/guide/CreditContent.h"
#include "ProcessTree.h"
#include "ScopedEnv.h"
#include "XDesktop.h"

using morva::test::deliverPostedMessages;
using morva::test::settleUntil;
using morva::test::OverlayTest;

using morva::test::countThreads;
using morva::test::ScopedEnv;

namespace
{
juce::CallOutBox* findCallOut (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
            return box;
    return nullptr;
}

/** The content of a call-out, held so that it reads as null once the call-out has deleted it. */
template <typename ContentType>
juce::Component::SafePointer<ContentType> contentOf (juce::CallOutBox* box)
{
    if (box == nullptr)
        return nullptr;
    for (auto* child : box->getChildren())
        if (auto* content = dynamic_cast<ContentType*> (child))
            return content;
    return nullptr;
}
} // namespace

TEST_F (OverlayTest, TheHelpOverlayFadesInAndOutOnce)
{
    editor->openHelpOverlay();
    ASSERT_NE (editor->getHelpOverlay().getOverlay(), nullptr);
    auto* overlay = editor->getHelpOverlay().getOverlay();
    EXPECT_EQ (overlay->getAlpha(), 0.0f);
    EXPECT_EQ (overlay->getBounds(), editor->getLocalBounds());
    EXPECT_EQ (overlay->getCloseButton().getButtonText(), juce::String ("CLOSE  (esc)"));

    editor->openHelpOverlay();
    EXPECT_EQ (editor->getHelpOverlay().getOverlay(), overlay) << "a second press does nothing";

    ASSERT_TRUE (settleUntil ([overlay] { return overlay->getAlphaLevel() >= 1.0f; }));
    saveArtefact (render(), "help_overlay.png");

    // CLOSE twice during the fade: one fade-out, then the overlay goes.
    pointer->click (centreOf (overlay->getCloseButton()));
    EXPECT_TRUE (overlay->isClosing());
    deliverPostedMessages();
    const float fading = overlay->getAlphaLevel();
    pointer->click (centreOf (overlay->getCloseButton()));
    EXPECT_LE (overlay->getAlphaLevel(), fading) << "still fading out";
    ASSERT_TRUE (settleUntil ([this] { return editor->getHelpOverlay().getOverlay() == nullptr; }));

    // Escape does the same.
    editor->openHelpOverlay();
    overlay = editor->getHelpOverlay().getOverlay();
    EXPECT_TRUE (overlay->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (overlay->isClosing());
    ASSERT_TRUE (settleUntil ([this] { return editor->getHelpOverlay().getOverlay() == nullptr; }));
}

TEST_F (OverlayTest, TheCoffeeQuestionLeadsToTheGameWindow)
{
    editor->showCoffeeDialog();
    auto content = contentOf<CoffeeContent> (findCallOut (*editor));
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->getWidth(), 300);
    EXPECT_EQ (content->getHeight(), 134);
    EXPECT_EQ (content->getGameButton().getButtonText(), juce::String ("Bimsy"));
    EXPECT_EQ (content->getCloseButton().getButtonText(), juce::String ("CLOSE"));

    // The web view runs here (the WebKitGTK libraries load): game, shogi and close share the row.
    ASSERT_TRUE (morva::isWebViewAvailable()) << "no WebKitGTK 4.1: run scripts/setup";
    EXPECT_TRUE (content->getWebViewButton().isVisible());
    EXPECT_EQ (content->getGameButton().getBounds(), juce::Rectangle<int> (14, 92, 90, 28));
    EXPECT_EQ (content->getCloseButton().getBounds(), juce::Rectangle<int> (196, 92, 90, 28));
    EXPECT_FALSE (content->getGameButton().getWantsKeyboardFocus());
    deliverPostedMessages();
    saveArtefact (render(), "coffee_question.png");

    // The game: the call-out goes, then the window opens on its own on the desktop.
    ASSERT_NE (content, nullptr) << "the question went by itself";
    pointer->click (centreOf (content->getGameButton()));
    EXPECT_EQ (editor->getCoffeeBreak().getWindow(), nullptr) << "opened by a posted call";
    ASSERT_TRUE (settleUntil ([this] { return editor->getCoffeeBreak().getWindow() != nullptr && findCallOut (*editor) == nullptr; }));
    auto* coffee = editor->getCoffeeBreak().getWindow();
    EXPECT_FALSE (coffee->isWebViewMode());
    EXPECT_FALSE (coffee->isVisible()) << "the coffee window component is never shown";
    ASSERT_NE (coffee->getBareWindow(), nullptr);
    EXPECT_TRUE (coffee->getBareWindow()->isOnDesktop());
    EXPECT_TRUE (coffee->getBareWindow()->isAlwaysOnTop());
    ASSERT_NE (coffee->getOverlay(), nullptr);
    EXPECT_TRUE (coffee->getOverlay()->isWindowMode());
    EXPECT_EQ (coffee->getBareWindow()->getContentComponent(), coffee->getOverlay());

    // The coffee button raises the open window instead of asking again.
    coffee->getBareWindow()->setMinimised (true);
    editor->raiseCoffeeWindow();
    EXPECT_FALSE (coffee->getBareWindow()->isMinimised());

    // The window closes itself through its callback, which lets go of it.
    coffee->requestClose();
    ASSERT_TRUE (settleUntil ([this] { return editor->getCoffeeBreak().getWindow() == nullptr; }));

    // CLOSE dismisses the question without a window.
    editor->showCoffeeDialog();
    content = contentOf<CoffeeContent> (findCallOut (*editor));
    ASSERT_NE (content, nullptr);
    pointer->click (centreOf (content->getCloseButton()));
    ASSERT_TRUE (settleUntil ([this] { return findCallOut (*editor) == nullptr; }));
    EXPECT_EQ (editor->getCoffeeBreak().getWindow(), nullptr);
}

namespace
{
/** Gives the window the keyboard focus, as a click into it does; true once the window has seen
    it arrive. */
bool focusTheWindow (juce::Component& window)
{
    juce::Component taker; // the child that takes the focus when it arrives
    taker.setWantsKeyboardFocus (true);
    window.addAndMakeVisible (taker);
    taker.setBounds (0, 0, 1, 1);
    const auto id = (unsigned long) (juce::pointer_sized_uint) window.getWindowHandle();
    window.getPeer()->grabFocus();
    const bool arrived = settleUntil ([&] { morva::test::nudgeWindow (id); return taker.hasKeyboardFocus (false); });
    window.removeChildComponent (&taker);
    return arrived;
}

/** Gives the keyboard focus to another program, as a host taking it back does; true once the
    process has seen it go. */
bool focusAnotherProgram (juce::Component& window)
{
    const auto id = (unsigned long) (juce::pointer_sized_uint) window.getWindowHandle();
    morva::test::focusElsewhere();
    return settleUntil ([id] { morva::test::nudgeWindow (id); return ! juce::Process::isForegroundProcess(); });
}
} // namespace

TEST_F (OverlayTest, APopUpWaitsForItsAnswerWhileAnotherWindowHasTheFocus)
{
    // The coffee question and the settings page opened from the footer: a click gives the
    // editor's window the focus and opens the pop-up, then the host takes the focus back.
    struct Case { const char* popUp; std::function<void()> open; };
    const Case cases[] { { "coffee question", [this] { editor->showCoffeeDialog(); } },
                         { "settings page", [this] { editor->showCredit (CreditContent::skinPage, false); } } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.popUp);
        ASSERT_TRUE (focusTheWindow (*window));
        c.open();
        juce::Component::SafePointer<juce::CallOutBox> box (findCallOut (*editor));
        ASSERT_NE (box, nullptr);
        ASSERT_TRUE (focusAnotherProgram (*window));

        // Timers fire in the order they fall due: once this one has, every timer due before it
        // has had its turn, and what they posted is delivered next.
        auto later = std::make_shared<bool> (false);
        juce::Timer::callAfterDelay (1000, [later] { *later = true; });
        ASSERT_TRUE (settleUntil ([later] { return *later; }, 60000));
        deliverPostedMessages();
        ASSERT_NE (box, nullptr) << "the pop-up went by itself";
        EXPECT_TRUE (box->isShowing());

        // A click outside (on the header's empty middle) is an answer: the pop-up goes, and
        // nothing opens.
        pointer->click ({ 480.0f, 30.0f });
        ASSERT_TRUE (settleUntil ([this] { return findCallOut (*editor) == nullptr; }));
        EXPECT_EQ (editor->getCoffeeBreak().getWindow(), nullptr);
    }
}

TEST_F (OverlayTest, TheCoffeeQuestionSpeaksTheInterfaceLanguage)
{
    struct Case { const char* language; const char* close; const char* webView; };
    const Case cases[] { { "ko", "CLOSE", "SHOGI" }, { "ja", "とじる", "しょうぎ" }, { "es", "CLOSE", "SHOGI" }, { "zh", "CLOSE", "SHOGI" } };
    for (const auto& c : cases)
    {
        settings().getChildFile ("language.txt").replaceWithText (c.language);
        editor->showCoffeeDialog();
        juce::Component::SafePointer<juce::CallOutBox> box (findCallOut (*editor));
        auto content = contentOf<CoffeeContent> (box);
        ASSERT_NE (content, nullptr);
        EXPECT_EQ (content->getCloseButton().getButtonText(), juce::String::fromUTF8 (c.close)) << c.language;
        EXPECT_EQ (content->getWebViewButton().getButtonText(), juce::String::fromUTF8 (c.webView)) << c.language;
        EXPECT_EQ (content->getGameButton().getButtonText(), juce::String ("Bimsy")) << c.language;
        box->dismiss();
        ASSERT_TRUE (settleUntil ([this] { return findCallOut (*editor) == nullptr; }));
    }

    // With a web view the three buttons share the row; without one the two others spread out.
    CoffeeContent three (1, true);
    EXPECT_TRUE (three.getWebViewButton().isVisible());
    EXPECT_EQ (three.getGameButton().getBounds(), juce::Rectangle<int> (14, 92, 90, 28));
    EXPECT_EQ (three.getWebViewButton().getBounds(), juce::Rectangle<int> (105, 92, 90, 28));
    EXPECT_EQ (three.getCloseButton().getBounds(), juce::Rectangle<int> (196, 92, 90, 28));
    CoffeeContent two (1, false);
    EXPECT_FALSE (two.getWebViewButton().isVisible());
    EXPECT_EQ (two.getGameButton().getBounds(), juce::Rectangle<int> (50, 92, 95, 28));
    EXPECT_EQ (two.getCloseButton().getBounds(), juce::Rectangle<int> (155, 92, 95, 28));
}

TEST_F (OverlayTest, AChoiceAfterTheEditorHasGoneOpensNothing)
{
    editor->showCoffeeDialog();
    auto content = contentOf<CoffeeContent> (findCallOut (*editor));
    ASSERT_NE (content, nullptr);
    int calls = 0;
    auto choice = content->onChoice;
    content->onChoice = [&calls, choice] (int c)
    {
        ++calls;
        choice (c);
    };
    chooseAndDismissCallout (*content, CoffeeContent::gameChoice);
    EXPECT_EQ (calls, 1);

    // The editor goes before the posted calls run: they find nothing to open a window in.
    const int windows = juce::TopLevelWindow::getNumTopLevelWindows();
    editor.reset();
    deliverPostedMessages();
    EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), windows);

    // Without a callback nothing is called.
    CoffeeContent bare (1, false);
    chooseAndDismissCallout (bare, 0);
}


TEST_F (OverlayTest, TheGameWindowFitsTheDisplayAndClosesOnce)
{
    // The test display is 2560 x 2048 without panels: the whole skin set fits at zoom 1.5,
    // so the game screen is 480 x 720 beside a 48-pixel strip.
    editor->openCoffeeWindow (false);
    ASSERT_NE (editor->getCoffeeBreak().getWindow(), nullptr);
    auto* bare = editor->getCoffeeBreak().getWindow()->getBareWindow();
    auto* game = editor->getCoffeeBreak().getWindow()->getOverlay();
    EXPECT_EQ (game->getWidth(), 528);
    EXPECT_EQ (game->getHeight(), 720);
    EXPECT_EQ (game->getScreenRect(), juce::Rectangle<int> (0, 0, 480, 720));
    EXPECT_TRUE (bare->isAlwaysOnTop());
    EXPECT_GE (game->getScreenBounds().getY(), 30) << "at least 30 pixels below the top of the user area";
    EXPECT_EQ (game->getPlayState().phase, morva::game::BimsyPhase::title);
    EXPECT_TRUE (game->isTitleTapBlocked());
    EXPECT_TRUE (game->isTimerRunning());
    EXPECT_GT (morva::getLastActivityTime(), 0u);

    editor->openCoffeeWindow (false);
    EXPECT_EQ (editor->getCoffeeBreak().getWindow()->getBareWindow(), bare) << "one coffee window at a time";

    // The close button pressed twice closes the window once.
    int closes = 0;
    auto close = editor->getCoffeeBreak().getWindow()->onClose;
    editor->getCoffeeBreak().getWindow()->onClose = [&closes, close]
    {
        ++closes;
        close();
    };
    bare->closeButtonPressed();
    bare->closeButtonPressed();
    ASSERT_TRUE (settleUntil ([this] { return editor->getCoffeeBreak().getWindow() == nullptr; }));
    deliverPostedMessages();
    EXPECT_EQ (closes, 1);

    // Escape in the game closes it the same way.
    editor->openCoffeeWindow (false);
    ASSERT_NE (editor->getCoffeeBreak().getWindow(), nullptr);
    editor->getCoffeeBreak().getWindow()->getOverlay()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (settleUntil ([this] { return editor->getCoffeeBreak().getWindow() == nullptr; }));
}

TEST_F (OverlayTest, ClosingTheEditorTakesTheGameWindowWithIt)
{
    const int windows = juce::TopLevelWindow::getNumTopLevelWindows();
    const int threads = countThreads();

    editor->openCoffeeWindow (false);
    ASSERT_NE (editor->getCoffeeBreak().getWindow(), nullptr);
    juce::Component::SafePointer<juce::Component> bare (editor->getCoffeeBreak().getWindow()->getBareWindow());
    juce::Component::SafePointer<juce::Component> game (editor->getCoffeeBreak().getWindow()->getOverlay());
    EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), windows + 1);
    deliverPostedMessages();

    editor.reset();
    deliverPostedMessages();
    EXPECT_EQ (bare, nullptr);
    EXPECT_EQ (game, nullptr) << "the game and its timer are gone";
    EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), windows);
    EXPECT_TRUE (settleUntil ([threads] { return countThreads() == threads; }, 30000))
        << countThreads() << " threads, " << threads << " before the window opened";
}

TEST_F (OverlayTest, TheGameWindowTakesItsHeightFromTheEnvironment)
{
    struct Case { const char* value; int width, height; };
    // 99999 is held to the display: 2048 less the 30-pixel top margin.
    const Case cases[] { { "250", 199, 250 }, { "239", 528, 720 }, { "junk", 528, 720 }, { "99999", 1480, 2018 } };
    for (const auto& c : cases)
    {
        ScopedEnv height ("MORVA_COFFEE_H", c.value);
        editor->openCoffeeWindow (false);
        ASSERT_NE (editor->getCoffeeBreak().getWindow(), nullptr);
        const auto* game = editor->getCoffeeBreak().getWindow()->getOverlay();
        EXPECT_EQ (game->getHeight(), c.height) << c.value;
        EXPECT_EQ (game->getWidth(), c.width) << c.value;
        editor->getCoffeeBreak().getWindow()->requestClose();
        ASSERT_TRUE (settleUntil ([this] { return editor->getCoffeeBreak().getWindow() == nullptr; }));
    }
}

TEST_F (OverlayTest, TheCreditsPageCallsBackIntoTheEditor)
{
    editor->showCredit (0, true);
    ASSERT_NE (editor->getCredits().getCallOut(), nullptr);
    auto* page = dynamic_cast<CreditContent*> (editor->getCredits().getPage());
    ASSERT_NE (page, nullptr);
    saveArtefact (render(), "credits_callout.png");

    // Size: the stored zoom is taken.
    settings().getChildFile ("scale.txt").replaceWithText ("3");
    page->onScaleChanged();
    EXPECT_FLOAT_EQ (editor->getUiScale(), 1.5f);
    settings().getChildFile ("scale.txt").replaceWithText ("2");
    page->onScaleChanged();

    // Theme: the look-and-feel takes the new palette.
    applyThemePalette (9);
    page->onThemeChanged();
    EXPECT_EQ (editor->getLookAndFeel().findColour (juce::PopupMenu::backgroundColourId), ThemePalette::dialogBackground);
    applyThemePalette (0);
    page->onThemeChanged();

    // The tour: posted, then started (which closes the page).
    pointer->click (centreOf (page->getTutorialButton()));
    EXPECT_EQ (editor->getTutorial().getOverlay(), nullptr);
    deliverPostedMessages();
    EXPECT_NE (editor->getTutorial().getOverlay(), nullptr);
    EXPECT_EQ (editor->getCredits().getCallOut(), nullptr);

    // The settings page points at the footer's settings button.
    editor->getTutorial().getOverlay()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    deliverPostedMessages();
    ASSERT_EQ (editor->getTutorial().getOverlay(), nullptr);
    editor->showCredit (3, false);
    auto settingsPage = contentOf<CreditContent> (findCallOut (*editor));
    ASSERT_NE (settingsPage, nullptr);
    EXPECT_EQ (settingsPage->getPage(), 3);
}

TEST_F (OverlayTest, AChosenSizeKeepsTheCreditsOpenForASecondAndAHalf)
{
    editor->showCredit (0, true);
    auto* page = dynamic_cast<CreditContent*> (editor->getCredits().getPage());
    ASSERT_NE (page, nullptr);
    settings().getChildFile ("scale.txt").replaceWithText ("2");
    page->onScaleChanged();

    // The pointer away from the logo and the page: 1.5 s kept, then the 300 ms of leaving.
    pointer->moveTo ({ 500.0f, 600.0f });
    advance (1499.0);
    editor->timerCallback();
    EXPECT_TRUE (editor->getCredits().isOpen());
    advance (1.0);
    editor->timerCallback();
    advance (299.0);
    editor->timerCallback();
    EXPECT_TRUE (editor->getCredits().isOpen());
    advance (1.0);
    editor->timerCallback();
    EXPECT_FALSE (editor->getCredits().isOpen());
}

TEST_F (OverlayTest, HoveringTheTitleLogoOpensTheCreditsAndLeavingClosesThem)
{
    // The logo's hover is a step of the refresh tick.
    auto tick = [this] { editor->timerCallback(); };
    auto isOpen = [this] { return editor->getCredits().isOpen(); };
    const auto logo = editor->getLayoutRect ("titleLogo").toFloat();
    pointer->moveTo (logo.getCentre());
    ASSERT_TRUE (editor->getPointerTracker().isInside());

    tick();
    EXPECT_FALSE (isOpen());
    advance (119.0);
    tick();
    EXPECT_FALSE (isOpen());
    advance (1.0);
    tick();
    ASSERT_TRUE (isOpen()) << "open after 120 ms on the logo";

    // Over the page, or on the way to it, it stays.
    const auto page = editor->getLocalArea (editor->getCredits().getPage(), editor->getCredits().getPage()->getLocalBounds());
    pointer->moveTo (page.getCentre().toFloat());
    tick();
    advance (1000.0);
    tick();
    EXPECT_TRUE (isOpen());

    // Away from both for 300 ms, it closes; back on the logo it does not reopen until the
    // pointer has left it once.
    pointer->moveTo ({ 500.0f, 400.0f });
    tick();
    advance (299.0);
    tick();
    ASSERT_TRUE (isOpen());
    advance (1.0);
    tick();
    EXPECT_FALSE (isOpen());

    pointer->moveTo (logo.getCentre());
    tick();
    advance (200.0);
    tick();
    ASSERT_TRUE (isOpen()) << "the pointer had left: it opens again";

    // Closed while the pointer is on the logo (the page went away), it waits for the pointer
    // to leave first.
    editor->getCredits().getCallOut()->setVisible (false);
    tick();
    EXPECT_FALSE (isOpen());
    for (int i = 0; i < 3; ++i)
    {
        tick();
        advance (500.0);
    }
    EXPECT_FALSE (isOpen());

    // Not while the help overlay is open.
    pointer->moveTo ({ 500.0f, 400.0f });
    tick();
    editor->openHelpOverlay();
    pointer->moveTo (logo.getCentre());
    for (int i = 0; i < 3; ++i)
    {
        tick();
        advance (500.0);
    }
    EXPECT_FALSE (isOpen());
}

TEST_F (OverlayTest, AClickOnTheTitleLogoOpensTheCreditsAndWithAltStartsTheTour)
{
    const auto logo = editor->getLayoutRect ("titleLogo").toFloat().getCentre();
    pointer->click (logo);
    deliverPostedMessages();
    ASSERT_TRUE (editor->getCredits().isOpen());
    EXPECT_EQ (editor->getTutorial().getOverlay(), nullptr);

    // Alt on the logo: the open page goes, the tour comes, and only one of it.
    pointer->holdKeys (juce::ModifierKeys::altModifier);
    pointer->click (logo);
    deliverPostedMessages();
    EXPECT_FALSE (editor->getCredits().isOpen());
    auto* tour = editor->getTutorial().getOverlay();
    ASSERT_NE (tour, nullptr);
    editor->startTutorial (false);
    EXPECT_EQ (editor->getTutorial().getOverlay(), tour) << "a second tour is refused";
    pointer->holdKeys ({});

    tour->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    deliverPostedMessages();
    EXPECT_EQ (editor->getTutorial().getOverlay(), nullptr);
}
