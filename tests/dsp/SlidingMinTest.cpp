#include "SlidingMin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using morva::dsp::SlidingMin;

TEST (SlidingMin, EmptyReadsUnity)
{
    SlidingMin q;
    q.prepare (10);
    EXPECT_EQ (q.minimum(), 1.0);
}

TEST (SlidingMin, MatchesABruteForceMinimumOverChangingWindows)
{
    // Random values and a window that wanders between 1 and the prepared length, as the
    // program-gain window does with the material's brightness.
    constexpr int maxWindow = 200;
    SlidingMin q;
    q.prepare (maxWindow + 2);

    std::mt19937 rng (3);
    std::uniform_real_distribution<double> value (0.0, 1.0);
    std::uniform_int_distribution<int> drift (-3, 3);
    std::vector<double> history;
    int window = 50;
    // Once the window start has passed an entry it is gone, even if the window grows again.
    long effectiveStart = 0;
    for (int n = 0; n < 20000; ++n)
    {
        // Falling runs now and then, so the queue fills to its longest.
        const double v = (n / 500) % 4 == 3 ? 1.0 - (n % 500) * 0.001 : value (rng);
        window = std::clamp (window + drift (rng), 1, maxWindow);
        history.push_back (v);
        const double returned = q.push (n, v, n - window - 1);

        effectiveStart = std::max (effectiveStart, (long) (n - window - 1));
        const long from = std::max (0L, effectiveStart);
        const double expected = *std::min_element (history.begin() + from, history.end());
        ASSERT_EQ (q.minimum(), expected) << "sample " << n << ", window " << window;
        ASSERT_EQ (returned, expected) << "sample " << n << ", window " << window;
        ASSERT_LE (q.size(), q.capacity());
    }
}
