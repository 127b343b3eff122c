#pragma once

#include <array>
#include <cmath>
#include <cstddef>

namespace morva::dsp
{

/** Estimates the inter-sample peaks of a stereo signal with the four-phase, 48-tap interpolator
    of ITU-R BS.1770-4 Annex 2, each channel on its own. For each input pair it returns, per
    channel, the largest magnitude among the sample itself and the four points interpolated from
    the newest twelve samples (those lag the input by about six samples). The two channels run
    side by side in vector lanes. */
class TruePeakDetector
{
public:
    static constexpr int taps = 12;
    static constexpr int phases = 4;

    struct Peaks
    {
        double left, right;
    };

    void reset() noexcept
    {
        history = {};
        fill = older;
    }

    Peaks process (double left, double right) noexcept
    {
        const Pair peak = push (Pair { left, right });
        return { peak[0], peak[1] };
    }

    /** process() on each of n pairs, the peaks written to peakLeft and peakRight. */
    void processBlock (const double* left, const double* right, int n, double* peakLeft, double* peakRight) noexcept
    {
        for (int i = 0; i < n; ++i)
        {
            const Pair peak = push (Pair { left[i], right[i] });
            peakLeft[i] = peak[0];
            peakRight[i] = peak[1];
        }
    }

    /** Takes n pairs into the history without reading them, for stretches whose peaks are known
        to stay low (see readingBound). */
    void skipBlock (const double* left, const double* right, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
            store (Pair { left[i], right[i] });
    }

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
    using Pair = double __attribute__ ((vector_size (16))); // left, right

    static Pair magnitude (Pair v) noexcept { return v < 0.0 ? -v : v; }

    /** The peak for the newest sample h[0], the sample k steps before it at h[k * step]. One
        chain per phase and third of the taps: the result sits on the limiter's critical path,
        so short chains matter more than the number of additions. */
    static Pair peakAt (const Pair* h, int step) noexcept
    {
        Pair a[phases] = {}, b[phases] = {}, c[phases] = {};
        constexpr int third = taps / 3;
        for (int i = 0; i < third; ++i)
            for (int k = 0; k < phases; ++k)
            {
                a[k] += pairs[(size_t) i][(size_t) k] * h[i * step];
                b[k] += pairs[(size_t) (i + third)][(size_t) k] * h[(i + third) * step];
                c[k] += pairs[(size_t) (i + 2 * third)][(size_t) k] * h[(i + 2 * third) * step];
            }

        Pair peak = magnitude (h[0]);
        for (int k = 0; k < phases; ++k)
        {
            const Pair m = magnitude (a[k] + (b[k] + c[k]));
            peak = peak > m ? peak : m;
        }
        return peak;
    }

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

    // The same, each spread across both lanes, so the products need no shuffles.
    using PairTable = std::array<std::array<Pair, phases>, taps>;
    static constexpr PairTable pairs = []
    {
        PairTable t {};
        for (int i = 0; i < taps; ++i)
            for (int k = 0; k < phases; ++k)
                t[(size_t) i][(size_t) k] = Pair { coefficients[(size_t) i][(size_t) k], coefficients[(size_t) i][(size_t) k] };
        return t;
    }();

    // The newest samples in a straight run, oldest first, so the taps read consecutive
    // entries; when the run reaches the end, the last taps - 1 move back to the start.
    static constexpr int older = taps - 1;
    static constexpr int historyLength = 256;
    alignas (16) std::array<Pair, historyLength> history {};
    int fill = older; // where the next sample goes

    const Pair* store (Pair x) noexcept
    {
        if (fill == historyLength)
        {
            for (int j = 0; j < older; ++j)
                history[(size_t) j] = history[(size_t) (historyLength - older + j)];
            fill = older;
        }
        history[(size_t) fill] = x;
        return history.data() + fill++;
    }

    Pair push (Pair x) noexcept { return peakAt (store (x), -1); }
};

} // namespace morva::dsp
