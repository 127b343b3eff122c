#include "ui/look/ThemePalette.h"
#include "WcagContrast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace
{
struct Snapshot
{
    std::vector<juce::uint32> colours;
    float floats[4];
    bool flags[5];

    bool operator== (const Snapshot& o) const
    {
        return colours == o.colours && std::equal (std::begin (floats), std::end (floats), std::begin (o.floats))
            && std::equal (std::begin (flags), std::end (flags), std::begin (o.flags));
    }
};

Snapshot snapshot()
{
    Snapshot s;
    for (const auto& role : ThemePalette::colourRoles)
        s.colours.push_back (role.colour->getARGB());
    s.floats[0] = ThemePalette::tabTintBrightness;
    s.floats[1] = ThemePalette::lcdButtonEdgeAlpha;
    s.floats[2] = ThemePalette::bandShade;
    s.floats[3] = ThemePalette::bandGlow;
    s.flags[0] = ThemePalette::isLightTheme;
    s.flags[1] = ThemePalette::highlightUsesLcdText;
    s.flags[2] = ThemePalette::flatStyle;
    s.flags[3] = ThemePalette::drawsPanelDots;
    s.flags[4] = ThemePalette::drawsScrews;
    return s;
}

struct ThemeScope
{
    explicit ThemeScope (int theme) { applyThemePalette (theme); }
    ~ThemeScope() { applyThemePalette (0); }
};

juce::uint32 rgbOf (juce::Colour c) { return c.getARGB() & 0xffffffu; }
} // namespace

TEST (ThemePalette, RolesAreUniqueAndCounted)
{
    std::set<std::string> names;
    std::set<const juce::Colour*> members;
    for (const auto& role : ThemePalette::colourRoles)
    {
        names.insert (role.name);
        members.insert (role.colour);
    }
    EXPECT_EQ (names.size(), 89u);
    EXPECT_EQ (members.size(), 89u);
}

TEST (ThemePalette, OutOfRangeThemesGiveThemeZero)
{
    applyThemePalette (0);
    const auto zero = snapshot();

    applyThemePalette (7);
    applyThemePalette (16);
    EXPECT_TRUE (snapshot() == zero);
    applyThemePalette (9);
    applyThemePalette (-1);
    EXPECT_TRUE (snapshot() == zero);
    applyThemePalette (1000);
    EXPECT_TRUE (snapshot() == zero);
}

TEST (ThemePalette, ThemeZeroValues)
{
    ThemeScope scope (0);
    EXPECT_EQ (ThemePalette::windowBackground.getARGB(), 0xff09090au);
    EXPECT_EQ (ThemePalette::lcdText.getARGB(), 0xff6fdd6au);
    EXPECT_EQ (ThemePalette::scopeRing.getARGB(), 0x2ad9b45bu);
    EXPECT_EQ (ThemePalette::scopeCentreLine.getARGB(), 0x66c8503au);
    EXPECT_EQ (ThemePalette::flameTint.getARGB(), 0xff5fe07du);
    EXPECT_FLOAT_EQ (ThemePalette::tabTintBrightness, 0.72f);
    EXPECT_TRUE (ThemePalette::drawsScrews);
}

TEST (ThemePalette, TellingColoursOfEveryTheme)
{
    struct Row
    {
        juce::Colour* role;
        juce::uint32 rgb[16];
    };

    const Row rows[] {
        { &ThemePalette::windowBackground, { 0x09090A, 0x09090A, 0x08080A, 0x0C0C0C, 0x030917, 0xB8BFDE, 0xE0C4BC, 0xBCD8CC, 0xCEBEDE, 0x0E1318, 0x141719, 0x909091, 0x141819, 0x080B0E, 0x080B0D, 0x090C0D } },
        { &ThemePalette::plateFace, { 0xD2C3A2, 0x232428, 0xD2C3A2, 0x1E2121, 0x0B2539, 0xB6CCF1, 0xF1AFB0, 0xAED5CF, 0xE9DEF0, 0x3B4450, 0x888D94, 0xC8C7C7, 0x3C4144, 0x04ACDB, 0xDE2571, 0xCFEC02 } },
        { &ThemePalette::lcdText, { 0x6FDD6A, 0x6FDD6A, 0x86E878, 0xD14338, 0x28A7D3, 0x596BB2, 0x2FAE2A, 0x12B09C, 0x44A341, 0x4E96D4, 0x61A2DE, 0xD7A51E, 0xF07A18, 0x04B4E4, 0xEF2779, 0xD3F202 } },
        { &ThemePalette::meterRed, { 0xDD4A3A, 0xDD4A3A, 0xDD4A3A, 0xD14338, 0xD733A6, 0xE8748C, 0xAD3A46, 0xE06A6A, 0xD06080, 0xC9534B, 0xB9575D, 0xC05048, 0xCF4A3A, 0xB42A21, 0xC82E2D, 0xA43936 } },
        { &ThemePalette::guideAccent, { 0xE6C878, 0xE6C878, 0xFF9A3E, 0xD7C9A6, 0xD8DDE6, 0x43548F, 0x75483F, 0x155E5A, 0x59468F, 0xD5DEE8, 0xE4E7EA, 0x232425, 0xD4D7D3, 0xE9ECEE, 0xF0E9ED, 0xECEFE9 } },
    };

    for (int theme = 0; theme < 16; ++theme)
    {
        ThemeScope scope (theme);
        for (const auto& row : rows)
        {
            EXPECT_EQ (rgbOf (*row.role), row.rgb[theme]) << "theme " << theme;
            EXPECT_EQ (row.role->getAlpha(), 0xff);
        }
    }
}

TEST (ThemePalette, SharedRolesOfTheNonFlatThemes)
{
    for (int theme = 0; theme < 16; ++theme)
    {
        SCOPED_TRACE ("theme " + std::to_string (theme));
        ThemeScope scope (theme);
        const bool same = ThemePalette::panelGradientTop == ThemePalette::controlFace
                       && ThemePalette::panelGradientBottom == ThemePalette::dialogBackground
                       && ThemePalette::iconStroke == ThemePalette::textPrimary
                       && ThemePalette::titleText == ThemePalette::textSecondary
                       && ThemePalette::textAccent == ThemePalette::accent;
        EXPECT_EQ (same, theme <= 12);
    }
}

TEST (ThemePalette, ScopeAlphasOfTheFlatThemes)
{
    for (int theme = 0; theme < 16; ++theme)
    {
        ThemeScope scope (theme);
        const bool flat = theme >= 13;
        EXPECT_EQ (ThemePalette::scopeRing.getAlpha(), flat ? 0x30 : 0x2a) << theme;
        EXPECT_EQ (ThemePalette::scopeDiagonal.getAlpha(), flat ? 0x20 : 0x22) << theme;
        EXPECT_EQ (ThemePalette::scopeWarnFill.getAlpha(), flat ? 0x14 : 0x12) << theme;
        EXPECT_EQ (ThemePalette::scopeWarnEdge.getAlpha(), flat ? 0x33 : 0x30) << theme;
        EXPECT_EQ (ThemePalette::scopeCentreLine.getAlpha(), 0x66) << theme;
    }
}

TEST (ThemePalette, LampBezelReturnsToTheDefault)
{
    applyThemePalette (5);
    EXPECT_EQ (ThemePalette::lampBezelLight.getARGB(), 0xffd6e2eau);
    EXPECT_EQ (ThemePalette::lampBezelDark.getARGB(), 0xff9fb2bfu);
    applyThemePalette (3);
    EXPECT_EQ (ThemePalette::lampBezelLight.getARGB(), 0xff474540u);
    EXPECT_EQ (ThemePalette::lampBezelDark.getARGB(), 0xff0b0b0au);

    const std::tuple<int, juce::uint32, juce::uint32> overrides[] {
        { 6, 0xffe8cdd2, 0xffbf9aa2 }, { 7, 0xffcfe6da, 0xff9dbfae }, { 8, 0xffdcd4ea, 0xffaba0c4 }, { 10, 0xff70757c, 0xff23262a },
    };
    for (const auto& [theme, light, dark] : overrides)
    {
        applyThemePalette (theme);
        EXPECT_EQ (ThemePalette::lampBezelLight.getARGB(), light);
        EXPECT_EQ (ThemePalette::lampBezelDark.getARGB(), dark);
    }
    applyThemePalette (0);
}

TEST (ThemePalette, StyleFlagsPerTheme)
{
    for (int theme = 0; theme < 16; ++theme)
    {
        ThemeScope scope (theme);
        EXPECT_EQ (ThemePalette::flatStyle, theme >= 13) << theme;
        EXPECT_EQ (ThemePalette::isLightTheme, theme == 6 || theme == 7 || theme == 8 || theme == 11) << theme;
        EXPECT_EQ (ThemePalette::drawsScrews, ! (theme == 1 || theme == 11 || theme >= 13)) << theme;
        EXPECT_EQ (ThemePalette::drawsPanelDots, theme == 5) << theme;
        EXPECT_EQ (ThemePalette::highlightUsesLcdText, theme >= 3) << theme;
    }

    applyThemePalette (5);
    EXPECT_FLOAT_EQ (ThemePalette::tabTintBrightness, 1.6f);
    EXPECT_FLOAT_EQ (ThemePalette::bandShade, 0.55f);
    applyThemePalette (2);
    EXPECT_FLOAT_EQ (ThemePalette::lcdButtonEdgeAlpha, 1.0f);
    EXPECT_FLOAT_EQ (ThemePalette::bandGlow, 1.0f);
    applyThemePalette (0);
}

TEST (ThemePalette, DescriptionsInTheFiveLanguages)
{
    EXPECT_EQ (getThemeDescription (5, 1), "Frosted pearl hologram");
    EXPECT_EQ (getThemeDescription (15, 4), juce::String::fromUTF8 ("Amarillo \xc3\xa1" "cido plano"));
    EXPECT_EQ (getThemeDescription (0, 0), juce::String::fromUTF8 ("\xe3\x82\xb7\xe3\x83\xa3\xe3\x83\xb3\xe3\x83\x91\xe3\x83\xb3\xe3\x81\xae\xe7\x9b\xa4\xe3\x81\xab\xe9\xbb\x92\xe3\x83\x95\xe3\x82\xa7\xe3\x82\xa4\xe3\x82\xb9"));
    EXPECT_EQ (getThemeDescription (99, 99), "Champagne plate, black face");
    EXPECT_EQ (getThemeListHeading (1), juce::String::fromUTF8 ("Appearance only \xe2\x80\x94 the sound never changes"));

    for (int lang = 0; lang < 5; ++lang)
        for (int theme = 0; theme < 16; ++theme)
            EXPECT_TRUE (getThemeDescription (theme, lang).isNotEmpty());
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
