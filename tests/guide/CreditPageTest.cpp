// The credits and settings page: stepping through the skins with the keys, the live preview
// under the pointer, choosing a theme, a language and a size, and its pages' BACK button.

#include "GuideFixture.h"

#include "ui/look/ThemePalette.h"

using morva::test::GuideTest;
using morva::test::settleUntil;
using morva::test::deliverPostedMessages;

namespace
{
// Plain arrow keys. The cases below build modified variants of them by hand.
const juce::KeyPress up (juce::KeyPress::upKey), down (juce::KeyPress::downKey);

class CreditPageTest : public GuideTest
{
protected:
    // The theme is stored in theme.txt first, then the global palette is applied, and only then is
    // the editor told. This lets the editor's handler read the new file and colours.
    void setTheme (int theme)
    {
        settings().getChildFile ("theme.txt").replaceWithText (juce::String (theme));
        applyThemePalette (theme);
        editor->creditThemeChanged();
    }

    /** A button's click, delivered. */
    static void press (juce::Button& button)
    {
        // triggerClick posts the click instead of running it at once, so the posted messages must
        // be delivered before its effects can be checked.
        button.triggerClick();
        deliverPostedMessages();
    }

    int storedTheme() { return settings().getChildFile ("theme.txt").loadFileAsString().getIntValue(); }

    // The page is shown without animation, and posted messages are delivered so that the call-out
    // exists before it is searched for.
    CreditContent& openSkinPage()
    {
        editor->showCredit (CreditContent::skinPage, false);
        deliverPostedMessages();
        auto* page = findCreditPage();
        EXPECT_NE (page, nullptr);
        return *page;
    }

    /** The centre of a theme's row, in the window. */
    juce::Point<float> themeRow (CreditContent& page, int theme) { return centreOf (page.getThemeChoice (theme)); }
};
} // namespace

TEST_F (CreditPageTest, TheKeysStepThroughTheSkinsAndStopAtBothEnds)
{
    struct Case
    {
        int from;
        juce::KeyPress key;
        bool taken;
        int to;
    };
    // Up at theme 0 and down at theme 15 are still reported as taken, even though they leave the
    // theme unchanged. A shift, ctrl or alt modifier, or any other key, is declined and nothing
    // changes.
    const Case cases[] {
        { 0, up, true, 0 },
        { 0, down, true, 1 },
        { 15, down, true, 15 },
        { 15, up, true, 14 },
        { 7, juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0), false, 7 },
        { 7, juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::ctrlModifier, 0), false, 7 },
        { 7, juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::altModifier, 0), false, 7 },
        { 7, juce::KeyPress (juce::KeyPress::leftKey), false, 7 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("from " + std::to_string (c.from) + " " + c.key.getTextDescription().toStdString());
        setTheme (c.from);
        auto& page = openSkinPage();
        EXPECT_EQ (page.keyPressed (c.key), c.taken);
        EXPECT_EQ (storedTheme(), c.to);
        EXPECT_EQ (page.getSavedTheme(), c.to);
        // The whole editor wears the theme, and the page stays open.
        applyThemePalette (c.to);
        const auto expected = ThemePalette::dialogBackground;
        applyThemePalette (page.getPreviewedTheme());
        EXPECT_EQ (ThemePalette::dialogBackground, expected);
        // The editor's LookAndFeel must hand out the same dialog colour, which shows the whole
        // editor has been restyled.
        EXPECT_EQ (editor->getLookAndFeel().findColour (juce::PopupMenu::backgroundColourId), expected);
        EXPECT_EQ (findCreditPage(), &page);
        EXPECT_TRUE (page.getThemeChoice (c.to).getToggleState());
        // The call-out is dismissed and the test waits for it to go, so each case opens a fresh
        // page.
        page.findParentComponentOfClass<juce::CallOutBox>()->dismiss();
        ASSERT_TRUE (settleUntil ([this] { return findCreditPage() == nullptr; }));
    }
}

TEST_F (CreditPageTest, HoveringTheListPreviewsThemesAndLeavingItBringsTheChosenOneBack)
{
    setTheme (2);
    auto& page = openSkinPage();
    // A hovered row changes the previewed theme straight away, without a click and without writing
    // theme.txt.
    pointer->moveTo (themeRow (page, 9));
    EXPECT_EQ (page.getHoveredTheme(), 9);
    applyThemePalette (9);
    const auto nine = ThemePalette::windowBackground;
    applyThemePalette (page.getPreviewedTheme());
    EXPECT_EQ (ThemePalette::windowBackground, nine) << "the editor wears the theme under the pointer";
    saveArtefact (render(), "credits_skin_preview.png");
    EXPECT_EQ (storedTheme(), 2) << "a preview is not a choice";

    pointer->moveTo ({ 20.0f, 20.0f });
    // -1 means no row is under the pointer. The preview then falls back to the stored theme.
    EXPECT_EQ (page.getHoveredTheme(), -1);
    EXPECT_EQ (page.getPreviewedTheme(), 2);

    // Closing the page while a theme is previewed brings the chosen one back.
    pointer->moveTo (themeRow (page, 12));
    EXPECT_EQ (page.getPreviewedTheme(), 12);
    page.findParentComponentOfClass<juce::CallOutBox>()->dismiss();
    ASSERT_TRUE (settleUntil ([this] { return findCreditPage() == nullptr; }));
    // The colour still applied after closing is captured before theme 2 is re-applied, so the
    // comparison shows the close restored theme 2.
    const auto shown = ThemePalette::windowBackground;
    applyThemePalette (2);
    EXPECT_EQ (shown, ThemePalette::windowBackground);
}

TEST_F (CreditPageTest, ChoosingAThemeWithTheMouseStoresItAndClosesThePage)
{
    setTheme (0);
    auto& page = openSkinPage();
    pointer->click (themeRow (page, 5));
    EXPECT_EQ (storedTheme(), 5);
    ASSERT_TRUE (settleUntil ([this] { return findCreditPage() == nullptr; }));
    const auto shown = ThemePalette::windowBackground;
    applyThemePalette (5);
    EXPECT_EQ (shown, ThemePalette::windowBackground) << "the theme stays after the page has gone";
    // The global palette is reset to theme 0 after the check.
    applyThemePalette (0);
}

TEST_F (CreditPageTest, ALanguageChosenOnTheLanguagePageAppliesToTheOpenEditor)
{
    const auto settingsTipText = [this]
    {
        const auto tips = editor->getHoverHelp().collectItems();
        // The tip with id 8 is used as a sample of the editor's translated texts. It is compared
        // to itself before and after the language changes.
        const auto tip = std::find_if (tips.begin(), tips.end(), [] (const auto& item) { return item.id == 8; });
        return tip != tips.end() ? tip->text : juce::String();
    };
    const auto englishTip = settingsTipText();
    ASSERT_TRUE (englishTip.isNotEmpty());

    editor->showCredit (0, true);
    auto* page = dynamic_cast<CreditContent*> (editor->getCredits().getPage());
    ASSERT_NE (page, nullptr);
    pointer->click (centreOf (page->getLanguageButton()));
    EXPECT_EQ (page->getPage(), CreditContent::languagePage);
    EXPECT_TRUE (page->getBackButton().isVisible()) << "reached from the main page";
    // Choice 1 is the one stored before any choice is made, and choice 0 writes "ja".
    EXPECT_TRUE (page->getLanguageChoice (1).getToggleState());
    saveArtefact (render(), "credits_language_en.png");

    pointer->click (centreOf (page->getLanguageChoice (0)));
    EXPECT_EQ (settings().getChildFile ("language.txt").loadFileAsString(), "ja");
    // The choices act as a radio group: only the clicked choice stays on.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (page->getLanguageChoice (i).getToggleState(), i == 0);

    // The editor's own texts speak Japanese now: the hover tips, the help sheet, the tour.
    EXPECT_NE (settingsTipText(), englishTip);
    press (page->getBackButton());
    editor->closeCreditCallout();
    auto& help = openHelp();
    // The expected close text is given as explicit UTF-8 bytes through fromUTF8, so the check does
    // not depend on how the source file's characters are read.
    EXPECT_EQ (help.getCloseButton().getButtonText(), juce::String::fromUTF8 ("\xe9\x96\x89\xe3\x81\x98\xe3\x82\x8b  (esc)"));
    help.beginClosing();
    ASSERT_TRUE (settleUntil ([this] { return editor->getHelpOverlay().getOverlay() == nullptr; }));
    // The tour built after the change uses language index 0, the one just chosen.
    EXPECT_EQ (startTour().getFlow().getLanguage(), 0);
}

TEST_F (CreditPageTest, ASizeChosenOnTheSizePageZoomsTheEditor)
{
    editor->showCredit (0, true);
    auto* page = dynamic_cast<CreditContent*> (editor->getCredits().getPage());
    ASSERT_NE (page, nullptr);
    press (page->getSizeButton());
    EXPECT_EQ (page->getPage(), CreditContent::sizePage);
    // Step 2 is the stored default. Choosing step 3 writes "3" to scale.txt and scales the editor
    // by 1.5.
    EXPECT_TRUE (page->getSizeChoice (2).getToggleState()) << "100 % is the stored step";
    press (page->getSizeChoice (3));
    EXPECT_EQ (settings().getChildFile ("scale.txt").loadFileAsString(), "3");
    EXPECT_FLOAT_EQ (editor->getUiScale(), 1.5f);
    EXPECT_TRUE (editor->getCredits().isOpen()) << "kept open while the window grows";
    // The size is put back to step 2 so the scale set here does not remain in effect.
    press (page->getSizeChoice (2));
}

TEST_F (CreditPageTest, PagesOpenedFromTheFooterHaveNoWayBackAndNoWebLink)
{
    auto& skin = openSkinPage();
    EXPECT_FALSE (skin.getBackButton().isVisible());
    // 558 is the fixed height of a footer-opened skin page.
    EXPECT_EQ (skin.getHeight(), 558);
    for (auto* child : skin.getChildren())
        EXPECT_EQ (dynamic_cast<juce::HyperlinkButton*> (child), nullptr) << "the maker has no web page to link to";

    // The same content object can still show the main page, which hides the theme list and shows
    // the tutorial button.
    skin.showPage (CreditContent::mainPage);
    EXPECT_TRUE (skin.getTutorialButton().isVisible());
    EXPECT_FALSE (skin.getThemeViewport().isVisible());
}

TEST (CreditPage, TheBuildDateReadsYearMonthDay)
{
    // The inputs have the compiler's "Mmm dd yyyy" date form. A space-padded day such as " 5"
    // becomes "05". An unknown month, a missing year, empty text or a non-numeric day each give an
    // empty string.
    const std::pair<const char*, const char*> cases[] {
        { "Oct 19 2026", "2026-10-19" }, { "Jan  5 2027", "2027-01-05" }, { "Dec 31 2026", "2026-12-31" },
        { "Foo 19 2026", "" }, { "Oct 19", "" }, { "", "" }, { "Oct xx 2026", "" },
    };
    for (const auto& [date, expected] : cases)
        EXPECT_EQ (CreditContent::formatBuildDate (date), juce::String (expected)) << date;
    EXPECT_TRUE (CreditContent::versionLine().matchesWildcard ("ENCORE v1.28.30  *  2???" "-??" "-??", false));
}
