// The coffee window's height and place on the desktop, and the shared last-activity time.

#include "coffee/CoffeePlacement.h"
#include "game/window/WindowFit.h"
#include "ui/look/LastActivity.h"

#include <gtest/gtest.h>

using morva::game::DisplayInfo;
using Rect = juce::Rectangle<int>;

TEST (CoffeeHeight, TheEnvironmentsHeightInGameMode)
{
    struct Case { const char* value; int minimum; int asked; };
    const Case cases[] {
        { "250", 240, 250 },   { "239", 240, 0 },  { "240", 240, 240 }, { " 300px", 240, 300 }, { "abc", 240, 0 },
        { "", 240, 0 },        { nullptr, 240, 0 }, { "-500", 240, 0 },  { "250", 300, 0 },      { "800", 300, 800 },
        { "99999999999999999999", 240, std::numeric_limits<int>::max() },
    };
    for (const auto& c : cases)
        EXPECT_EQ (morva::parseCoffeeHeight (c.value, c.minimum), c.asked) << (c.value != nullptr ? c.value : "unset");

    const Rect user { 0, 0, 1920, 1040 };
    struct Height { int asked, fitted; int height; };
    const Height heights[] {
        { 250, 480, 250 },    // asked for, used
        { 0, 720, 720 },      // the fitted screen
        { 0, 200, 240 },      // never below 240
        { 100000, 480, 1010 }, // never more than the user area leaves below its top margin
        { std::numeric_limits<int>::max(), 480, 1010 },
    };
    for (const auto& h : heights)
        EXPECT_EQ (morva::chooseGameWindowHeight (h.asked, h.fitted, user), h.height) << h.asked << ", " << h.fitted;
    EXPECT_EQ (morva::chooseGameWindowHeight (250, 480, { 0, 0, 200, 20 }), 1);

    // A display on its side: the width bounds the height too.
    const Rect portrait { 0, 0, 1080, 1880 };
    const int tall = morva::chooseGameWindowHeight (5000, 480, portrait);
    EXPECT_LE (morva::game::contentWidthForHeight (tall), 1080);
    EXPECT_GT (morva::game::contentWidthForHeight (tall + 1), 1080);

    // 250 high: the screen 167 wide beside a 32-pixel strip.
    EXPECT_EQ (morva::game::contentWidthForHeight (250), 199);
}

TEST (CoffeePlacement, CentredOverTheEditorAndKeptOnTheDisplay)
{
    const Rect user { 0, 0, 1920, 1040 };
    struct Case { const char* what; Rect editor; };
    const Case cases[] {
        { "room all round", { 400, 100, 980, 845 } },
        { "editor at the top", { 400, 0, 980, 100 } },
        { "editor off the left", { -900, 300, 980, 845 } },
        { "editor off the bottom right", { 1800, 900, 980, 845 } },
    };
    for (const auto& c : cases)
    {
        const auto p = morva::placeCoffeeWindow (c.editor, 528, 720, user);
        const Rect window { p.x, p.y, 528, 720 };
        EXPECT_GE (window.getY(), user.getY() + 30) << c.what;
        EXPECT_GE (window.getX(), user.getX()) << c.what;
        EXPECT_LE (window.getRight(), user.getRight()) << c.what;
        EXPECT_LE (window.getBottom(), user.getBottom()) << c.what;
    }

    const auto centred = morva::placeCoffeeWindow (cases[0].editor, 528, 720, user);
    EXPECT_EQ (centred.x + 264, cases[0].editor.getCentreX());
    EXPECT_EQ (centred.y + 360, cases[0].editor.getCentreY());

    // Content taller than the display: kept 30 pixels below the top all the same.
    EXPECT_EQ (morva::placeCoffeeWindow (cases[0].editor, 300, 2000, user).y, 30);
}

TEST (CoffeePlacement, TheDisplayUnderTheEditor)
{
    const std::vector<DisplayInfo> displays {
        { { 0, 0, 1920, 1080 }, { 0, 0, 1920, 1040 }, 1.0, true },
        { { 1920, 0, 1600, 900 }, { 1920, 30, 1600, 870 }, 1.0, false },
    };
    EXPECT_EQ (morva::getDisplayUserArea ({ 2500, 200, 500, 500 }, displays), displays[1].userArea);
    EXPECT_EQ (morva::getDisplayUserArea ({ 1700, 200, 500, 500 }, displays), displays[1].userArea) << "more of it on the second";
    EXPECT_EQ (morva::getDisplayUserArea ({ 9000, 9000, 10, 10 }, displays), displays[0].userArea) << "on none: the main one";
    EXPECT_EQ (morva::getDisplayUserArea ({ 100, 100, 10, 10 }, {}), Rect (0, 0, 1280, 800));
}

TEST (LastActivity, StampsMoveForwardAndFollowTheCounterRoundItsWrap)
{
    // The stamp is process-wide: start from a time after whatever is stored.
    const juce::uint32 base = morva::getLastActivityTime() + 100000;
    struct Step { juce::uint32 now, stored; };
    const Step steps[] {
        { base, base },                 // later: taken
        { base - 1000, base },          // up to 1000 ms earlier: kept
        { base + 5, base + 5 },
        { base - 2000, base - 2000 },   // far earlier: the counter wrapped
    };
    for (const auto& s : steps)
    {
        morva::stampLastActivity (s.now);
        EXPECT_EQ (morva::getLastActivityTime(), s.stored) << s.now - base;
    }

    morva::stampLastActivity (0xffffff00u);
    morva::stampLastActivity (200u);
    EXPECT_EQ (morva::getLastActivityTime(), 200u) << "past the wrap";
}
