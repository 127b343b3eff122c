#pragma once

#include "PairFir.h"
#include "WideLoop.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace morva::dsp
{

/** Estimates the inter-sample peaks of a stereo signal with the four-phase, 48-tap interpolator
    of ITU-R BS.1770-4 Annex 2, each channel on its own. For each input pair it returns, per
    channel, the largest magnitude among the sample itself and the four points interpolated from
    the newest twelve samples (those lag the input by about six samples). The two channels run
    side by side in vector lanes, and with AVX2 two samples at a time. */
class TruePeakDetector
{
public:
    static constexpr int taps = 12;
    static constexpr int phases = 4;

    struct Peaks
    {
        double left, right;
    };

    void reset() noexcept { history.reset(); }

    Peaks process (double left, double right) noexcept
    {
        Peaks p {};
        processBlock (&left, &right, 1, &p.left, &p.right);
        return p;
    }

    /** process() on each of n pairs, the peaks written to peakLeft and peakRight. */
    void processBlock (const double* left, const double* right, int n, double* peakLeft, double* peakRight) noexcept;

    /** Takes n pairs into the history without reading them, for stretches whose peaks are known
        to stay low (see readingBound). */
    void skipBlock (const double* left, const double* right, int n) noexcept;

    /** No peak can exceed the largest magnitude of the last taps inputs by more than this. */
    static constexpr double readingBound() noexcept
    {
        double bound = 1.0;
        for (int k = 0; k < phases; ++k)
        {
            double sum = 0.0;
            for (int i = 0; i < taps; ++i)
                sum += coefficients[(size_t) i][(size_t) k] < 0.0 ? -coefficients[(size_t) i][(size_t) k] : coefficients[(size_t) i][(size_t) k];
            bound = sum > bound ? sum : bound;
        }
        return bound * (1.0 + 1.0e-9);
    }

    /** Tap i of phase k, applied to the sample i steps before the newest. */
    static double coefficient (int phase, int tap) noexcept { return coefficients[(size_t) tap][(size_t) phase]; }

private:
    // Stored tap by tap, the four phases side by side.
    static constexpr std::array<std::array<double, phases>, taps> coefficients {{
        {{  0.0017089843750, -0.0291748046875, -0.0189208984375, -0.0083007812500 }},
        {{  0.0109863281250,  0.0292968750000,  0.0330810546875,  0.0148925781250 }},
        {{ -0.0196533203125, -0.0517578125000, -0.0582275390625, -0.0266113281250 }},
        {{  0.0332031250000,  0.0891113281250,  0.1015625000000,  0.0476074218750 }},
        {{ -0.0594482421875, -0.1665039062500, -0.2003173828125, -0.1022949218750 }},
        {{  0.1373291015625,  0.4650878906250,  0.7797851562500,  0.9721679687500 }},
        {{  0.9721679687500,  0.7797851562500,  0.4650878906250,  0.1373291015625 }},
        {{ -0.1022949218750, -0.2003173828125, -0.1665039062500, -0.0594482421875 }},
        {{  0.0476074218750,  0.1015625000000,  0.0891113281250,  0.0332031250000 }},
        {{ -0.0266113281250, -0.0582275390625, -0.0517578125000, -0.0196533203125 }},
        {{  0.0148925781250,  0.0330810546875,  0.0292968750000,  0.0109863281250 }},
        {{ -0.0083007812500, -0.0189208984375, -0.0291748046875,  0.0017089843750 }},
    }};

    // The same, phase by phase, spread across vector lanes.
    using PhaseTable = std::array<SpreadTaps<taps>, phases>;
    static constexpr PhaseTable byPhase = []
    {
        PhaseTable t {};
        for (int k = 0; k < phases; ++k)
        {
            std::array<double, taps> phase {};
            for (int i = 0; i < taps; ++i)
                phase[(size_t) i] = coefficients[(size_t) i][(size_t) k];
            t[(size_t) k] = spreadTaps (phase);
        }
        return t;
    }();

    static constexpr int stretch = 64;
    PairHistory<taps - 1> history;

    BASELINE_VERSION void read (const double* first, int n, double* peakLeft, double* peakRight) noexcept;
#if MORVA_HAS_AVX2_VERSION
    AVX2_VERSION void read (const double* first, int n, double* peakLeft, double* peakRight) noexcept;
#endif
};

} // namespace morva::dsp
