#include "CompressorLanes.h"

#include <cstring>

namespace morva::dsp
{

namespace
{
    template <typename E, typename Work>
    LANES_INLINE void runLanes (Work& w, CompressorLanes::Units units, StereoLanes* x, int n, CompressorLanes::Ramps ramps,
                                CompressorReadouts<StereoLanes>* readouts) noexcept
    {
        constexpr int chunk = BandGainLanes<E>::maxLength;
        static_assert (chunk <= BandSplitLanes<E>::maxLength);
        w.split.load (units.a, units.b, units.c);
        w.gains.load (units.computers);

        for (int start = 0; start < n; start += chunk)
        {
            const int m = n - start < chunk ? n - start : chunk;
            w.split.processInto (x + start, w.bands.data(), m);

            w.gains.process (w.bands.data(), w.gains8.data(), m);

            for (int i = 0; i < m; ++i)
            {
                const auto pair = [] (const auto& sample, int k)
                {
                    StereoLanes v;
                    std::memcpy (&v, reinterpret_cast<const double*> (sample.data()) + 2 * k, sizeof (v));
                    return v;
                };
                const auto& b = w.bands[(std::size_t) i];
                const auto& g = w.gains8[(std::size_t) i];
                const int s = start + i;
                x[s] = mixBands<StereoLanes> ({ pair (b, 0), pair (b, 1), pair (b, 2) }, { pair (g, 0), pair (g, 1), pair (g, 2) },
                                              ramps.depth[s], ramps.gainLow[s], ramps.gainMid[s], ramps.gainHigh[s],
                                              units.makeUp, readouts[s]);
            }
        }

        w.split.store (units.a, units.b, units.c);
        w.gains.store (units.computers);
    }
}

void CompressorLanes::process (Units units, StereoLanes* x, int n, Ramps ramps, CompressorReadouts<StereoLanes>* readouts) noexcept
{
    run (units, x, n, ramps, readouts);
}

BASELINE_VERSION void CompressorLanes::run (Units units, StereoLanes* x, int n, Ramps ramps,
                                            CompressorReadouts<StereoLanes>* readouts) noexcept
{
    runLanes<StereoLanes> (narrow, units, x, n, ramps, readouts);
}

#if MORVA_HAS_AVX2_VERSION
AVX2_VERSION void CompressorLanes::run (Units units, StereoLanes* x, int n, Ramps ramps,
                                        CompressorReadouts<StereoLanes>* readouts) noexcept
{
    runLanes<FourLanes> (wide, units, x, n, ramps, readouts);
}
#endif

} // namespace morva::dsp
