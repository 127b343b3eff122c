#pragma once

// The peak of a signal's ideal reconstruction, as a converter with a flat passband to 0.45 fs
// makes it: sixteen points per sample interval from a 1024-tap Kaiser-windowed sinc (64 taps
// a phase, cut-off at half the rate, within 0.005 dB of the ideal to 0.45 fs, images from 0.55 fs
// up 90 dB down). Written apart from the code under test; the signal is silent outside its
// samples, as it is before and after playback.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace morva::test
{

class ReconstructionPeakMeter
{
public:
    static constexpr int factor = 16, tapsPerPhase = 64;

    ReconstructionPeakMeter()
    {
        constexpr int half = factor * tapsPerPhase / 2;
        constexpr double beta = 9.0;
        const auto i0 = [] (double x)
        {
            double sum = 1.0, term = 1.0;
            for (int k = 1; k < 500 && term > 1.0e-17 * sum; ++k)
            {
                term *= (x / (2.0 * k)) * (x / (2.0 * k));
                sum += term;
            }
            return sum;
        };
        for (int p = 1; p < factor; ++p)
        {
            double sum = 0.0;
            for (int t = 0; t < tapsPerPhase; ++t)
            {
                // Sample s + k weighs into the point s + p / factor; k runs from -31 to 32.
                const int k = t - (tapsPerPhase / 2 - 1);
                const double x = (double) p / factor - k;
                const double r = x * factor / half;
                const double w = i0 (beta * std::sqrt (std::max (0.0, 1.0 - r * r))) / i0 (beta);
                const double c = std::sin (pi * x) / (pi * x) * w;
                phases[(size_t) p][(size_t) t] = c;
                sum += c;
            }
            for (auto& c : phases[(size_t) p])
                c /= sum;
        }
    }

    /** Largest magnitude over each interval from sample i to sample i + 1 (i included). */
    std::vector<double> intervalPeaks (const std::vector<double>& x) const
    {
        const long n = (long) x.size();
        std::vector<double> peaks (x.size());
        for (long i = 0; i < n; ++i)
        {
            double peak = std::fabs (x[(size_t) i]);
            const long first = i - (tapsPerPhase / 2 - 1);
            for (int p = 1; p < factor; ++p)
            {
                double y = 0.0;
                for (int t = 0; t < tapsPerPhase; ++t)
                {
                    const long j = first + t;
                    if (j >= 0 && j < n)
                        y += phases[(size_t) p][(size_t) t] * x[(size_t) j];
                }
                peak = std::max (peak, std::fabs (y));
            }
            peaks[(size_t) i] = peak;
        }
        return peaks;
    }

    /** The largest magnitude of the reconstruction, the silence around the samples included (a
        signal that starts or stops abruptly rings into it). */
    double peak (const std::vector<double>& x) const
    {
        std::vector<double> padded ((size_t) tapsPerPhase, 0.0);
        padded.insert (padded.end(), x.begin(), x.end());
        padded.resize (padded.size() + tapsPerPhase, 0.0);
        const auto peaks = intervalPeaks (padded);
        return peaks.empty() ? 0.0 : *std::max_element (peaks.begin(), peaks.end());
    }

    double peak (const std::vector<double>& left, const std::vector<double>& right) const
    {
        return std::max (peak (left), peak (right));
    }

private:
    static constexpr double pi = 3.14159265358979323846;
    std::array<std::array<double, tapsPerPhase>, factor> phases {};
};

/** One meter for the whole test program: building its taps takes a moment. */
inline const ReconstructionPeakMeter& reconstructionPeakMeter()
{
    static const ReconstructionPeakMeter meter;
    return meter;
}

inline double reconstructionPeak (const std::vector<double>& left, const std::vector<double>& right)
{
    return reconstructionPeakMeter().peak (left, right);
}

} // namespace morva::test
