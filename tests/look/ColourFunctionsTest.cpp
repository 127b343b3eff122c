/*
 * Checks the colour helpers used by the painters against a reference WCAG contrast from the test
 * support: relativeLuminance and contrastRatio, ensureContrast's rule of keeping, adjusting or
 * replacing a foreground against two backgrounds, limitBrightness in dark and light themes, and
 * toWindowsShortcutText's rewriting of shortcut captions. Tests that read ThemePalette colours
 * first switch the global palette with ThemeScope, which puts theme 0 back on exit so the next
 * test starts from the same palette.
 */
#include "ui/look/ColourFunctions.h"
#include "ui/look/TextFunctions.h"
#include "ui/look/ThemePalette.h"

#include "WcagContrast.h"

#include <gtest/gtest.h>

using morva::test::wcagContrast;

namespace
{
// The two float and double linearisations differ by far less than this.
constexpr double ratioTolerance = 0.005;

// Takes the colour as one 0xAARRGGBB word, so the top byte is alpha; a top byte of 0x00 marks a
// fully transparent colour.
juce::Colour argb (juce::uint32 v) { return juce::Colour (v); }

// Switches the global palette for one scope; the destructor restores theme 0 even when an ASSERT
// returns early, so a failing test does not leave its theme behind for the next one.
struct ThemeScope
{
    explicit ThemeScope (int theme) { applyThemePalette (theme); }
    ~ThemeScope() { applyThemePalette (0); }
};
} // namespace

TEST (ColourFunctions, LuminanceAndContrastEndPoints)
{
    EXPECT_FLOAT_EQ (relativeLuminance (juce::Colours::white), 1.0f);
    EXPECT_FLOAT_EQ (relativeLuminance (juce::Colours::black), 0.0f);
    // White over black gives (1.0 + 0.05) / (0.0 + 0.05) = 21, the largest ratio; the next line
    // checks that the argument order does not matter.
    EXPECT_NEAR (contrastRatio (juce::Colours::white, juce::Colours::black), 21.0f, 1e-4f);
    EXPECT_NEAR (contrastRatio (juce::Colours::black, juce::Colours::white), 21.0f, 1e-4f);
    EXPECT_FLOAT_EQ (contrastRatio (argb (0xff808080), argb (0x00808080)), 1.0f) << "alpha is ignored";

    for (const auto c : { 0xff6fdd6a, 0xff302c21, 0xffd2c3a2, 0xff04acdb, 0xffef2779 })
        EXPECT_NEAR (contrastRatio (argb (c), juce::Colours::white), wcagContrast (argb (c), juce::Colours::white), ratioTolerance);
}

TEST (ColourFunctions, EnsureContrastKeepsAColourThatAlreadyMeetsTheRatio)
{
    // Gold on near-black meets 3.0; a lighter candidate would do better but is not wanted.
    const auto gold = argb (0xffe6c878);
    // Passing the same colour as both backgrounds tests a single background; exact equality
    // requires the input back unchanged, not a nearer or better colour.
    EXPECT_EQ (ensureContrast (gold, argb (0xff111214), argb (0xff111214), 3.0f), gold);

    const auto semi = argb (0x80202020);
    // Alpha is ignored when measuring, so this half-transparent dark grey must come back exactly
    // as given, alpha included.
    EXPECT_EQ (ensureContrast (semi, juce::Colours::white, juce::Colours::white, 3.0f), semi);
}

TEST (ColourFunctions, EnsureContrastFallsBackToBlackOrWhite)
{
    const auto grey = argb (0xff808080);
    // 21 is reachable only by black against white, so no adjusted grey can meet it and the result
    // falls back to the extreme opposite the background: black on white, white on black.
    EXPECT_EQ (ensureContrast (grey, juce::Colours::white, juce::Colours::white, 21.0f), juce::Colours::black);
    EXPECT_EQ (ensureContrast (grey, juce::Colours::black, juce::Colours::black, 21.0f), juce::Colours::white);
}

TEST (ColourFunctions, EnsureContrastKeepsAlphaOfItsSteps)
{
    const auto result = ensureContrast (argb (0x80ff7a59), argb (0xffe5d8ba), argb (0xffd2c3a2), 3.0f);
    EXPECT_EQ (result.getAlpha(), 0x80);
    // The ratio is measured on RGB alone, so the adjusted colour must keep alpha 0x80 and still
    // reach 3.0 against the first background.
    EXPECT_GE (wcagContrast (result, argb (0xffe5d8ba)), 3.0 - ratioTolerance);
}

TEST (ColourFunctions, ContrastTargetsAreReachedInEveryTheme)
{
    // The colours the painters pass through ensureContrast, with their backgrounds and ratios.
    const juce::uint32 bandListenCandidates[] { 0xff3fd2ff, 0xffff4fd8, 0xffffa826, 0xffa98bff };

    // ThemeScope is built inside the loop, so each iteration switches the palette and its
    // destructor resets it before the next theme.
    for (int theme = 0; theme < ThemePalette::numThemes; ++theme)
    {
        SCOPED_TRACE ("theme " + std::to_string (theme));
        ThemeScope scope (theme);

        // The HI CUT caption on the plate faces.
        const auto hiCut = ensureContrast (argb (0xffff7a59), ThemePalette::plateFaceLight, ThemePalette::plateFace, 3.0f);
        EXPECT_GE (wcagContrast (hiCut, ThemePalette::plateFaceLight), 3.0 - ratioTolerance);
        EXPECT_GE (wcagContrast (hiCut, ThemePalette::plateFace), 3.0 - ratioTolerance);

        // The band-listen colour on the spectrum display.
        for (const auto candidate : bandListenCandidates)
        {
            const auto c = ensureContrast (argb (candidate), ThemePalette::displayBackground, ThemePalette::displayBackground, 3.0f);
            EXPECT_GE (wcagContrast (c, ThemePalette::displayBackground), 3.0 - ratioTolerance) << std::hex << candidate;
        }

        // Page titles on the credits panel.
        for (const auto heading : { ThemePalette::accent, ThemePalette::lcdText, ThemePalette::textPrimary })
        {
            const auto c = ensureContrast (heading, ThemePalette::dialogBackground, ThemePalette::dialogBackground, 4.5f);
            EXPECT_GE (wcagContrast (c, ThemePalette::dialogBackground), 4.5 - ratioTolerance);
        }
    }
}

TEST (ColourFunctions, HiCutCaptionIsDarkenedInThemeZero)
{
    ThemeScope scope (0);
    const auto orange = argb (0xffff7a59);
    // Precondition rather than the behaviour under test: in theme 0 the orange fails 3.0 against
    // plateFace, so ensureContrast has to change it, and the last check requires that change to be
    // a darkening.
    ASSERT_LT (wcagContrast (orange, ThemePalette::plateFace), 3.0);
    const auto caption = ensureContrast (orange, ThemePalette::plateFaceLight, ThemePalette::plateFace, 3.0f);
    EXPECT_NE (caption, orange);
    EXPECT_LT (caption.getBrightness(), orange.getBrightness());
}

TEST (ColourFunctions, LimitBrightnessLeavesDarkBackgroundsAlone)
{
    for (int theme = 0; theme < ThemePalette::numThemes; ++theme)
    {
        ThemeScope scope (theme);
        const auto fg = argb (0xfff0f0f0);
        EXPECT_EQ (limitBrightness (fg, argb (0xff101010)), fg);
        EXPECT_EQ (limitBrightness (fg, argb (0xff606060)), fg) << "perceived brightness 0.38 is still dark";
    }
}

TEST (ColourFunctions, LimitBrightnessDarkensOnBrightSurfacesOfEveryTheme)
{
    for (int theme = 0; theme < ThemePalette::numThemes; ++theme)
    {
        SCOPED_TRACE ("theme " + std::to_string (theme));
        ThemeScope scope (theme);

        for (const auto background : { ThemePalette::controlFace, ThemePalette::panelGradientTop,
                                       ThemePalette::dialogBackground, ThemePalette::lcdBackground })
        {
            const auto fg = ThemePalette::lcdText;
            const auto out = limitBrightness (fg, background);
            const float pb = perceivedBrightness (background);

            // Whatever the background, the result may never come out brighter than the input.
            EXPECT_LE (perceivedBrightness (out), perceivedBrightness (fg) + 1e-6f);
            // Backgrounds below 0.55 perceived brightness count as dark and must leave the
            // foreground as is; on brighter ones light themes aim 0.3 below the background or stop
            // once HSB brightness is about 0.35 of the original, while dark themes aim 0.25 below,
            // so a background at 0.8 gives 0.5 or 0.55.
            if (pb < 0.55f)
            {
                EXPECT_EQ (out, fg);
                continue;
            }

            // Either the target is reached or the bounded number of steps ran out.
            if (ThemePalette::isLightTheme)
                EXPECT_TRUE (perceivedBrightness (out) <= pb - 0.3f + 1e-4f || out.getBrightness() <= fg.getBrightness() * 0.35f + 0.01f);
            else
                EXPECT_LE (perceivedBrightness (out), pb - 0.25f + 0.01f);
        }
    }
}

TEST (ColourFunctions, LimitBrightnessInLightThemesReturnsOpaqueColours)
{
    // The ASSERT requires theme 6 to be a light palette, so the opaque-output rule is really
    // tested on one.
    ThemeScope scope (6);
    ASSERT_TRUE (ThemePalette::isLightTheme);
    const auto out = limitBrightness (argb (0x80f0f0a0), argb (0xfffcefe6));
    EXPECT_EQ (out.getAlpha(), 0xff);
    EXPECT_LT (perceivedBrightness (out), perceivedBrightness (argb (0xfff0f0a0)));
}

TEST (ColourFunctions, LimitBrightnessInDarkThemesKeepsAlpha)
{
    ThemeScope scope (0);
    const auto out = limitBrightness (argb (0x80f0f0f0), juce::Colours::white);
    EXPECT_EQ (out.getAlpha(), 0x80);
    // 0.75 is the dark-theme target of 0.25 below the background if white's perceived brightness
    // is 1.0, plus 0.01 slack.
    EXPECT_LE (perceivedBrightness (out), 0.75f + 0.01f);
}

TEST (TextFunctions, WindowsShortcutTexts)
{
    // Pairs of input and expected output: symbol prefixes become words with '+' before a following
    // letter key but not before '=', Shift goes after Ctrl or Alt, spacing around '+' is kept,
    // Option becomes Alt only in that capitalisation, and text with no shortcut, the empty string
    // included, passes through.
    const std::pair<const char*, const char*> cases[] {
        { "\xe2\x8c\x98+Z", "Ctrl+Z" },
        { "\xe2\x87\xa7\xe2\x8c\x98Z", "Ctrl+Shift+Z" },
        { "\xe2\x8c\x98Z", "Ctrl+Z" },
        { "\xe2\x8c\x98 + Click", "Ctrl + Click" },
        { "\xe2\x8c\xa5+Logo", "Alt+Logo" },
        { "\xe2\x8c\x98=", "Ctrl=" },
        { "Option+Click", "Alt+Click" },
        { "Option + Drag", "Alt + Drag" },
        { "\xe2\x87\xa7+Drag", "Shift+Drag" },
        { "\xe2\x8c\xa5\xe2\x87\xa7X", "Alt+Shift+X" },
        { "Space", "Space" },
        { "option+click", "option+click" },
        { "", "" },
    };

    for (const auto& [mac, windows] : cases)
        EXPECT_EQ (toWindowsShortcutText (juce::String::fromUTF8 (mac)), juce::String::fromUTF8 (windows)) << mac;
}
