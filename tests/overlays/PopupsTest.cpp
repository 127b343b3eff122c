// The editor's pop-ups: the help overlay, the coffee-break question, the credits page with its
// callbacks and the title logo's call-out on hover.

#include "OverlayFixture.h"

#include "coffee/CoffeeContent.h"
#include "coffee/CoffeeWindow.h"
#include "ui/guide/CreditContent.h"

using morva::test::deliverPostedMessages;
using morva::test::OverlayTest;

namespace
{
/** Runs the message loop until a condition holds or a generous limit passes. */
template <typename Condition>
bool runUntil (Condition condition, int limitMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) limitMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        deliverPostedMessages();
        juce::Thread::sleep (2);
    }
    return true;
}

juce::CallOutBox* findCallOut (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
            return box;
    return nullptr;
}

template <typename ContentType>
ContentType* contentOf (juce::CallOutBox* box)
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
    ASSERT_NE (editor->shortcutOverlay, nullptr);
    auto* overlay = editor->shortcutOverlay.get();
    EXPECT_EQ (overlay->getAlpha(), 0.0f);
    EXPECT_EQ (overlay->getBounds(), editor->getLocalBounds());
    EXPECT_EQ (overlay->closeButton.getButtonText(), juce::String ("CLOSE  (esc)"));

    editor->openHelpOverlay();
    EXPECT_EQ (editor->shortcutOverlay.get(), overlay) << "a second press does nothing";

    ASSERT_TRUE (runUntil ([overlay] { return overlay->getAlphaLevel() >= 1.0f; }));
    saveArtefact (render(), "help_overlay.png");

    // CLOSE twice during the fade: one fade-out, then the overlay goes.
    pointer->click (centreOf (overlay->closeButton));
    EXPECT_TRUE (overlay->closing);
    deliverPostedMessages();
    const float fading = overlay->getAlphaLevel();
    pointer->click (centreOf (overlay->closeButton));
    EXPECT_LE (overlay->getAlphaLevel(), fading) << "still fading out";
    ASSERT_TRUE (runUntil ([this] { return editor->shortcutOverlay == nullptr; }));

    // Escape does the same.
    editor->openHelpOverlay();
    overlay = editor->shortcutOverlay.get();
    EXPECT_TRUE (overlay->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (overlay->closing);
    ASSERT_TRUE (runUntil ([this] { return editor->shortcutOverlay == nullptr; }));
}

TEST_F (OverlayTest, TheCoffeeQuestionLeadsToTheCoffeeWindow)
{
    editor->showCoffeeDialog();
    auto* content = contentOf<CoffeeContent> (findCallOut (*editor));
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->getWidth(), 300);
    EXPECT_EQ (content->getHeight(), 134);
    EXPECT_EQ (content->gameButton.getButtonText(), juce::String ("Bimsy"));
    EXPECT_EQ (content->closeButton.getButtonText(), juce::String ("CLOSE"));

    // No web view in this build: no shogi, and the two other buttons spread out.
    EXPECT_FALSE (content->shogiButton.isVisible());
    EXPECT_EQ (content->gameButton.getBounds(), juce::Rectangle<int> (50, 92, 95, 28));
    EXPECT_EQ (content->closeButton.getBounds(), juce::Rectangle<int> (155, 92, 95, 28));
    EXPECT_FALSE (content->gameButton.getWantsKeyboardFocus());
    deliverPostedMessages();
    saveArtefact (render(), "coffee_question.png");

    // The game: the call-out goes, then the window opens.
    pointer->click (centreOf (content->gameButton));
    EXPECT_EQ (editor->coffeeWindow, nullptr) << "opened by a posted call";
    ASSERT_TRUE (runUntil ([this] { return editor->coffeeWindow != nullptr && findCallOut (*editor) == nullptr; }));
    EXPECT_FALSE (editor->coffeeWindow->isShogi());
    editor->raiseCoffeeWindow(); // no window of its own: nothing to raise

    // The window's close callback lets go of it.
    editor->coffeeWindow->onClose();
    ASSERT_TRUE (runUntil ([this] { return editor->coffeeWindow == nullptr; }));

    // CLOSE dismisses the question without a window.
    editor->showCoffeeDialog();
    content = contentOf<CoffeeContent> (findCallOut (*editor));
    ASSERT_NE (content, nullptr);
    pointer->click (centreOf (content->closeButton));
    ASSERT_TRUE (runUntil ([this] { return findCallOut (*editor) == nullptr; }));
    EXPECT_EQ (editor->coffeeWindow, nullptr);
}

TEST_F (OverlayTest, TheCoffeeQuestionSpeaksTheInterfaceLanguage)
{
    struct Case { const char* language; const char* close; };
    const Case cases[] { { "ko", "CLOSE" }, { "ja", "とじる" }, { "es", "CLOSE" } };
    for (const auto& c : cases)
    {
        settings().getChildFile ("language.txt").replaceWithText (c.language);
        editor->showCoffeeDialog();
        auto* box = findCallOut (*editor);
        auto* content = contentOf<CoffeeContent> (box);
        ASSERT_NE (content, nullptr);
        EXPECT_EQ (content->closeButton.getButtonText(), juce::String::fromUTF8 (c.close)) << c.language;
        EXPECT_EQ (content->shogiButton.getButtonText(), juce::String::fromUTF8 (juce::String (c.language) == "ja" ? "しょうぎ" : "SHOGI"));
        box->dismiss();
        ASSERT_TRUE (runUntil ([this] { return findCallOut (*editor) == nullptr; }));
    }
}

TEST_F (OverlayTest, AChoiceAfterTheEditorHasGoneOpensNothing)
{
    editor->showCoffeeDialog();
    auto* content = contentOf<CoffeeContent> (findCallOut (*editor));
    ASSERT_NE (content, nullptr);
    int calls = 0;
    auto choice = content->onChoice;
    content->onChoice = [&calls, choice] (bool shogi)
    {
        ++calls;
        choice (shogi);
    };
    chooseAndDismissCallout (*content, 1);
    EXPECT_EQ (calls, 1);

    // The editor goes before the posted calls run: they find nothing to open a window in.
    editor.reset();
    deliverPostedMessages();

    // Without a callback nothing is called.
    CoffeeContent bare;
    chooseAndDismissCallout (bare, 0);
}

TEST_F (OverlayTest, TheCreditsPageCallsBackIntoTheEditor)
{
    editor->showCredit (0, true);
    ASSERT_NE (editor->creditCallout, nullptr);
    auto* page = dynamic_cast<CreditContent*> (editor->creditContent.get());
    ASSERT_NE (page, nullptr);
    saveArtefact (render(), "credits_callout.png");

    // Size: the stored zoom is taken, and the call-out is kept open for 1.5 s.
    settings().getChildFile ("scale.txt").replaceWithText ("3");
    page->onSizeChanged();
    EXPECT_FLOAT_EQ (editor->getUiScale(), 1.5f);
    EXPECT_NEAR ((double) (editor->creditKeepUntilMs - juce::Time::getMillisecondCounter()), 1500.0, 100.0);
    settings().getChildFile ("scale.txt").replaceWithText ("2");
    page->onSizeChanged();

    // Theme: the look-and-feel takes the new palette.
    applyThemePalette (9);
    page->onThemeChanged();
    EXPECT_EQ (editor->rackLookAndFeel.findColour (juce::PopupMenu::backgroundColourId), ThemePalette::dialogBackground);
    applyThemePalette (0);
    page->onThemeChanged();

    // The tour: posted, then started (which closes the page).
    pointer->click (centreOf (page->tutorialButton));
    EXPECT_EQ (editor->tutorialOverlay, nullptr);
    deliverPostedMessages();
    EXPECT_NE (editor->tutorialOverlay, nullptr);
    EXPECT_EQ (editor->creditCallout, nullptr);

    // The settings page points at the footer's settings button.
    editor->tutorialOverlay.reset();
    editor->showCredit (3, false);
    auto* settingsPage = contentOf<CreditContent> (findCallOut (*editor));
    ASSERT_NE (settingsPage, nullptr);
    EXPECT_EQ (settingsPage->getPage(), 3);
}

TEST_F (OverlayTest, HoveringTheTitleLogoOpensTheCreditsAndLeavingClosesThem)
{
    const auto logo = editor->getLayoutRect ("titleLogo").toFloat();
    pointer->moveTo (logo.getCentre());
    ASSERT_TRUE (editor->ptrInside);

    editor->updateLogoHover();
    ASSERT_NE (editor->creditHoverMs, 0u);
    EXPECT_EQ (editor->creditCallout, nullptr);
    editor->creditHoverMs = juce::Time::getMillisecondCounter() - 120;
    editor->updateLogoHover();
    ASSERT_NE (editor->creditCallout, nullptr) << "open after 120 ms on the logo";

    // Over the page, or on the way to it, it stays.
    const auto page = editor->getLocalArea (editor->creditContent.get(), editor->creditContent->getLocalBounds());
    pointer->moveTo (page.getCentre().toFloat());
    editor->updateLogoHover();
    EXPECT_EQ (editor->creditLeaveMs, 0u);

    // Away from both for 300 ms, it closes; back on the logo it does not reopen until the
    // pointer has left it once.
    pointer->moveTo ({ 500.0f, 400.0f });
    editor->updateLogoHover();
    ASSERT_NE (editor->creditLeaveMs, 0u);
    editor->creditLeaveMs = juce::Time::getMillisecondCounter() - 300;
    editor->updateLogoHover();
    EXPECT_EQ (editor->creditCallout, nullptr);

    pointer->moveTo (logo.getCentre());
    editor->updateLogoHover();
    editor->creditHoverMs = juce::Time::getMillisecondCounter() - 200;
    editor->updateLogoHover();
    ASSERT_NE (editor->creditCallout, nullptr) << "the pointer had left: it opens again";

    // Closed while the pointer is on the logo (the page went away), it waits for the pointer
    // to leave first.
    editor->creditCallout->setVisible (false);
    editor->updateLogoHover();
    EXPECT_EQ (editor->creditCallout, nullptr);
    EXPECT_FALSE (editor->creditHoverArmed);
    for (int i = 0; i < 3; ++i)
    {
        editor->updateLogoHover();
        editor->creditHoverMs = juce::Time::getMillisecondCounter() - 500;
    }
    EXPECT_EQ (editor->creditCallout, nullptr);

    // Not while the help overlay is open.
    pointer->moveTo ({ 500.0f, 400.0f });
    editor->updateLogoHover();
    editor->openHelpOverlay();
    pointer->moveTo (logo.getCentre());
    for (int i = 0; i < 3; ++i)
    {
        editor->updateLogoHover();
        editor->creditHoverMs = juce::Time::getMillisecondCounter() - 500;
    }
    EXPECT_EQ (editor->creditCallout, nullptr);
}
