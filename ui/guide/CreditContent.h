#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

/** The credits and settings page, in a call-out from the title logo or the footer's settings
    button. Its main page names the product, its maker, version and build date and offers
    TUTORIAL, LANGUAGE and SIZE; the LANGUAGE, SIZE and SKIN pages choose the interface language,
    the zoom step and the colour theme. On the SKIN page the theme under the pointer recolours the
    editor live and the up and down keys step through the themes; leaving the list, or closing
    the page, brings the chosen theme back. Choices are saved at once. */
class CreditContent : public juce::Component
{
public:
    enum Page
    {
        mainPage = 0,
        languagePage = 2,
        skinPage = 3,
        sizePage = 4
    };

    CreditContent();
    ~CreditContent() override;

    /** Set by the editor: the tour was asked for; a theme was applied (choice or preview); the
        zoom step was stored; the language was stored. */
    std::function<void()> onStartTutorial, onThemeChanged, onScaleChanged, onLanguageChanged;

    /** Opens straight at a page: no BACK button leads to the main page then. */
    void openAtPage (int page);
    void showPage (int page);
    int getPage() const noexcept { return page; }

    /** Previews a theme on the whole editor (nothing when it is shown already). */
    void previewTheme (int theme);
    /** Chooses a theme: stored, shown, and the enclosing call-out closes. */
    void selectTheme (int theme);

    int getSavedTheme() const noexcept { return savedTheme; }
    int getPreviewedTheme() const noexcept { return previewedTheme; }
    int getHoveredTheme() const noexcept { return hoveredTheme; }

    juce::TextButton& getTutorialButton() noexcept { return tutorialButton; }
    juce::TextButton& getLanguageButton() noexcept { return languageButton; }
    juce::TextButton& getSizeButton() noexcept { return sizeButton; }
    juce::TextButton& getBackButton() noexcept { return backButton; }
    juce::ToggleButton& getLanguageChoice (int index);
    juce::ToggleButton& getSizeChoice (int index);
    juce::ToggleButton& getThemeChoice (int index);
    juce::Viewport& getThemeViewport() noexcept { return themeViewport; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

    /** The version line: the edition, the version and the build date as year-month-day. */
    static juce::String versionLine();
    /** A compiler's date ("Oct 19 2026", "Oct  9 2026") as year-month-day with two-digit month
        and day ("2026-10-19"); empty when it is not such a date. */
    static juce::String formatBuildDate (const juce::String& compilerDate);

private:
    class ThemeList;

    void buildPageButtons();
    void buildChoices();
    void chooseLanguage (int index);
    void chooseSize (int index);
    void updateHoverPreview (const juce::MouseEvent&);
    void applyColours();
    void dismissCallOut();
    void grabFocusLater();
    void paintMainPage (juce::Graphics&);
    void paintPageTitle (juce::Graphics&);

    juce::LookAndFeel_V4 lookAndFeel;
    juce::TextButton tutorialButton, languageButton, sizeButton, backButton;
    std::array<std::unique_ptr<juce::ToggleButton>, 5> languageChoices, sizeChoices;
    std::unique_ptr<ThemeList> themeList;
    juce::Viewport themeViewport;

    int page = mainPage;
    bool openedAtPage = false;
    int savedTheme = 0, previewedTheme = 0, hoveredTheme = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CreditContent)
};
