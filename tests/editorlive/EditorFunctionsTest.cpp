// The editor's small pure functions: the compare card's turn, the flame zones and the unit
// header boxes.

#include "ui/editor/EditorFunctions.h"

#include <gtest/gtest.h>

// The turn is 0 up to its start, climbs to 190 at 270 ms and rests on 180 from 380 ms; at 135 ms
// it is (0.1625 + 0.175) × 190 = 64.125.
TEST (CompareTurnCurve, OvershootsThenRestsOnTheBack)
{
    EXPECT_EQ (compareTurnCurve (-5.0), 0.0f);
    EXPECT_EQ (compareTurnCurve (0.0), 0.0f);
    EXPECT_NEAR (compareTurnCurve (135.0), (0.65 * 0.25 + 0.35 * 0.5) * 190.0, 1.0e-3);
    EXPECT_NEAR (compareTurnCurve (270.0), 190.0f, 1.0e-3f);
    EXPECT_NEAR (compareTurnCurve (269.999), 190.0f, 1.0e-2f) << "continuous at the overshoot";

    // It rises all the way to the overshoot, then dips below 180 once before resting.
    float previous = 0.0f, lowest = 190.0f;
    // Checked in 1 ms steps, each value must exceed the last until the overshoot.
    for (double t = 1.0; t < 270.0; t += 1.0)
    {
        EXPECT_GT (compareTurnCurve (t), previous) << t;
        previous = compareTurnCurve (t);
    }
    // After the overshoot it dips only slightly, staying between 178 and 180.
    for (double t = 270.0; t < 380.0; t += 0.5)
        lowest = std::min (lowest, compareTurnCurve (t));
    EXPECT_LT (lowest, 180.0f);
    EXPECT_GT (lowest, 178.0f);

    for (double t : { 380.0, 381.0, 500.0, 1.0e6 })
        EXPECT_EQ (compareTurnCurve (t), 180.0f) << t;
}

TEST (MeterZone, StrictForOvershootInclusiveForReduction)
{
    // For meter 0, b at 5.0 gives zone 1 and 4.99 gives 0; for meter 1, a at 120 gives 1 and 121
    // gives 2; meters 3, 9 and -2 are handled like the others.
    struct Case { int meter; float a, b; int zone; };
    const Case cases[] {
        { 0, 15.0f, 5.0f, 1 }, { 0, 16.0f, 0.0f, 1 }, { 0, 0.0f, 7.0f, 2 }, { 0, 15.0f, 4.99f, 0 },
        { 0, 1.0e10f, 0.0f, 2 }, { 1, 120.0f, 0.0f, 1 }, { 1, 121.0f, 0.0f, 2 }, { 1, 0.0f, 3.0f, 1 },
        { 2, 0.0f, 7.5f, 2 }, { 3, 0.0f, 4.5f, 1 }, { 9, 0.0f, 4.5f, 1 }, { -2, 0.0f, 5.0f, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (meterZone (c.meter, c.a, c.b), c.zone) << c.meter << " " << c.a << " " << c.b;
}

TEST (HitUnitHeader, FiveBoxesAlongTheTitles)
{
    struct Case { int x, y, unit; };
    // Points at x 128 and 277 fall in unit 1's box, while x 127, x 278 and y 92 fall outside,
    // giving 0.
    const Case cases[] {
        { 128, 70, 1 }, { 277, 91, 1 }, { 278, 80, 0 }, { 127, 80, 0 }, { 200, 92, 0 },
        { 200, 210, 2 }, { 200, 360, 3 }, { 200, 520, 4 }, { 200, 690, 5 }, { 200, 30, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (hitUnitHeader ({ c.x, c.y }), c.unit) << c.x << ", " << c.y;
}
