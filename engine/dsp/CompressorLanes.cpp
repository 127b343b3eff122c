#include "CompressorLanes.h"

namespace morva::dsp
{

namespace
{
    template <typename E, typename Work>
    LANES_INLINE void runLanes (Work& w, CompressorLanes::Units units, StereoLanes* x, int n, CompressorLanes::Ramps ramps,
                                CompressorReadouts<StereoLanes>* readouts) noexcept
    {
        constexpr int chunk = BandGainLanes<E>::maxLength;
        w.split.load (units.a, units.b, units.c);
        w.gains.load (units.computers);

        for (int start = 0; start < n; start += chunk)
        {
            const int m = n - start < chunk ? n - start : chunk;
            for (int i = 0; i < m; ++i)
            {
                const auto b = w.split.process (x[start + i]);
                double* lanes = reinterpret_cast<double*> (w.bands[(std::size_t) i].data());
                const StereoLanes parts[4] = { b.low, b.mid, b.high, b.high };
                for (int p = 0; p < 4; ++p)
                {
                    lanes[2 * p] = parts[p][0];
                    lanes[2 * p + 1] = parts[p][1];
                }
            }

            w.gains.process (w.bands.data(), w.gains8.data(), m);

            for (int i = 0; i < m; ++i)
            {
                const double* b = reinterpret_cast<const double*> (w.bands[(std::size_t) i].data());
                const double* g = reinterpret_cast<const double*> (w.gains8[(std::size_t) i].data());
                const int s = start + i;
                x[s] = mixBands<StereoLanes> ({ StereoLanes { b[0], b[1] }, StereoLanes { b[2], b[3] }, StereoLanes { b[4], b[5] } },
                                              { StereoLanes { g[0], g[1] }, StereoLanes { g[2], g[3] }, StereoLanes { g[4], g[5] } },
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
