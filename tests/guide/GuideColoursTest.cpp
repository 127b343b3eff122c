// The guidance's texts read in every theme, light, dark or flat: measured with a contrast formula
// of the tests' own on the surface each text is painted on.

#include "ui/guide/GuideColours.h"
#include "ui/look/ThemePalette.h"
#include "../look/WcagContrast.h"

#include <gtest/gtest.h>

namespace colours = morva::guide::colours;

TEST (GuideColours, EveryTextReadsOnItsSurfaceInEveryTheme)
{
    using Role = juce::Colour (*)();
    struct Pair
    {
        const char* what;
        Role text;
        Role surface;
        double least;
    };
    const Role black = [] { return juce::Colour (juce::Colours::black); };
    // The dimming colour is made opaque, so the outline is measured against the dim colour itself
    // and not against whatever lies behind it.
    const Role dimmedRack = [] { return colours::dim().withAlpha (1.0f); };
    // 4.5 is the least ratio required for text; 3.0 is the least required for the spotlight
    // outline, a non-text graphic.
    const Pair pairs[] {
        { "bubble and help body", colours::bodyText, colours::panel, 4.5 },
        { "bubble title", colours::readableHeading, colours::panel, 4.5 },
        { "comment", colours::commentText, colours::panel, 4.5 },
        { "help and credits buttons", colours::buttonText, colours::panel, 4.5 },
        { "section headings and credit lines", colours::headingLabel, colours::panel, 4.5 },
        { "help title", colours::title, colours::panel, 4.5 },
        { "credits page title", colours::pageTitle, colours::panel, 4.5 },
        { "selected toggle", colours::selectedToggleText, colours::panel, 4.5 },
        { "key chip", colours::chipText, colours::chip, 4.5 },
        { "title card", colours::cardTitle, black, 4.5 },
        { "spotlight outline on the dimmed rack", colours::spotlight, dimmedRack, 3.0 },
    };

    // The colour functions read the global palette, so it is applied before each theme's pairs are
    // measured. The 0.01 tolerance lets a ratio that rounds to the threshold pass.
    for (int theme = 0; theme < ThemePalette::numThemes; ++theme)
    {
        applyThemePalette (theme);
        for (const auto& pair : pairs)
            EXPECT_GE (morva::test::wcagContrast (pair.text(), pair.surface()), pair.least - 0.01) << "theme " << theme << ": " << pair.what;
    }
    // The global palette is set back to theme 0 after all themes have been checked.
    applyThemePalette (0);
}
