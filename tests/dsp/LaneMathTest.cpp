#include "DspMath.h"
#include "LaneMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace morva::dsp;

// The limiter shapes its gains with these on every sample, the stereo stage its modulation and
// side gains; they must agree with the scalar library to the last bit or one unit beside it,
// subnormals and the ends of the range included, in both the baseline and the AVX2 version.

namespace
{
enum class Function
{
    log,
    exp,
    sin
};

double reference (Function f, double x)
{
    return f == Function::log ? std::log (x) : (f == Function::exp ? std::exp (x) : std::sin (x));
}

template <typename E>
LANES_INLINE void applyWith (Function f, const double* x, double* y, int n)
{
    constexpr int width = LaneTraits<E>::count;
    for (int i = 0; i + width <= n; i += width)
    {
        E v;
        std::memcpy (&v, x + i, sizeof (E));
        v = f == Function::log ? LaneMath<E>::log (v) : (f == Function::exp ? LaneMath<E>::exp (v) : LaneMath<E>::sin (v));
        std::memcpy (y + i, &v, sizeof (E));
    }
}

void applyBaseline (Function f, const double* x, double* y, int n) { applyWith<StereoLanes> (f, x, y, n); }
void applyScalar (Function f, const double* x, double* y, int n) { applyWith<double> (f, x, y, n); }
__attribute__ ((target ("arch=x86-64-v3"))) void applyAvx2 (Function f, const double* x, double* y, int n)
{
    applyWith<FourLanes> (f, x, y, n);
}

double ulpsApart (double a, double b)
{
    if (exactlyEqual (a, b))
        return 0.0;
    if (! std::isfinite (a) || ! std::isfinite (b))
        return INFINITY;
    return std::fabs (a - b) / (std::nextafter (std::fabs (b), INFINITY) - std::fabs (b));
}

struct Case
{
    Function function;
    std::vector<double> inputs;
};

std::vector<Case> cases()
{
    std::mt19937_64 rng (7);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    Case logs { Function::log, {} }, exps { Function::exp, {} }, sines { Function::sin, {} };
    for (int i = 0; i < 100000; ++i)
    {
        logs.inputs.push_back (std::pow (10.0, -12.0 * unit (rng))); // gains down to -240 dB
        logs.inputs.push_back (1.0 - 1.0e-3 * unit (rng));           // just under unity
        logs.inputs.push_back (std::ldexp (0.5 + 0.5 * unit (rng), -1022 - (i % 52))); // subnormals
        exps.inputs.push_back (-40.0 * unit (rng));
        exps.inputs.push_back (-0.5 * unit (rng));
        exps.inputs.push_back (-708.0 - 38.0 * unit (rng)); // results down into the subnormals
        sines.inputs.push_back (6.3 * unit (rng));            // a modulation's phase, over a turn
        sines.inputs.push_back (200.0 * unit (rng) - 100.0);
    }
    for (double x : { 1.0, 0.5, 2.0, std::sqrt (0.5), std::sqrt (2.0), 1.0 - 0x1p-53, 0x1p-1022, 1.0e300 })
        logs.inputs.push_back (x);
    for (double x : { 0.0, -1.0e-300, 1.0, 0.34657, -0.34657, 700.0, -745.2, -800.0, 710.0 })
        exps.inputs.push_back (x);
    // Quarter turns (where the reduction folds and the result may be tiny), and tiny arguments.
    for (double x : { 0.0, -0.0, 1.0e-300, 1.0e-9, -1.0e-9, M_PI / 4.0, M_PI / 2.0, M_PI, 1.5 * M_PI, 2.0 * M_PI, 6.283185307, -M_PI })
        sines.inputs.push_back (x);
    for (auto* c : { &logs, &exps, &sines })
        while (c->inputs.size() % 4 != 0)
            c->inputs.push_back (1.0);
    return { logs, exps, sines };
}
} // namespace

TEST (LaneMath, AgreesWithTheLibraryWithinOneUnitInTheLastPlace)
{
    for (const auto& c : cases())
    {
        const int n = (int) c.inputs.size();
        std::vector<double> baseline ((size_t) n), wide ((size_t) n), scalar ((size_t) n);
        applyBaseline (c.function, c.inputs.data(), baseline.data(), n);
        applyScalar (c.function, c.inputs.data(), scalar.data(), n);
        const bool avx2 = __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
        if (avx2)
            applyAvx2 (c.function, c.inputs.data(), wide.data(), n);

        double worstBaseline = 0.0, worstWide = 0.0;
        for (int i = 0; i < n; ++i)
        {
            const double x = c.inputs[(size_t) i];
            const double expected = reference (c.function, x);
            worstBaseline = std::fmax (worstBaseline, ulpsApart (baseline[(size_t) i], expected));
            // One lane alone computes what it computes in a vector.
            EXPECT_EQ (scalar[(size_t) i], baseline[(size_t) i]) << x;
            if (avx2)
                worstWide = std::fmax (worstWide, ulpsApart (wide[(size_t) i], expected));
        }
        const char* name = c.function == Function::log ? "log" : (c.function == Function::exp ? "exp" : "sin");
        EXPECT_LE (worstBaseline, 1.0) << name;
        EXPECT_LE (worstWide, 1.0) << name;
    }
}

TEST (LaneMath, ExactWhereTheLibraryIsExact)
{
    const double ones[4] = { 1.0, 1.0, 1.0, 1.0 }, zeros[4] = { 0.0, 0.0, 0.0, 0.0 };
    double y[4];
    applyBaseline (Function::log, ones, y, 4);
    EXPECT_EQ (y[0], 0.0);
    applyBaseline (Function::exp, zeros, y, 4);
    EXPECT_EQ (y[0], 1.0);
    if (__builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma"))
    {
        applyAvx2 (Function::log, ones, y, 4);
        EXPECT_EQ (y[3], 0.0);
        applyAvx2 (Function::exp, zeros, y, 4);
        EXPECT_EQ (y[3], 1.0);
    }
}
