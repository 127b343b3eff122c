#include "BenchSignals.h"

#include "ScopedFlushDenormals.h"
#include "StereoField.h"

using namespace morva;

namespace
{

// One block as the processor runs it: begin, every output pair, end with the 91 dB readouts.
void BM_StereoField_Block (benchmark::State& state)
{
    dsp::ScopedFlushDenormals ftz;
    dsp::StereoField field;
    field.prepare (bench::sampleRate);
    const bench::NoiseBlock in (bench::blockSize);

    for (auto _ : state)
    {
        field.beginBlock();
        for (int i = 0; i < bench::blockSize; ++i)
            field.process (in.left[(size_t) i], in.right[(size_t) i]);
        field.endBlock (bench::blockSize);

        double sum = 0.0;
        for (int j = 0; j < dsp::StereoField::numPositions; ++j)
            sum += field.getSlowDb (j) + field.getFastDb (j);
        benchmark::DoNotOptimize (sum);
    }
    bench::reportPerSample (state, bench::blockSize);
}
BENCHMARK (BM_StereoField_Block);

} // namespace
