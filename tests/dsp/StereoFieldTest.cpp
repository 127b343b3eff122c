#include "StereoField.h"
#include "StereoStage.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using morva::dsp::StereoField;
using namespace morva::test;

namespace
{

constexpr double fs = 48000.0;
constexpr int blockSize = 480;
constexpr double emptyDb = -120.0; // 10 log10 (1e-12): a position that received nothing

/** Runs whole blocks of a signal (sample index -> left, right) through the field. */
void feed (StereoField& field, double seconds, const std::function<std::pair<double, double> (int64_t)>& signal,
           int64_t start = 0)
{
    const auto blocks = (int64_t) (seconds * fs) / blockSize;
    for (int64_t b = 0; b < blocks; ++b)
    {
        field.beginBlock();
        for (int i = 0; i < blockSize; ++i)
        {
            const auto [l, r] = signal (start + b * blockSize + i);
            field.process (l, r);
        }
        field.endBlock (blockSize);
    }
}

int loudestPosition (const StereoField& field)
{
    int best = 0;
    for (int j = 1; j < StereoField::numPositions; ++j)
        if (field.getSlowEnergy (j) > field.getSlowEnergy (best))
            best = j;
    return best;
}

StereoField preparedField()
{
    StereoField field;
    field.prepare (fs);
    return field;
}

} // namespace

TEST (StereoField, MonoMaterialPilesUpAtTheCentreOnly)
{
    auto field = preparedField();
    WhiteNoise noise (1, 0.1);
    feed (field, 1.0, [&] (int64_t) { const double x = noise.next(); return std::pair { x, x }; });

    EXPECT_EQ (loudestPosition (field), StereoField::centrePosition);
    EXPECT_GT (field.getFastDb (StereoField::centrePosition), -30.0);
    for (int j = 0; j < StereoField::numPositions; ++j)
    {
        if (j != StereoField::centrePosition)
        {
            EXPECT_EQ (field.getSlowDb (j), emptyDb) << "position " << j;
        }
    }
}

// One source panned by angle theta (left = cos, right = sin) sits where a goniometer shows it:
// 22.5 + theta / 2 positions from the left end. So a channel on its own sits half way out, and
// out-of-phase material (theta -45 or 135 degrees) reaches the ends.
TEST (StereoField, APannedSourceSitsAtItsGoniometerAngle)
{
    for (double degrees : { -40.0, -20.0, 0.0, 15.0, 30.0, 45.0, 60.0, 75.0, 90.0, 110.0, 130.0 })
    {
        SCOPED_TRACE (degrees);
        const double theta = degrees * 3.14159265358979 / 180.0;
        auto field = preparedField();
        WhiteNoise noise (2, 0.1);
        feed (field, 0.5, [&] (int64_t) {
            const double x = noise.next();
            return std::pair { std::cos (theta) * x, std::sin (theta) * x };
        });

        const double expected = 22.5 + degrees / 2.0;
        EXPECT_NEAR (loudestPosition (field), expected, 1.0);

        // Fully correlated: nothing beyond one position either side.
        for (int j = 0; j < StereoField::numPositions; ++j)
        {
            if (std::abs (j - expected) > 2.0)
            {
                EXPECT_EQ (field.getSlowDb (j), emptyDb) << "position " << j;
            }
        }
    }
}

TEST (StereoField, OutOfPhaseMaterialPeaksAtBothEnds)
{
    auto field = preparedField();
    WhiteNoise noise (3, 0.1);
    feed (field, 0.5, [&] (int64_t) { const double x = noise.next(); return std::pair { x, -x }; });

    EXPECT_EQ (field.getSlowEnergy (0), field.getSlowEnergy (90));
    for (int j = 1; j <= StereoField::centrePosition; ++j)
    {
        EXPECT_LT (field.getSlowEnergy (j), field.getSlowEnergy (j - 1)) << "position " << j;
        EXPECT_LT (field.getSlowEnergy (90 - j), field.getSlowEnergy (91 - j)) << "position " << 90 - j;
    }
}

TEST (StereoField, DecorrelatedMaterialSpreadsEvenlyAroundTheCentre)
{
    auto field = preparedField();
    WhiteNoise left (4, 0.1), right (5, 0.1);
    feed (field, 1.0, [&] (int64_t) { return std::pair { left.next(), right.next() }; });

    // Equal mid and side without correlation: a flat span a quarter of the field either side.
    const double centreDb = field.getSlowDb (StereoField::centrePosition);
    for (int j = 26; j <= 64; ++j)
        EXPECT_NEAR (field.getSlowDb (j), centreDb, 1.5) << "position " << j;
    for (int j = 0; j < 18; ++j)
    {
        EXPECT_EQ (field.getSlowDb (j), emptyDb) << "position " << j;
        EXPECT_EQ (field.getSlowDb (90 - j), emptyDb) << "position " << 90 - j;
    }
}

TEST (StereoField, FastViewDecaysWithAn18msTimeConstantWhileSlowHolds)
{
    auto field = preparedField();
    WhiteNoise noise (6, 0.3);
    feed (field, 0.5, [&] (int64_t) { const double x = noise.next(); return std::pair { x, x }; });

    const int c = StereoField::centrePosition;
    const double slowBefore = field.getSlowDb (c);
    double fastBefore = field.getFastDb (c);
    const double stepDb = 10.0 * std::log10 (std::exp (1.0)) * (blockSize / fs) / 0.018;

    for (int block = 0; block < 5; ++block)
    {
        feed (field, blockSize / fs, [] (int64_t) { return std::pair { 0.0, 0.0 }; });
        EXPECT_NEAR (fastBefore - field.getFastDb (c), stepDb, 0.01) << "block " << block;
        fastBefore = field.getFastDb (c);
    }
    EXPECT_EQ (field.getSlowDb (c), slowBefore);
}

TEST (StereoField, ClearForgetsEverythingAndPrepareClearsToo)
{
    auto field = preparedField();
    WhiteNoise noise (7, 0.3);
    const auto source = [&] (int64_t) { return std::pair { noise.next(), noise.next() }; };

    feed (field, 0.3, source);
    field.clearStereoField();
    field.endBlock (blockSize);
    for (int j = 0; j < StereoField::numPositions; ++j)
    {
        EXPECT_EQ (field.getSlowDb (j), emptyDb);
        EXPECT_EQ (field.getFastDb (j), emptyDb);
    }

    feed (field, 0.3, source);
    field.prepare (44100.0);
    EXPECT_EQ (field.getHopLength(), 220);
    for (int j = 0; j < StereoField::numPositions; ++j)
        EXPECT_EQ (field.getSlowDb (j), emptyDb);
}

// Hops whose peak power is under 1e-6, or under a thousandth of the held peak (which falls by
// about 0.1 dB per 5 ms hop), add nothing.
TEST (StereoField, QuietHopsAreIgnored)
{
    const auto leftOnly = [] (double amplitude)
    {
        return [amplitude] (int64_t i) { return std::pair { sineAt (i, 440.0, fs, amplitude), 0.0 }; };
    };
    const auto leftEnergy = [] (const StereoField& f)
    {
        double e = 0.0;
        for (int j = 0; j < StereoField::centrePosition; ++j)
            e += f.getSlowEnergy (j);
        return e;
    };

    auto tooQuiet = preparedField();
    feed (tooQuiet, 1.0, leftOnly (0.0009));
    EXPECT_EQ (leftEnergy (tooQuiet), 0.0);

    auto heard = preparedField();
    feed (heard, 1.0, leftOnly (0.0011));
    EXPECT_GT (leftEnergy (heard), 0.0);

    // After loud mono material (peak L^2 + R^2 = 1.62) a left-only signal of peak power 8.1e-5 is
    // masked until the held peak has fallen 13 dB, to a thousand times that: at 0.9772 per 5 ms
    // hop, 130 hops or 0.65 s.
    auto masked = preparedField();
    feed (masked, 0.5, [] (int64_t i) { const double x = sineAt (i, 440.0, fs, 0.9); return std::pair { x, x }; });
    feed (masked, 0.6, leftOnly (0.009), (int64_t) (0.5 * fs));
    EXPECT_EQ (leftEnergy (masked), 0.0);
    feed (masked, 0.1, leftOnly (0.009), (int64_t) (1.1 * fs));
    EXPECT_GT (leftEnergy (masked), 0.0);
}

// As the rack runs them: the field reads the stage's output, so narrowing decorrelated material
// to mono pulls its spread together onto the centre (the field's own smoothing of the mid and
// side powers lets the last of the width fade over a few hundred milliseconds).
TEST (StereoField, ShowsTheStageNarrowingWideMaterialToTheCentre)
{
    morva::dsp::StereoStage stage;
    stage.prepare (fs);
    stage.setBlockControls (0, -1.0, 0.0);
    WhiteNoise left (8, 0.1), right (9, 0.1);

    auto field = preparedField();
    const auto narrowed = [&] (int64_t)
    {
        double l = left.next(), r = right.next();
        stage.process (l, r);
        return std::pair { l, r };
    };
    feed (field, 1.0, narrowed);
    field.clearStereoField();
    feed (field, 1.0, narrowed);

    const double centreDb = field.getSlowDb (StereoField::centrePosition);
    EXPECT_GT (centreDb, -30.0);
    for (int j = 0; j < StereoField::numPositions; ++j)
    {
        if (j != StereoField::centrePosition)
        {
            EXPECT_LT (field.getSlowDb (j), centreDb - 40.0) << "position " << j;
        }
    }
}
