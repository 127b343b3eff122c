// The limiter against its slow reference (the algorithm as it stood before its program gain's
// chain was taken apart): on every material, rate, drive, block size and switching the output
// must be the reference's in float and within the last bits in double, and so must its readouts.

#include "DspMath.h"
#include "TruePeakLimiter.h"

#include "support/LimiterMaterial.h"
#include "support/ReferenceTruePeakLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using morva::dsp::TruePeakLimiter;
using morva::test::ReferenceTruePeakLimiter;
using namespace morva::test;

namespace
{

/** Whether a and b differ by at most a few units in the last place of the larger. */
bool withinLastBits (double a, double b)
{
    if (morva::dsp::exactlyEqual (a, b))
        return true;
    const double scale = std::max (std::fabs (a), std::fabs (b));
    return std::fabs (a - b) <= 8.0 * std::nextafter (scale, INFINITY) - 8.0 * scale;
}

bool close (double a, double b) { return std::fabs (a - b) <= 1.0e-12 * std::max (1.0, std::max (std::fabs (a), std::fabs (b))); }

struct Case
{
    std::string name;
    double sampleRate;
    LimiterMaterial material;
    double overCeilingDb;  // peak of the material against the ceiling
    std::vector<int> blocks; // block sizes, repeated
    bool plain = false;      // the safety limiter's settings
    bool quietMiddle = false; // a long quiet stretch in the middle, then loud again
    bool switching = false;  // limiting off for a while in the middle
    bool ceilingMoves = false;
};

struct Mismatch
{
    long sample = -1;
    double ours = 0.0, reference = 0.0;
};

/** Runs both limiters through the case and returns the first sample that differs beyond the
    bound (sample -1 when none), checking the readouts after every block. */
Mismatch runBoth (const Case& c, int seconds)
{
    const int n = (int) (seconds * c.sampleRate);
    auto signal = makeLimiterMaterial (c.material, n, c.sampleRate);
    const double ceiling = std::pow (10.0, -1.0 / 20.0);
    double peak = 1.0e-12;
    for (const auto* ch : { &signal.left, &signal.right })
        for (double v : *ch)
            peak = std::max (peak, std::fabs (v));
    const double scale = ceiling * std::pow (10.0, c.overCeilingDb / 20.0) / peak;
    for (auto* ch : { &signal.left, &signal.right })
        for (double& v : *ch)
            v *= scale;
    if (c.quietMiddle)
        for (int i = n / 4; i < 3 * n / 4; ++i)
        {
            signal.left[(size_t) i] *= 0.02;
            signal.right[(size_t) i] *= 0.02;
        }

    TruePeakLimiter ours;
    ReferenceTruePeakLimiter reference;
    ours.prepare (c.sampleRate);
    reference.prepare (c.sampleRate);
    if (c.plain)
    {
        ours.resetForMeasurement();
        reference.resetForMeasurement();
    }
    else
    {
        ours.applyModeDefaults();
        reference.applyModeDefaults();
    }

    std::vector<double> oursL = signal.left, oursR = signal.right, refL = signal.left, refR = signal.right;
    std::size_t which = 0;
    for (int start = 0; start < n;)
    {
        const int m = std::min (c.blocks[which++ % c.blocks.size()], n - start);
        const bool apply = ! (c.switching && start > n / 3 && start < n / 2);
        const double blockCeiling = c.ceilingMoves ? ceiling * (start % 3 == 0 ? 1.0 : 0.7) : ceiling;
        ours.processBlock (oursL.data() + start, oursR.data() + start, m, blockCeiling, apply);
        reference.processBlock (refL.data() + start, refR.data() + start, m, blockCeiling, apply);

        for (int i = start; i < start + m; ++i)
        {
            const auto j = (size_t) i;
            for (const auto& [a, b] : { std::pair { oursL[j], refL[j] }, std::pair { oursR[j], refR[j] } })
                if (morva::dsp::notExactlyEqual ((float) a, (float) b) || ! withinLastBits (a, b))
                    return { i, a, b };
        }
        const auto& x = ours.getReadouts();
        const auto& y = reference.getReadouts();
        if (! (close (x.lastGain, y.lastGain) && close (x.lowestGain, y.lowestGain) && close (x.meterGain, y.meterGain)
               && close (x.lowestMeterGain, y.lowestMeterGain) && close (x.clipExcess, y.clipExcess)
               && close (x.gainMovementDb, y.gainMovementDb) && close (ours.getProgramGain(), reference.getProgramGain())))
            return { start + m - 1, x.lastGain, y.lastGain };
        start += m;
    }
    return {};
}

} // namespace

TEST (TruePeakLimiterReference, OutputIsTheReferencesInFloatAndWithinTheLastBitsInDouble)
{
    using M = LimiterMaterial;
    const std::vector<Case> cases = {
        { "pink noise 12 dB over, blocks of 512", 48000.0, M::pinkNoise, 12.0, { 512 } },
        { "pink noise 20 dB over, odd blocks", 48000.0, M::pinkNoise, 20.0, { 1, 37, 512, 64, 4096, 3 } },
        { "drum hits 12 dB over", 48000.0, M::drumHits, 12.0, { 512 } },
        { "drum hits 3 dB over at 44.1 kHz", 44100.0, M::drumHits, 3.0, { 441, 100 } },
        { "clipped pink 12 dB over at 96 kHz", 96000.0, M::clippedPink, 12.0, { 1024 } },
        { "fs/4 sine 6 dB over", 48000.0, M::quarterRateSine, 6.0, { 512 } },
        { "bursts near 0.45 fs 12 dB over at 192 kHz", 192000.0, M::highBursts, 12.0, { 2048, 7 } },
        { "sweep 9 dB over at 22.05 kHz", 22050.0, M::sweep, 9.0, { 256 } },
        { "pink noise 6 dB under", 48000.0, M::pinkNoise, -6.0, { 512 } },
        { "pink noise 12 dB over, quiet middle", 48000.0, M::pinkNoise, 12.0, { 512 }, false, true },
        { "drum hits 12 dB over, limiting off in the middle", 48000.0, M::drumHits, 12.0, { 480 }, false, false, true },
        { "pink noise 12 dB over, ceiling moving", 48000.0, M::pinkNoise, 12.0, { 333 }, false, false, false, true },
        { "safety settings, pink noise 15 dB over", 48000.0, M::pinkNoise, 15.0, { 512 }, true },
        { "safety settings, drum hits 12 dB over, quiet middle", 44100.0, M::drumHits, 12.0, { 64, 1000 }, true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto m = runBoth (c, c.quietMiddle ? 16 : 4);
        EXPECT_EQ (m.sample, -1) << "ours " << m.ours << ", reference " << m.reference;
    }
}
