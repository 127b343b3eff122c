/*
 * Spectrum helpers for tests: an in-place complex radix-2 FFT, and the linear magnitudes of a real
 * signal's bins up to half the length.
 */
#pragma once

#include <cmath>
#include <complex>
#include <cstddef>
#include <utility>
#include <vector>

namespace morva::test
{

/** In-place iterative radix-2 FFT; the size must be a power of two. */
inline void fft (std::vector<std::complex<double>>& a)
{
    const std::size_t n = a.size();
    // Bit-reversal reordering: j holds i with its bits reversed, advanced by adding one from the
    // top bit down; swapping only when i < j moves each pair once (n = 8: i = 1 pairs with j = 4).
    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (a[i], a[j]);
    }

    // Butterflies of length 2, 4, and so on up to n; the negative angle gives the forward
    // transform, and w steps through the twiddles.
    for (std::size_t len = 2; len <= n; len <<= 1)
    {
        const double angle = -6.283185307179586476925 / (double) len;
        const std::complex<double> step (std::cos (angle), std::sin (angle));
        for (std::size_t i = 0; i < n; i += len)
        {
            std::complex<double> w (1.0, 0.0);
            for (std::size_t k = 0; k < len / 2; ++k)
            {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

/** Magnitude (linear) of each bin 0..n/2 of a real signal's spectrum, n = x.size(). */
inline std::vector<double> magnitudeSpectrum (const std::vector<double>& x)
{
    std::vector<std::complex<double>> a (x.begin(), x.end());
    fft (a);
    // A real input's spectrum is conjugate-symmetric, so bins 0..n/2 hold all of it (n = 8 gives 5
    // bins).
    std::vector<double> m (a.size() / 2 + 1);
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = std::abs (a[i]);
    return m;
}

} // namespace morva::test
