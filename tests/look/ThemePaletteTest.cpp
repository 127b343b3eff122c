// What a theme must give whatever its colours: the same palette however the user got there,
// a look of its own, opaque surfaces and texts that read on the surfaces they are drawn on.
// The colour values themselves are the designer's and are not repeated here.

#include "ui/look/ThemePalette.h"
#include "WcagContrast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
struct Snapshot
{
    std::vector<juce::uint32> colours;
    std::vector<float> values;
    std::vector<bool> flags;

    bool operator== (const Snapshot& o) const { return colours == o.colours && values == o.values && flags == o.flags; }
};

Snapshot snapshot()
{
    Snapshot s;
    for (const auto& role : ThemePalette::colourRoles)
        s.colours.push_back (role.colour->getARGB());
    s.values = { ThemePalette::tabTintBrightness, ThemePalette::lcdButtonEdgeAlpha, ThemePalette::bandShade, ThemePalette::bandGlow };
    s.flags = { ThemePalette::isLightTheme, ThemePalette::highlightUsesLcdText, ThemePalette::flatStyle, ThemePalette::drawsPanelDots, ThemePalette::drawsScrews };
    return s;
}

struct ThemeScope
{
    explicit ThemeScope (int theme) { applyThemePalette (theme); }
    ~ThemeScope() { applyThemePalette (0); }
};

double rgbDistance (juce::Colour a, juce::Colour b)
{
    const double dr = a.getRed() - b.getRed(), dg = a.getGreen() - b.getGreen(), db = a.getBlue() - b.getBlue();
    return std::sqrt (dr * dr + dg * dg + db * db);
}
} // namespace

TEST (ThemePalette, EveryRoleIsListedOnce)
{
    std::set<std::string> names;
    std::set<const juce::Colour*> members;
    for (const auto& role : ThemePalette::colourRoles)
    {
        names.insert (role.name);
        members.insert (role.colour);
    }
    EXPECT_EQ (names.size(), (size_t) ThemePalette::numColourRoles);
    EXPECT_EQ (members.size(), (size_t) ThemePalette::numColourRoles);
}

TEST (ThemePalette, AThemeLooksTheSameWhicheverThemeCameBefore)
{
    // A role that only some themes set would keep the previous theme's colour: the skin list's
    // hover preview walks through the themes in any order.
    std::vector<Snapshot> reference;
    for (int theme = 0; theme < ThemePalette::numThemes; ++theme)
    {
        applyThemePalette (0);
        applyThemePalette (theme);
        reference.push_back (snapshot());
    }

    for (int before = 0; before < ThemePalette::numThemes; ++before)
        for (int theme = 0; theme < ThemePalette::numThemes; ++theme)
        {
            applyThemePalette (before);
            applyThemePalette (theme);
            EXPECT_TRUE (snapshot() == reference[(size_t) theme]) << "theme " << theme << " after theme " << before;
        }

    for (const int outOfRange : { -1, 16, 1000 })
    {
        applyThemePalette (9);
        applyThemePalette (outOfRange);
        EXPECT_TRUE (snapshot() == reference[0]) << outOfRange << " gives theme 0";
    }
    applyThemePalette (0);
}

TEST (ThemePalette, EveryThemeHasALookOfItsOwn)
{
    // Two list entries with one palette would be a theme the user cannot get: some role must
    // differ plainly (a distance of 100 in RGB is far beyond a shade).
    std::vector<Snapshot> palettes;
    for (int theme = 0; theme < ThemePalette::numThemes; ++theme)
    {
        ThemeScope scope (theme);
        palettes.push_back (snapshot());
    }

    for (int a = 0; a < ThemePalette::numThemes; ++a)
        for (int b = a + 1; b < ThemePalette::numThemes; ++b)
        {
            double largest = 0.0;
            for (size_t i = 0; i < palettes[(size_t) a].colours.size(); ++i)
                largest = std::max (largest, rgbDistance (juce::Colour (palettes[(size_t) a].colours[i]), juce::Colour (palettes[(size_t) b].colours[i])));
            EXPECT_GE (largest, 100.0) << "themes " << a << " and " << b;
        }
}

TEST (ThemePalette, SurfacesAreOpaqueInEveryTheme)
{
    // Whatever lies under a translucent surface would show through the window.
    for (int theme = 0; theme < ThemePalette::numThemes; ++theme)
    {
        ThemeScope scope (theme);
        for (const auto* surface : { &ThemePalette::windowBackground, &ThemePalette::dialogBackground, &ThemePalette::controlFace,
                                     &ThemePalette::plateFace, &ThemePalette::lcdBackground, &ThemePalette::scopeBackground })
            EXPECT_TRUE (surface->isOpaque()) << "theme " << theme;
    }
}

TEST (ThemePalette, TextsReadOnTheSurfacesTheyAreDrawnOn)
{
    // Menus, tooltips, call-outs and the coffee dialog draw textPrimary on dialogBackground and
    // buttons on controlFace: body text, so 4.5:1. The plates' labels and scales are bold
    // capitals in plateInk: 3:1, the measure for large text and graphics.
    struct Pair
    {
        const char* what;
        const juce::Colour* text;
        const juce::Colour* surface;
        double least;
    };
    const Pair pairs[] {
        { "menu and dialog text", &ThemePalette::textPrimary, &ThemePalette::dialogBackground, 4.5 },
        { "button text", &ThemePalette::textPrimary, &ThemePalette::controlFace, 4.5 },
        { "plate labels", &ThemePalette::plateInk, &ThemePalette::plateFace, 3.0 },
    };

    for (int theme = 0; theme < ThemePalette::numThemes; ++theme)
    {
        ThemeScope scope (theme);
        for (const auto& pair : pairs)
            EXPECT_GE (morva::test::wcagContrast (*pair.text, *pair.surface), pair.least) << "theme " << theme << ": " << pair.what;
    }
}

TEST (ThemePalette, DescriptionsInTheFiveLanguages)
{
    // Each theme is told apart from the others in every language; numbers out of range fall
    // back to the first theme in English.
    for (int lang = 0; lang < 5; ++lang)
    {
        std::set<juce::String> seen;
        for (int theme = 0; theme < ThemePalette::numThemes; ++theme)
        {
            const auto text = getThemeDescription (theme, lang);
            EXPECT_TRUE (text.isNotEmpty()) << "theme " << theme << " language " << lang;
            EXPECT_TRUE (seen.insert (text).second) << "theme " << theme << " language " << lang << " repeats another";
        }
        EXPECT_TRUE (getThemeListHeading (lang).isNotEmpty());
    }
    EXPECT_EQ (getThemeDescription (99, 99), getThemeDescription (0, 1));
    EXPECT_EQ (getThemeDescription (-1, 1), getThemeDescription (0, 1));
    EXPECT_NE (getThemeDescription (0, 0), getThemeDescription (0, 1)) << "Japanese is not English";
}

TEST (ThemePalette, TheProductsNameStaysReadableOnTheHeaderOfEveryTheme)
{
    // The logo and the wordmark are painted in accent from y 5 to 59, the badge's label in accent
    // on the header colour at its own height; the version text in titleText near the wordmark's
    // foot; the undo and redo icons in iconStroke. The header is a vertical gradient from
    // panelGradientTop (y 0) to panelGradientBottom (y 64).
    for (int theme = 0; theme < ThemePalette::numThemes; ++theme)
    {
        ThemeScope scope (theme);
        double lowestName = 100.0, lowestVersion = 100.0, lowestIcons = 100.0;
        for (int y = 5; y <= 59; ++y)
        {
            const auto header = ThemePalette::panelGradientTop.interpolatedWith (ThemePalette::panelGradientBottom, (float) y / 64.0f);
            lowestName = std::min (lowestName, morva::test::wcagContrast (ThemePalette::accent, header));
            lowestIcons = std::min (lowestIcons, morva::test::wcagContrast (ThemePalette::iconStroke, header));
            if (y >= 36)
                lowestVersion = std::min (lowestVersion, morva::test::wcagContrast (ThemePalette::titleText, header));
        }
        EXPECT_GE (lowestName, 3.0) << "theme " << theme << ": logo, wordmark and badge";
        EXPECT_GE (lowestVersion, 3.0) << "theme " << theme << ": version text";
        EXPECT_GE (lowestIcons, 3.0) << "theme " << theme << ": undo and redo";
    }
}
