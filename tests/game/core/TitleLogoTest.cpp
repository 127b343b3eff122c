// The title logo: its pixel classes, the grey flicker before the first lap is complete, and the
// rainbow effects after it.

#include "core/TitleLogo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace morva::game;

namespace
{
constexpr std::uint32_t clear = 0x00000000u, black = 0xff101010u, red = 0xffc02020u, white = 0xfffefefeu;

/** A logo of w x h: a red body with a black outline and a white highlight, in clear space. */
std::vector<std::uint32_t> drawLogo (int w, int h)
{
    std::vector<std::uint32_t> p ((size_t) (w * h), clear);
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x)
            p[(size_t) (y * w + x)] = (y == 1 || y == h - 2 || x == 1 || x == w - 2) ? black : red;
    p[(size_t) (3 * w + 3)] = white;
    p[(size_t) (4 * w + 5)] = black; // a dark pixel inside the body: not an edge
    return p;
}

bool isRainbow (std::uint32_t c)
{
    return std::find (TitleLogo::rainbow.begin(), TitleLogo::rainbow.end(), c) != TitleLogo::rainbow.end();
}
} // namespace

TEST (TitleLogo, PixelClassesAndTheDarkEdge)
{
    TitleLogo logo;
    const int w = 12, h = 8;
    logo.buildPixelMap (drawLogo (w, h), w, h);
    ASSERT_EQ (logo.getPixelMap().size(), (size_t) (w * h));
    EXPECT_EQ (logo.getWidth(), w);
    EXPECT_EQ (logo.getHeight(), h);

    const auto at = [&] (int x, int y) { return (int) logo.getPixelMap()[(size_t) (y * w + x)]; };
    EXPECT_EQ (at (0, 0), TitleLogo::transparent);
    EXPECT_EQ (at (1, 1), TitleLogo::darkEdge) << "the outline touches clear space";
    EXPECT_EQ (at (6, 1), TitleLogo::darkEdge);
    EXPECT_EQ (at (5, 4), TitleLogo::dark) << "surrounded by the body";
    EXPECT_EQ (at (3, 3), TitleLogo::nearWhite);
    EXPECT_EQ (at (4, 4), TitleLogo::coloured);

    // A dark pixel on the picture's border is an edge even with no clear neighbour.
    std::vector<std::uint32_t> full ((size_t) 9, black);
    logo.buildPixelMap (full, 3, 3);
    EXPECT_EQ ((int) logo.getPixelMap()[0], TitleLogo::darkEdge);
    EXPECT_EQ ((int) logo.getPixelMap()[4], TitleLogo::dark);

    // A picture that does not match its size gives no map and no effect.
    logo.buildPixelMap (full, 4, 4);
    EXPECT_TRUE (logo.getPixelMap().empty());
    ProgressRecords crowned;
    crowned.crownEarned = true;
    EXPECT_FALSE (logo.isEffectActive (crowned));
    EXPECT_EQ (logo.pick (10.0f, 10.0f, true, 4, true), TitleLogo::Look::clean);
}

TEST (TitleLogo, BeforeTheLapIsCompleteItOnlyFlickersBriefly)
{
    // Sampled every 5 ms over a minute: in every 5.5 s period the logo turns grey two or three
    // times, each for one of the flicker's grey steps (0.10, 0.13 or 0.08 s), in a window that
    // opens 0.5 to 3.5 s into the period.
    constexpr float step = 0.005f;
    struct Run
    {
        float start, length;
    };
    std::vector<Run> runs;
    bool grey = false;
    float runStart = 0.0f;
    for (int i = 0; i < 12000; ++i)
    {
        const float t = (float) i * step;
        const bool now = TitleLogo::isFlickerGrey (t);
        if (now && ! grey)
            runStart = t;
        if (! now && grey)
            runs.push_back ({ runStart, t - runStart });
        grey = now;
    }

    std::vector<int> perPeriod (11, 0);
    for (const auto& r : runs)
    {
        const bool knownLength = std::abs (r.length - 0.10f) < 0.011f || std::abs (r.length - 0.13f) < 0.011f
                              || std::abs (r.length - 0.08f) < 0.011f;
        EXPECT_TRUE (knownLength) << "grey for " << r.length << " s at " << r.start;
        const int period = (int) (r.start / 5.5f);
        const float into = r.start - 5.5f * (float) period;
        EXPECT_GE (into, 0.5f - step);
        EXPECT_LE (into, 3.5f + 0.4f);
        if (period < (int) perPeriod.size())
            ++perPeriod[(size_t) period];
    }
    for (size_t p = 0; p < perPeriod.size(); ++p)
        EXPECT_TRUE (perPeriod[p] == 2 || perPeriod[p] == 3) << perPeriod[p] << " grey moments in period " << p;

    // Without a grey copy there is nothing to flicker to.
    TitleLogo logo;
    logo.buildPixelMap (drawLogo (12, 8), 12, 8);
    for (const auto& r : runs)
    {
        EXPECT_EQ (logo.pick (r.start + 0.01f, 5.0f, false, 4, true), TitleLogo::Look::grey);
        EXPECT_EQ (logo.pick (r.start + 0.01f, 5.0f, false, 4, false), TitleLogo::Look::clean);
    }
}

TEST (TitleLogo, TheEffectTakesOverOnceTheFirstLapIsComplete)
{
    TitleLogo logo;
    logo.buildPixelMap (drawLogo (12, 8), 12, 8);

    ProgressRecords progress;
    EXPECT_FALSE (logo.isEffectActive (progress));
    progress.stageStars[255] = 1;
    EXPECT_TRUE (logo.isEffectActive (progress)) << "stage 256 starred";
    progress.stageStars[255] = 0;
    for (int i = 0; i < 255; ++i)
        progress.stageStars[(size_t) i] = 1;
    EXPECT_TRUE (logo.isEffectActive (progress)) << "every stage before it starred";
    progress.stageStars[100] = 0;
    EXPECT_FALSE (logo.isEffectActive (progress));
    progress.crownEarned = true;
    EXPECT_TRUE (logo.isEffectActive (progress));

    // Within one 1/12 s frame and sweep step the effect is not recoloured again.
    ASSERT_EQ (logo.pick (10.0f, 1.0f, true, 4, true), TitleLogo::Look::effect);
    const auto key = logo.getEffectKey();
    const int builds = logo.getEffectBuilds();
    logo.pick (10.0f + 0.02f, 1.0f + 0.02f, true, 4, true);
    EXPECT_EQ (logo.getEffectKey(), key);
    EXPECT_EQ (logo.getEffectBuilds(), builds);
    logo.pick (10.1f, 1.0f, true, 4, true);
    EXPECT_NE (logo.getEffectKey(), key) << "the next animation frame";
    EXPECT_EQ (logo.getEffectBuilds(), builds + 1);
    logo.pick (10.1f, 1.0f, true, 5, true);
    EXPECT_EQ (logo.getEffectBuilds(), builds + 2) << "another mode";
}

TEST (TitleLogo, TheEffectPaintsOnlyRainbowColoursOnItsOwnPixelClasses)
{
    const int w = 40, h = 24;
    const auto clean = drawLogo (w, h);
    TitleLogo logo;
    logo.buildPixelMap (clean, w, h);
    const auto& classes = logo.getPixelMap();

    struct Case
    {
        int mode;
        float gameClock, phaseClock;
    };
    // The sweeps start 1.8 s into the title; an hour on the title moves the outline's bands far.
    const Case cases[] { { 4, 1.0f, 0.5f }, { 4, 20.0f, 2.5f }, { 5, 20.0f, 2.3f }, { 6, 33.0f, 9.4f }, { 4, 3700.0f, 2.0f },
                         { 5, 86400.0f, 3.0f } };
    for (const auto& c : cases)
    {
        ASSERT_EQ (logo.pick (c.gameClock, c.phaseClock, true, c.mode, true), TitleLogo::Look::effect);
        const auto& out = logo.getEffectPixels();
        ASSERT_EQ (out.size(), clean.size());
        int edgesPainted = 0, bodyPainted = 0;
        for (size_t i = 0; i < out.size(); ++i)
        {
            const auto k = classes[i];
            if (k == TitleLogo::transparent || k == TitleLogo::nearWhite)
            {
                EXPECT_EQ (out[i], clean[i]) << "class " << (int) k << " is never painted";
            }
            else if (out[i] != clean[i])
            {
                EXPECT_TRUE (isRainbow (out[i])) << std::hex << out[i];
            }
            if (k == TitleLogo::darkEdge)
                edgesPainted += isRainbow (out[i]) ? 1 : 0;
            if (k == TitleLogo::coloured && isRainbow (out[i]))
                ++bodyPainted;
        }
        EXPECT_EQ (edgesPainted, (int) std::count (classes.begin(), classes.end(), TitleLogo::darkEdge))
            << "the outline always runs in rainbow bands (mode " << c.mode << " at " << c.gameClock << " s)";
        if (c.mode == 4)
        {
            EXPECT_EQ (bodyPainted, 0) << "mode 4 sweeps the dark pixels only";
        }
    }

    // Modes 5 and 6 sweep a dithered rainbow over the body; 6 is the thinner.
    const auto bodyCount = [&] (int mode)
    {
        logo.pick (50.0f, 2.3f, true, mode, true);
        int n = 0;
        for (size_t i = 0; i < classes.size(); ++i)
            n += classes[i] == TitleLogo::coloured && isRainbow (logo.getEffectPixels()[i]) ? 1 : 0;
        return n;
    };
    const int five = bodyCount (5), six = bodyCount (6);
    EXPECT_GT (five, 0);
    EXPECT_GT (six, 0);
    EXPECT_LT (six, five);
}
