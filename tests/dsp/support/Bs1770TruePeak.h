#pragma once

// The true-peak meter of ITU-R BS.1770-4 Annex 2, written out as the standard describes it:
// insert three zeros after every sample (four times the rate), run the 48-tap low-pass, take the
// largest magnitude. Kept apart from the code under test; checked against libebur128.

#include <algorithm>
#include <cmath>
#include <vector>

namespace morva::test
{

/** The 48 taps of the Annex 2 interpolation filter, h[0] to h[47] (symmetric). */
inline const double bs1770Taps[48] = {
     0.0017089843750, -0.0291748046875, -0.0189208984375, -0.0083007812500,
     0.0109863281250,  0.0292968750000,  0.0330810546875,  0.0148925781250,
    -0.0196533203125, -0.0517578125000, -0.0582275390625, -0.0266113281250,
     0.0332031250000,  0.0891113281250,  0.1015625000000,  0.0476074218750,
    -0.0594482421875, -0.1665039062500, -0.2003173828125, -0.1022949218750,
     0.1373291015625,  0.4650878906250,  0.7797851562500,  0.9721679687500,
     0.9721679687500,  0.7797851562500,  0.4650878906250,  0.1373291015625,
    -0.1022949218750, -0.2003173828125, -0.1665039062500, -0.0594482421875,
     0.0476074218750,  0.1015625000000,  0.0891113281250,  0.0332031250000,
    -0.0266113281250, -0.0582275390625, -0.0517578125000, -0.0196533203125,
     0.0148925781250,  0.0330810546875,  0.0292968750000,  0.0109863281250,
    -0.0083007812500, -0.0189208984375, -0.0291748046875,  0.0017089843750,
};

/** Largest magnitude of the four-times oversampled signal (linear). */
inline double bs1770TruePeak (const std::vector<double>& x)
{
    constexpr int factor = 4, taps = 48;
    const long upsampledLength = (long) x.size() * factor + taps;
    double peak = 0.0;
    for (long m = 0; m < upsampledLength; ++m)
    {
        // Only every fourth tap meets a sample of the zero-stuffed signal.
        double y = 0.0;
        for (int t = (int) (m % factor); t < taps; t += factor)
        {
            const long k = (m - t) / factor;
            if (k >= 0 && k < (long) x.size())
                y += bs1770Taps[t] * x[(size_t) k];
        }
        peak = std::max (peak, std::fabs (y));
    }
    return peak;
}

inline double bs1770TruePeak (const std::vector<double>& left, const std::vector<double>& right)
{
    return std::max (bs1770TruePeak (left), bs1770TruePeak (right));
}

} // namespace morva::test
