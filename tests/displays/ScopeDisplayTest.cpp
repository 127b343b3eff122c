/*
 * Tests the stereo scope display on a held clock that moves only when a test advances it, so every
 * time-dependent result repeats exactly. Real signals are played through a prepared processor and
 * fed to the scope in batches, to check where level lands across its 91 positions. Other tests
 * call feed with level arrays directly to check easing, sparks and hold. The width angle, tint and
 * radius helpers are checked as pure functions, and the voicing shape's expiry is driven through
 * paint.
 */
#include "displays/DisplayTestSupport.h"
#include "dsp/support/Signals.h"
#include "ui/look/ScopeDisplay.h"
#include "ui/look/ThemePalette.h"

#include <gtest/gtest.h>

namespace
{
using morva::test::leftButton;
using morva::test::mouseEvent;

// std::max_element returns the first of equal maxima, so a tie reports the lower position.
int loudestPosition (const ScopeDisplay& scope)
{
    return (int) (std::max_element (scope.slowLevels.begin(), scope.slowLevels.end()) - scope.slowLevels.begin());
}

/** Plays a stereo signal and feeds the scope after every fifth block, the clock moved on by
    those blocks' time (about 53 ms). */
void playIntoScope (MORVAProcessor& processor, EditorClock& clock, ScopeDisplay& scope, double seconds,
                    const std::function<float (int64_t, int)>& signal)
{
    int block = 0;
    morva::test::play (processor, 48000.0, seconds, signal, [&] {
        if (++block % 5 == 0)
        {
            // Five blocks of 512 samples at 48 samples per ms come to about 53.3 ms.
            clock.advance (5 * 512 / 48.0);
            scope.feed();
        }
    });
}
} // namespace

TEST (ScopeDisplay, RealSignalsLandAtTheirStereoPositions)
{
    struct Case
    {
        const char* name;
        float left, right;
        int low, high;    // where the loudest position must lie
    };
    // The ranges are symmetric about the centre position 45: left only lies near 22 and right only
    // near 68. Out of phase may land at either edge, 0 to 3 or 87 to 90.
    for (const auto& c : { Case { "mono", 0.5f, 0.5f, 43, 47 }, Case { "left only", 0.5f, 0.0f, 18, 26 },
                           Case { "right only", 0.0f, 0.5f, 64, 72 }, Case { "out of phase", 0.5f, -0.5f, 0, 3 } })
    {
        SCOPED_TRACE (c.name);
        MORVAProcessor processor;
        morva::test::prepare (processor, 48000.0);
        auto clock = morva::test::heldClock();
        ScopeDisplay scope (processor, clock);
        scope.setSize (220, 122);

        playIntoScope (processor, clock, scope, 1.0, [&] (int64_t i, int ch) {
            const auto s = (float) morva::test::sineAt (i, 440.0, 48000.0);
            return s * (ch == 0 ? c.left : c.right);
        });

        const int loudest = loudestPosition (scope);
        if (std::string (c.name) == "out of phase")
            EXPECT_TRUE (loudest <= c.high || loudest >= 90 - c.high) << loudest;
        else
        {
            EXPECT_GE (loudest, c.low);
            EXPECT_LE (loudest, c.high);
        }
        // The loudest position must carry real level, and the sparks must be present, fewer than
        // maxParticles and none older than sparkLifeMs against the scope's current time.
        EXPECT_GT (scope.slowLevels[(size_t) loudest], -30.0f);
        EXPECT_FALSE (scope.particles.empty());
        EXPECT_LE (scope.particles.size(), (size_t) ScopeDisplay::maxParticles);
        for (const auto& s : scope.particles)
            EXPECT_LE (scope.nowMs - s.bornMs, ScopeDisplay::sparkLifeMs);
    }
}

TEST (ScopeDisplay, LevelsRiseAtOnceAndFallByTheirEasing)
{
    // There is no prepare and no audio here: feed takes the level arrays, a side value, the mid
    // level and a time stamp directly.
    MORVAProcessor processor;
    auto clock = morva::test::heldClock();
    ScopeDisplay scope (processor, clock);
    std::array<float, 91> slow, fast;

    slow.fill (-20.0f);
    fast.fill (-10.0f);
    // The first feed sets each level at once, with no easing on the way up.
    scope.feed (slow.data(), fast.data(), 0.5f, -12.0f, 1000);
    EXPECT_FLOAT_EQ (scope.slowLevels[10], -20.0f);
    EXPECT_FLOAT_EQ (scope.fastLevels[10], -10.0f);
    EXPECT_FLOAT_EQ (scope.midLevelDb, -12.0f);
    EXPECT_NEAR (scope.sideWarn, 0.15f, 1.0e-6f);

    slow.fill (-60.0f);
    fast.fill (-60.0f);
    // 33 ms later everything drops to -60 dB. Slow falls 0.45 of its 40 dB gap, to -38. Fast falls
    // 0.92 of its 50 dB gap, to -56. The mid level falls 0.35 of its 40 dB gap, to -26.
    scope.feed (slow.data(), fast.data(), 0.0f, -52.0f, 1033);
    EXPECT_NEAR (scope.slowLevels[10], -20.0f - 40.0f * 0.45f, 1.0e-4f);
    EXPECT_NEAR (scope.fastLevels[10], -10.0f - 50.0f * 0.92f, 1.0e-4f);
    EXPECT_NEAR (scope.midLevelDb, -12.0f - 40.0f * 0.35f, 1.0e-4f);

    // The previous tick's fast levels were loud: sparks were born at this tick.
    EXPECT_FALSE (scope.particles.empty());
    for (const auto& s : scope.particles)
        EXPECT_EQ (s.bornMs, 1033u);

    // 700 ms later they are gone (new ones come from the levels of the tick before).
    scope.feed (slow.data(), fast.data(), 0.0f, -52.0f, 1733);
    // Nothing born at 1033 survives 700 ms, so any spark left must be new. The loop also passes
    // when there are none.
    for (const auto& s : scope.particles)
        EXPECT_EQ (s.bornMs, 1733u);
}

TEST (ScopeDisplay, ClickHoldsDoubleClickClears)
{
    MORVAProcessor processor;
    auto clock = morva::test::heldClock();
    ScopeDisplay scope (processor, clock);
    scope.setSize (220, 122);
    int clears = 0;
    scope.onClear = [&] { ++clears; };

    const juce::Point<float> p (50.0f, 50.0f);
    // A single press toggles hold on.
    scope.mouseDown (mouseEvent (scope, p, p, leftButton()));
    EXPECT_TRUE (scope.hold);

    std::array<float, 91> loud;
    loud.fill (-3.0f);
    const auto before = scope.slowLevels;
    // While hold is on, feed leaves the levels unchanged and spawns no sparks, even at -3 dB.
    scope.feed (loud.data(), loud.data(), 1.0f, 0.0f, 5000);
    EXPECT_EQ (scope.slowLevels, before);
    EXPECT_TRUE (scope.particles.empty());

    // The second press of a double click does not toggle; the double click ends HOLD.
    scope.mouseDown (mouseEvent (scope, p, p, leftButton(), 2));
    EXPECT_TRUE (scope.hold);
    scope.mouseDoubleClick (mouseEvent (scope, p, p, {}, 2));
    EXPECT_FALSE (scope.hold);
    // The double click calls onClear exactly once and stamps the clear time.
    EXPECT_EQ (clears, 1);
    EXPECT_NE (scope.clearStampMs, 0u);
}

TEST (ScopeDisplay, WidthAnglesAndTints)
{
    struct Case
    {
        float width, angle;
    };
    // The half-angle is 0 for widths at or below -68, 45 at 0 and 90 at 100. -34 lies halfway
    // between -68 and 0, which gives 22.5.
    for (const auto& c : { Case { 0.0f, 45.0f }, Case { 100.0f, 90.0f }, Case { -68.0f, 0.0f }, Case { -100.0f, 0.0f }, Case { -34.0f, 22.5f } })
        EXPECT_NEAR (ScopeDisplay::widthHalfAngle (c.width), c.angle, 1.0e-4f) << c.width;

    // Tints are palette colours, so a theme is set first and theme 0 is restored afterwards.
    applyThemePalette (3);
    EXPECT_EQ (ScopeDisplay::widthTint (100.0f, 100.0f), ThemePalette::stereoTintC);
    EXPECT_EQ (ScopeDisplay::widthTint (0.0f, 0.0f), ThemePalette::lcdText);
    EXPECT_EQ (ScopeDisplay::widthTint (0.0f, 10.0f), ThemePalette::stereoTintCustom);
    EXPECT_EQ (ScopeDisplay::widthTint (-70.0f, 46.0f), ThemePalette::stereoTintA);
    EXPECT_EQ (ScopeDisplay::widthTint (0.0f, 72.0f), ThemePalette::stereoTintB);
    applyThemePalette (0);

    // The radius runs from 0 at -80 dB to the full 40 at 0 dB, and is under 3 near -75 dB.
    EXPECT_FLOAT_EQ (ScopeDisplay::radiusOf (-80.0f, 40.0f), 0.0f);
    EXPECT_FLOAT_EQ (ScopeDisplay::radiusOf (0.0f, 40.0f), 40.0f);
    EXPECT_LT (ScopeDisplay::radiusOf (-74.7f, 40.0f), 3.0f);
}

TEST (ScopeDisplay, VoicingShapeExpiresAfterTwoSeconds)
{
    MORVAProcessor processor;
    auto clock = morva::test::heldClock();
    ScopeDisplay scope (processor, clock);
    scope.setSize (220, 122);

    scope.setModeIndex (1);
    // Expiry is checked while painting, so each step renders before it reads modeIndex.
    morva::test::render (scope);
    EXPECT_EQ (scope.modeIndex, 1);

    // Drawn on, faded, and gone once 2.1 s have passed.
    clock.advance (2099.0);
    morva::test::render (scope);
    EXPECT_EQ (scope.modeIndex, 1);
    clock.advance (1.0);
    morva::test::render (scope);
    // At exactly 2100 ms the mode resets to -1.
    EXPECT_EQ (scope.modeIndex, -1);

    // Too small to have a radius: painting still works.
    scope.setSize (60, 20);
    scope.setModeIndex (4);
    morva::test::render (scope);
}
