// The small number rules: stage goals and laps, stack widths, the title's count-up, commas.

#include "core/GameNumbers.h"

#include <gtest/gtest.h>

using namespace morva::game;

TEST (GameNumbers, StageGoals)
{
    struct Case
    {
        int stage;
        float factor;
        int friends;
    };
    // Stage 9 at factor 8 gives 8 × 9 - 34 = 38; stage -5 is treated like stage 1 and gives 3.
    const Case cases[] {
        // The game's own factor: 3, 5, 8, then 2n + 2 up to stage 6, 8n - 34 from 7, 900 from 117.
        { -5, 8.0f, 3 }, { 1, 8.0f, 3 },    { 2, 8.0f, 5 },     { 3, 8.0f, 8 },     { 4, 8.0f, 10 },
        { 6, 8.0f, 14 }, { 7, 8.0f, 22 },   { 8, 8.0f, 30 },    { 9, 8.0f, 38 },    { 116, 8.0f, 894 },
        { 117, 8.0f, 900 }, { 256, 8.0f, 900 },
        // A gentle factor shows the two underlying ramps.
        { 7, 1.0f, 16 }, { 29, 1.0f, 60 },  { 30, 1.0f, 64 },   { 300, 1.0f, 900 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (getStageGoal (c.stage, c.factor), c.friends) << "stage " << c.stage << ", factor " << c.factor;

    // Every stage from 8 to 116 follows 8n - 34: 116 gives 894, and 117 would give 902, which the
    // 900 cap holds down.
    for (int n = 8; n <= 116; ++n)
        EXPECT_EQ (getStageGoal (n, 8.0f), 8 * n - 34) << n;
}

TEST (GameNumbers, StagesOfTheSecondLapMapOntoTheFirst)
{
    // Laps are 256 stages long: 300 - 256 = 44, 512 maps to 256, 513 back to 1, and zero or below
    // to 1.
    const std::pair<int, int> cases[] { { -3, 1 }, { 0, 1 }, { 1, 1 }, { 256, 256 }, { 257, 1 }, { 300, 44 }, { 512, 256 }, { 513, 1 } };
    for (const auto& [stage, wrapped] : cases)
        EXPECT_EQ (wrapStageNumber (stage), wrapped) << stage;
}

TEST (GameNumbers, StackWidthsAndTheFriendsGridScale)
{
    // Widths grow in steps: 1 and 2 share 32, 9 to 16 share 80, and from 70 friends up the width
    // stays at 150.
    const std::pair<int, int> widths[] { { 1, 32 }, { 2, 32 }, { 3, 48 }, { 8, 64 }, { 9, 80 }, { 16, 80 }, { 17, 97 }, { 70, 150 }, { 900, 150 } };
    for (const auto& [count, width] : widths)
        EXPECT_EQ (getStackBoxWidth (count), width) << count;

    // The scale stays 1 up to 8 friends, halves by 16, and bottoms out at 0.1.
    EXPECT_FLOAT_EQ (getFriendScale (0), 1.0f);
    EXPECT_FLOAT_EQ (getFriendScale (8), 1.0f);
    EXPECT_FLOAT_EQ (getFriendScale (16), 0.5f);
    EXPECT_FLOAT_EQ (getFriendScale (900), 0.1f);
}

TEST (GameNumbers, TheTitlesCountUpEasesOut)
{
    EXPECT_EQ (getCountUpScore (123456, -1.0f), 123456) << "idle: the whole score";
    EXPECT_EQ (getCountUpScore (123456, 0.0f), 0);
    // 0.35 / 1.4 = 0.25, and 1 - 0.75³ = 0.578125, so 1000 shows as 578.
    EXPECT_EQ (getCountUpScore (1000, 0.35f), 578) << "a quarter of the time: 1 - 0.75^3 of the score";
    EXPECT_EQ (getCountUpScore (1000, 1.4f), 1000);
    EXPECT_EQ (getCountUpScore (1000, 5.0f), 1000);

    std::int64_t previous = -1;
    // 0.016 s steps over the whole 1.4 s, on a score large enough to show any dip.
    for (float t = 0.0f; t <= 1.4f; t += 0.016f)
    {
        const auto shown = getCountUpScore (987654321987LL, t);
        EXPECT_GE (shown, previous) << "never counts down";
        previous = shown;
    }
}

TEST (GameNumbers, CommasEveryThreeDigits)
{
    const std::pair<std::uint64_t, const char*> cases[] {
        { 0, "0" },           { 7, "7" },                 { 999, "999" },
        { 1000, "1,000" },    { 999999, "999,999" },      { 1234567, "1,234,567" },
        { 18446744073709551615ULL, "18,446,744,073,709,551,615" },
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ (formatWithCommas (value), text);
}
