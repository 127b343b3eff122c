/*
 * Builds the credits and settings call-out. The page buttons and every choice list are created up
 * front as hidden children, and showPage only switches which of them are visible and resizes the
 * component. Language and size choices are saved at once and reported through the editor's
 * callbacks. Theme changes all go through previewTheme, which applies the palette and recolours
 * every control, while savedTheme holds the stored choice so that leaving the list or destroying
 * the page can return to it. On the SKIN page keyboard focus is taken asynchronously so that the
 * arrow keys reach keyPressed.
 */
#include "CreditContent.h"

#include "GuideColours.h"
#include "GuideText.h"
#include "PreferenceFiles.h"
#include "TextFunctions.h"
#include "ThemePalette.h"

namespace
{
namespace colours = morva::guide::colours;

constexpr int pageWidth = 300;
constexpr int themeRowPitch = 30;

// The stored index is clamped to 0..4, the five language choices built below.
int currentLanguage() { return juce::jlimit (0, 4, loadLanguageIndex()); }

juce::String text (const char* key) { return morva::guide::guideText (key, currentLanguage()); }

juce::String indexedText (const char* prefix, int index)
{
    // Keys are the prefix with the index appended: "credits.theme." and 3 give "credits.theme.3".
    return morva::guide::guideText ((juce::String (prefix) + juce::String (index)).toStdString(), currentLanguage());
}

// Clicking a choice never takes the focus, so the page itself keeps it for the arrow keys.
void setUpChoice (juce::ToggleButton& b)
{
    b.setWantsKeyboardFocus (false);
    b.setMouseClickGrabsKeyboardFocus (false);
}

/** Exactly one of the choices is on. */
template <typename Buttons>
void selectOnly (Buttons& buttons, int chosen)
{
    // The other buttons are switched off without notification, so no onClick runs and nothing is
    // saved again. An index outside the range leaves every button off.
    for (int i = 0; i < (int) buttons.size(); ++i)
        buttons[(size_t) i]->setToggleState (i == chosen, juce::dontSendNotification);
}

void colourChoice (juce::ToggleButton& b)
{
    // Called again after each toggle change, since the colour follows the toggle state as well as
    // the theme.
    const auto colour = b.getToggleState() ? colours::selectedToggleText() : colours::bodyText();
    b.setColour (juce::ToggleButton::textColourId, colour);
    b.setColour (juce::ToggleButton::tickColourId, colour);
    b.setColour (juce::ToggleButton::tickDisabledColourId, colours::headingLabel());
}
} // namespace

//==============================================================================
/** The sixteen themes as a list inside the SKIN page's viewport. */
class CreditContent::ThemeList : public juce::Component
{
public:
    ThemeList()
    {
        for (int k = 0; k < ThemePalette::numThemes; ++k)
        {
            auto& b = *(buttons[(size_t) k] = std::make_unique<juce::ToggleButton> (indexedText ("credits.theme.", k)));
            setUpChoice (b);
            // Rows are 30 pixels apart from y 6, each 26 tall: row 15 spans 456..482, inside the
            // list's 490-pixel height.
            b.setBounds (20, 6 + themeRowPitch * k, 240, 26);
            addAndMakeVisible (b);
        }
        setWantsKeyboardFocus (false);
        setSize (280, 490);
    }

    std::array<std::unique_ptr<juce::ToggleButton>, ThemePalette::numThemes> buttons;

    /** The theme row under a point of the list, or -1. */
    static int themeAt (juce::Point<int> p)
    {
        // The hit test covers the buttons' columns 20..260 and widens each row to 4..34 of its
        // 30-pixel pitch, so neighbouring ranges touch and the gaps between buttons still count:
        // row 2 covers y 64..93.
        if (p.x < 20 || p.x >= 260)
            return -1;
        for (int k = 0; k < ThemePalette::numThemes; ++k)
            if (p.y >= themeRowPitch * k + 4 && p.y < themeRowPitch * k + 34)
                return k;
        // Above y 4 or below the last row there is no row; the hover code treats -1 as leaving the
        // list.
        return -1;
    }
};

//==============================================================================
CreditContent::CreditContent()
{
    // Both start at the stored theme, so nothing is previewed and the destructor has nothing to
    // restore.
    savedTheme = previewedTheme = loadThemeIndex();
    setLookAndFeel (&lookAndFeel);
    buildPageButtons();
    buildChoices();
    applyColours();

    setWantsKeyboardFocus (true);
    // Listening to nested children too lets moves over the theme buttons inside the viewport reach
    // mouseMove here.
    addMouseListener (this, true);
    // Replaced at once by the size that showPage sets for the main page.
    setSize (pageWidth, 252);
    showPage (mainPage);
}

CreditContent::~CreditContent()
{
    removeMouseListener (this);
    // A preview never outlives the page.
    if (previewedTheme != savedTheme)
        previewTheme (savedTheme);
    // The component must stop pointing at the member look and feel, which is destroyed after this
    // body.
    setLookAndFeel (nullptr);
}

void CreditContent::buildPageButtons()
{
    // Texts are taken in the current language; the buttons start hidden and showPage picks the
    // visible ones.
    const std::pair<juce::TextButton*, const char*> buttons[] {
        { &tutorialButton, "credits.tutorial" }, { &languageButton, "credits.language" }, { &sizeButton, "credits.size" }, { &backButton, "credits.back" }
    };
    for (const auto& [button, key] : buttons)
    {
        button->setButtonText (text (key));
        button->setWantsKeyboardFocus (false);
        addChildComponent (*button);
    }
    tutorialButton.setBounds (30, 128, 240, 26);
    languageButton.setBounds (30, 156, 240, 26);
    sizeButton.setBounds (30, 184, 240, 26);
    backButton.setBounds (10, 6, 80, 22);

    // The call-out is dismissed before the editor's callback, if set, starts the tour.
    tutorialButton.onClick = [this]
    {
        dismissCallOut();
        if (onStartTutorial)
            onStartTutorial();
    };
    languageButton.onClick = [this] { showPage (languagePage); };
    sizeButton.onClick = [this] { showPage (sizePage); };
    backButton.onClick = [this] { showPage (mainPage); };
}

void CreditContent::buildChoices()
{
    // Language and size rows share the same five slots, 30 pixels apart from y 34; showPage makes
    // at most one of the two lists visible.
    for (int i = 0; i < 5; ++i)
    {
        auto& language = *(languageChoices[(size_t) i] = std::make_unique<juce::ToggleButton> (indexedText ("credits.lang.", i)));
        auto& size = *(sizeChoices[(size_t) i] = std::make_unique<juce::ToggleButton> (indexedText ("credits.size.", i)));
        for (auto* b : { &language, &size })
        {
            setUpChoice (*b);
            b->setBounds (30, 34 + 30 * i, 240, 26);
            addChildComponent (*b);
        }
        language.onClick = [this, i] { chooseLanguage (i); };
        size.onClick = [this, i] { chooseSize (i); };
    }
    selectOnly (languageChoices, currentLanguage());
    selectOnly (sizeChoices, loadScaleIndex());

    themeList = std::make_unique<ThemeList>();
    for (int k = 0; k < ThemePalette::numThemes; ++k)
        themeList->buttons[(size_t) k]->onClick = [this, k] { selectTheme (k); };
    selectOnly (themeList->buttons, loadThemeIndex());
    // The viewport shows the list without owning it; the themeList unique_ptr keeps ownership.
    themeViewport.setViewedComponent (themeList.get(), false);
    // Without scroll bars the list is scrolled by keyPressed through setViewPosition.
    themeViewport.setScrollBarsShown (false, false);
    themeViewport.setWantsKeyboardFocus (false);
    addChildComponent (themeViewport);
}

// Indexes are clamped, so any int gives a button: -3 gives the first and 9 the last.
juce::ToggleButton& CreditContent::getLanguageChoice (int index) { return *languageChoices[(size_t) juce::jlimit (0, 4, index)]; }
juce::ToggleButton& CreditContent::getSizeChoice (int index) { return *sizeChoices[(size_t) juce::jlimit (0, 4, index)]; }
juce::ToggleButton& CreditContent::getThemeChoice (int index) { return *themeList->buttons[(size_t) juce::jlimit (0, 15, index)]; }

//==============================================================================
void CreditContent::openAtPage (int pageToShow)
{
    // Set before showPage so that no BACK button appears on the page opened.
    openedAtPage = true;
    showPage (pageToShow);
}

void CreditContent::showPage (int pageToShow)
{
    page = pageToShow;
    const bool onMain = page == mainPage;
    for (auto* b : { &tutorialButton, &languageButton, &sizeButton })
        b->setVisible (onMain);
    // BACK appears only on a sub-page that was reached from the main page.
    backButton.setVisible (! onMain && ! openedAtPage);
    for (int i = 0; i < 5; ++i)
    {
        languageChoices[(size_t) i]->setVisible (page == languagePage);
        sizeChoices[(size_t) i]->setVisible (page == sizePage);
    }
    themeViewport.setVisible (page == skinPage);

    // The SKIN page is taller for the list; the viewport takes the height less 64, so 558 gives
    // 494 from y 34, leaving room at the bottom for the heading drawn in paintPageTitle.
    setSize (pageWidth, page == skinPage ? 558 : 260);
    themeViewport.setBounds (10, 34, 280, getHeight() - 64);
    if (page == skinPage)
        grabFocusLater();
    repaint();
}

void CreditContent::grabFocusLater()
{
    // After the page switch has settled, so that the arrow keys reach the page.
    juce::Component::SafePointer<CreditContent> safe (this);
    // The SafePointer and the re-check of page and visibility drop the request when the page was
    // destroyed, switched or hidden before the callback runs.
    juce::MessageManager::callAsync ([safe]
    {
        if (safe != nullptr && safe->page == skinPage && safe->isShowing())
            safe->grabKeyboardFocus();
    });
}

void CreditContent::dismissCallOut()
{
    // Outside a call-out box nothing happens.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

//==============================================================================
void CreditContent::chooseLanguage (int index)
{
    // Saved first, so the repaint below and anything onLanguageChanged rebuilds read the new
    // language through loadLanguageIndex.
    saveLanguageIndex (index);
    selectOnly (languageChoices, index);
    applyColours();
    if (onLanguageChanged)
        onLanguageChanged();
    repaint();
}

void CreditContent::chooseSize (int index)
{
    saveScaleIndex (index);
    selectOnly (sizeChoices, index);
    applyColours();
    if (onScaleChanged)
        onScaleChanged();
}

void CreditContent::selectTheme (int theme)
{
    // savedTheme is set before the preview so that hover exits and the destructor return to this
    // theme, not the previous one.
    savedTheme = theme;
    saveThemeIndex (theme);
    previewTheme (theme);
    dismissCallOut();
}

void CreditContent::previewTheme (int theme)
{
    // Repeated events over the same row return here, so the palette is not reapplied and
    // onThemeChanged does not fire again.
    if (theme == previewedTheme)
        return;
    previewedTheme = theme;
    // The palette changes first, because applyColours reads every colour from it.
    applyThemePalette (theme);
    selectOnly (themeList->buttons, theme);
    applyColours();
    if (onThemeChanged)
        onThemeChanged();
    repaint();
}

void CreditContent::applyColours()
{
    for (auto* b : { &tutorialButton, &languageButton, &sizeButton, &backButton })
    {
        b->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        b->setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
        b->setColour (juce::TextButton::textColourOffId, colours::buttonText());
        b->setColour (juce::TextButton::textColourOnId, colours::buttonText());
        b->setColour (juce::ComboBox::outlineColourId, colours::buttonText().withAlpha (0.4f));
    }
    for (auto& b : languageChoices)
        colourChoice (*b);
    for (auto& b : sizeChoices)
        colourChoice (*b);
    for (auto& b : themeList->buttons)
        colourChoice (*b);
}

//==============================================================================
void CreditContent::updateHoverPreview (const juce::MouseEvent& e)
{
    // Only the SKIN page previews themes on hover.
    if (page != skinPage || ! themeViewport.isVisible())
        return;

    // Events arrive from any child, so the position is converted to the viewport to test it and to
    // the scrolled list to find the row.
    const bool overList = themeViewport.getLocalBounds().contains (e.getEventRelativeTo (&themeViewport).getPosition());
    const int hovered = overList ? ThemeList::themeAt (e.getEventRelativeTo (themeList.get()).getPosition()) : -1;
    if (hovered == hoveredTheme)
        return;
    hoveredTheme = hovered;
    // Leaving the list, -1, brings back savedTheme.
    previewTheme (hovered >= 0 ? hovered : savedTheme);
    repaint();
}

void CreditContent::mouseMove (const juce::MouseEvent& e)
{
    updateHoverPreview (e);
}

void CreditContent::mouseExit (const juce::MouseEvent& e)
{
    updateHoverPreview (e);
}

void CreditContent::mouseDown (const juce::MouseEvent&)
{
    // A click on the page, a theme row included, takes the focus back for the arrow keys.
    if (page == skinPage)
        grabFocusLater();
}

bool CreditContent::keyPressed (const juce::KeyPress& key)
{
    // Keys off the SKIN page, with modifiers or other than up and down go unhandled to other
    // components.
    if (page != skinPage)
        return false;
    const auto mods = key.getModifiers();
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;
    const int code = key.getKeyCode();
    if (code != juce::KeyPress::upKey && code != juce::KeyPress::downKey)
        return false;

    // Steps from the stored theme, not the hovered one; the clamp keeps an out-of-range stored
    // index usable.
    const int from = juce::jlimit (0, ThemePalette::numThemes - 1, loadThemeIndex());
    const int to = from + (code == juce::KeyPress::upKey ? -1 : 1);
    // At the first or last theme the key is consumed and nothing changes.
    if (to < 0 || to >= ThemePalette::numThemes)
        return true;

    // Unlike selectTheme, a key step saves the theme and keeps the call-out open.
    savedTheme = to;
    saveThemeIndex (to);
    previewTheme (to);
    // The chosen row near the middle of the list's window.
    themeViewport.setViewPosition (0, juce::jmax (themeRowPitch * to - themeViewport.getHeight() / 2 + 6, 0));
    return true;
}

//==============================================================================
juce::String CreditContent::formatBuildDate (const juce::String& compilerDate)
{
    static const juce::StringArray months { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    // A one-digit day is padded with a second space, which leaves an empty token; dropping empty
    // tokens gives three fields in both forms.
    const auto parts = juce::StringArray::fromTokens (compilerDate, " ", {});
    juce::StringArray fields;
    for (const auto& p : parts)
        if (p.isNotEmpty())
            fields.add (p);
    // An unknown month name gives indexOf -1, so month 0 and an empty result.
    const int month = fields.size() == 3 ? months.indexOf (fields[0]) + 1 : 0;
    const int day = fields.size() == 3 && fields[1].containsOnly ("0123456789") ? fields[1].getIntValue() : 0;
    const bool yearOk = fields.size() == 3 && fields[2].length() == 4 && fields[2].containsOnly ("0123456789");
    if (month < 1 || day < 1 || day > 31 || ! yearOk)
        return {};
    // Month and day are padded to two digits: day 9 becomes 09.
    return fields[2] + "-" + juce::String (month).paddedLeft ('0', 2) + "-" + juce::String (day).paddedLeft ('0', 2);
}

juce::String CreditContent::versionLine()
{
    return text ("credits.edition") + " v" + JucePlugin_VersionString + juce::String::fromUTF8 ("  \xc2\xb7  ")
           + formatBuildDate (__DATE__);
}

void CreditContent::paint (juce::Graphics& g)
{
    g.fillAll (colours::panel());
    if (page == mainPage)
        paintMainPage (g);
    else
        paintPageTitle (g);
}

void CreditContent::paintMainPage (juce::Graphics& g)
{
    const int w = getWidth();
    g.setColour (colours::bodyText());
    g.setFont (morva::look::sansFont (22.0f, true));
    g.drawText (text ("credits.product"), juce::Rectangle<int> (0, 14, w, 30), juce::Justification::centred, true);

    g.setColour (colours::headingLabel());
    g.setFont (morva::look::sansFont (12.0f));
    g.drawText (text ("credits.tagline"), juce::Rectangle<int> (0, 48, w, 16), juce::Justification::centred, true);
    g.drawText (text ("credits.maker"), juce::Rectangle<int> (0, 67, w, 16), juce::Justification::centred, true);

    g.setColour (colours::headingLabel().withAlpha ((juce::uint8) 178));
    g.setFont (morva::look::sansFont (10.0f));
    g.drawText (versionLine(), juce::Rectangle<int> (0, 86, w, 14), juce::Justification::centred, true);

    g.setColour (colours::panelBorder());
    // The separator at y 116 lies between the version line, ending at 100, and the TUTORIAL button
    // at 128.
    g.drawLine (30.0f, 116.0f, (float) w - 30.0f, 116.0f);
}

void CreditContent::paintPageTitle (juce::Graphics& g)
{
    const int w = getWidth();
    // Any page other than LANGUAGE or SKIN is titled as SIZE; the main page is painted by
    // paintMainPage instead.
    const char* key = page == languagePage ? "credits.language" : page == skinPage ? "credits.skin" : "credits.size";
    g.setColour (colours::pageTitle());
    g.setFont (morva::look::sansFont (12.0f, true));
    g.drawText (text (key), juce::Rectangle<int> (0, 8, w, 18), juce::Justification::centred, true);

    if (page == skinPage)
    {
        g.setColour (colours::headingLabel().withAlpha ((juce::uint8) 178));
        g.setFont (morva::look::sansFont (10.0f));
        // Drawn in the strip below the viewport, which ends 30 pixels above the bottom.
        g.drawText (getThemeListHeading (currentLanguage()), juce::Rectangle<int> (0, getHeight() - 26, w, 16),
                    juce::Justification::centred, true);
    }
}
