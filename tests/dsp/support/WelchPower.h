#pragma once

#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

#include "Fft.h"

namespace morva::test
{

/** Averaged power spectrum (Welch: Hann windows of fftSize, half overlapping), bin k at
    k * fs / fftSize. Only relative band powers are used, so the scale is arbitrary. */
class WelchPower
{
public:
    WelchPower (const std::vector<double>& signal, double sampleRate, std::size_t fftSize = 8192)
        : fs (sampleRate), size (fftSize), power (fftSize / 2 + 1, 0.0)
    {
        std::vector<double> window (size);
        for (std::size_t i = 0; i < size; ++i)
            window[i] = 0.5 - 0.5 * std::cos (2.0 * 3.14159265358979323846 * (double) i / (double) size);

        std::vector<std::complex<double>> frame (size);
        for (std::size_t start = 0; start + size <= signal.size(); start += size / 2)
        {
            for (std::size_t i = 0; i < size; ++i)
                frame[i] = signal[start + i] * window[i];

            fft (frame);

            for (std::size_t k = 0; k < power.size(); ++k)
                power[k] += std::norm (frame[k]);
        }
    }

    /** Power between lo and hi Hz, in dB (arbitrary reference). */
    double bandPowerDb (double lo, double hi) const
    {
        double sum = 1.0e-30;
        for (std::size_t k = 0; k < power.size(); ++k)
        {
            const double f = (double) k * fs / (double) size;
            if (f >= lo && f < hi)
                sum += power[k];
        }
        return 10.0 * std::log10 (sum);
    }

    /** Power of the third-octave band around centre, in dB. */
    double thirdOctaveDb (double centre) const
    {
        return bandPowerDb (centre * std::pow (2.0, -1.0 / 6.0), centre * std::pow (2.0, 1.0 / 6.0));
    }

    /** How far the third-octave band around centre stands above the mean (in dB) of the three
        third-octave bands on each side. */
    double prominenceDb (double centre) const
    {
        double sum = 0.0;
        for (int k : { -3, -2, -1, 1, 2, 3 })
            sum += thirdOctaveDb (centre * std::pow (2.0, k / 3.0));
        return thirdOctaveDb (centre) - sum / 6.0;
    }

private:
    double fs;
    std::size_t size;
    std::vector<double> power;
};

} // namespace morva::test
