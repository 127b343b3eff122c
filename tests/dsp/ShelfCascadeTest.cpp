/*
 * Checks the shelving cascade designers by passing a unit impulse through the designed sections in
 * series and reading the FFT magnitude of the result. Both the direct biquad form and the
 * state-variable (TPT) form are tested: unity at DC and the full gain at the top bin, agreement
 * between the forms within 1e-6 dB, and a steeper cut one octave above the corner at order 8.
 */
#include "ShelfCascade.h"

#include "support/Measures.h"
#include "support/Fft.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace morva::dsp;
using namespace morva::test;

namespace
{
    // 32768 samples gives fine bins, for example 48000 / 32768 ≈ 1.46 Hz at 48 kHz.
    constexpr std::size_t fftSize = 1u << 15;

    // Each sample goes through order / 2 sections in turn, so four sections cover order 8.
    std::vector<double> directResponse (int order, double f, double gainDb, double fs)
    {
        std::array<Biquad, 4> s;
        designShelfCascade (s.data(), order, f, gainDb, fs);
        auto x = makeImpulse (fftSize);
        for (auto& v : x)
            for (int i = 0; i < order / 2; ++i)
                v = s[(std::size_t) i].process (v);
        return magnitudeSpectrum (x);
    }

    std::vector<double> tptResponse (int order, double f, double gainDb, double fs)
    {
        std::array<TptCoefficients, 4> k;
        std::array<TptState, 4> st;
        designShelfCascadeTpt (k.data(), order, f, gainDb, fs);
        auto x = makeImpulse (fftSize);
        for (auto& v : x)
            for (int i = 0; i < order / 2; ++i)
                v = st[(std::size_t) i].process (k[(std::size_t) i], v);
        return magnitudeSpectrum (x);
    }
}

TEST (ShelfCascade, UnityAtDcAndTheFullGainAtNyquistInBothForms)
{
    struct Case { int order; double frequency, gainDb; };
    const Case cases[] = {
        { 4, 2000.0, -6.0 },
        { 4, 8000.0, 6.0 },
        { 8, 2000.0, -96.0 },
        { 8, 500.0, -24.0 },
        { 4, 30000.0, -12.0 }, // corner above 0.49 fs is held there
    };
    const double fs = 48000.0;

    for (const auto& c : cases)
    {
        // Both forms must meet the same limits.
        for (const auto& m : { directResponse (c.order, c.frequency, c.gainDb, fs),
                               tptResponse (c.order, c.frequency, c.gainDb, fs) })
        {
            EXPECT_NEAR (toDb (m.front()), 0.0, 1.0e-6) << c.order << " " << c.frequency << " " << c.gainDb;
            EXPECT_NEAR (toDb (m.back()), c.gainDb, 1.0e-6) << c.order << " " << c.frequency << " " << c.gainDb;
        }
    }
}

TEST (ShelfCascade, StateVariableFormHasTheSameResponseAsTheDirectForm)
{
    for (int order : { 4, 8 })
        for (double gain : { -3.0, -48.0, 9.0 })
        {
            const auto a = directResponse (order, 1500.0, gain, 44100.0);
            const auto b = tptResponse (order, 1500.0, gain, 44100.0);
            double worst = 0.0;
            for (std::size_t i = 0; i < a.size(); ++i)
                worst = std::fmax (worst, std::abs (toDb (a[i]) - toDb (b[i])));
            EXPECT_LT (worst, 1.0e-6) << order << " " << gain;
        }
}

TEST (ShelfCascade, SteeperOrderCutsHarderOneOctaveAboveTheCorner)
{
    // Same total cut: the eighth order gets there faster than the fourth.
    const double fs = 48000.0;
    const auto a = directResponse (4, 2000.0, -40.0, fs);
    const auto b = directResponse (8, 2000.0, -40.0, fs);
    // One octave above the 2 kHz corner: 4000 * 32768 / 48000 ≈ 2730.7, rounded to bin 2731.
    const auto bin = (std::size_t) std::lround (4000.0 * fftSize / fs);
    EXPECT_LT (toDb (b[bin]), toDb (a[bin]) - 3.0);
}
