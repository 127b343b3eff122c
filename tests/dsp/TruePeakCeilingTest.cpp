// The whole rack, its limiter driven into the ceiling, measured by two meters written apart from
// it: the peak of the output's ideal reconstruction (sixteen points a sample) and libebur128's
// BS.1770 true-peak meter.

#include "Rack.h"

#include "support/Libebur128TruePeak.h"
#include "support/LimiterMaterial.h"
#include "support/Measures.h"
#include "support/ReconstructionPeak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

using namespace morva::dsp;
using namespace morva::test;

namespace
{
struct CeilingCase
{
    LimiterMaterial material;
    double sampleRate;
    double ceilingDb; // lim_ceil
    double driveDb;   // lim_gain
    double inputDb;   // true peak of the material at the input
    int blockSize;
};

std::string number (double v)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%g", v);
    return text;
}

/** "pink noise, 44100 Hz, ceiling -0.1 dB, drive 0 dB, blocks of 1" */
std::string caseName (const CeilingCase& c)
{
    return materialName (c.material) + ", " + number (c.sampleRate) + " Hz, ceiling " + number (c.ceilingDb) + " dB, drive "
           + number (c.driveDb) + " dB, blocks of " + std::to_string (c.blockSize);
}

void PrintTo (const CeilingCase& c, std::ostream* os) { *os << caseName (c); }

/** The material through a rack with only the limiter on, rendered offline in blocks. */
StereoSignal renderThroughRack (const StereoSignal& in, const CeilingCase& c)
{
    morva::PublishedValues published;
    auto rack = std::make_unique<Rack> (published);
    RackParameters p;
    p.trim_on = p.eq_on = p.comp_on = p.st_on = 0.0f;
    p.lim_on = 1.0f;
    p.lim_gain = (float) c.driveDb;
    p.lim_ceil = (float) c.ceilingDb;
    rack->prepare (c.sampleRate, p);

    TransportState transport;
    transport.realtime = false;

    const int latency = rack->getLatency();
    const int n = (int) in.left.size() + latency;
    std::vector<float> left ((size_t) n, 0.0f), right ((size_t) n, 0.0f);
    for (size_t i = 0; i < in.left.size(); ++i)
    {
        left[i] = (float) in.left[i];
        right[i] = (float) in.right[i];
    }

    for (int start = 0; start < n; start += c.blockSize)
    {
        const int m = std::min (c.blockSize, n - start);
        float* channels[] = { left.data() + start, right.data() + start };
        rack->processBlock (channels, 2, 2, 2, m, p, transport, 1000u, latency);
    }
    return { { left.begin(), left.end() }, { right.begin(), right.end() } };
}

class TruePeakCeiling : public testing::TestWithParam<CeilingCase>
{
};
} // namespace

TEST_P (TruePeakCeiling, HoldsOnTheReconstructionAndOnTheMeter)
{
    const auto& c = GetParam();
    const double seconds = c.sampleRate > 100000.0 ? 0.6 : 1.2;
    auto in = makeLimiterMaterial (c.material, (int) (seconds * c.sampleRate), c.sampleRate);
    scale (in, fromDb (c.inputDb) / reconstructionPeak (in.left, in.right));

    // The drive is real: lim_gain G drives the limiter 1.1275 G dB into its ceiling, so the
    // material's true peak stands at least 6 dB over it.
    ASSERT_GE (c.inputDb + 1.1275 * c.driveDb, 6.0);

    const auto out = renderThroughRack (in, c);
    const double reconstructedDb = toDb (reconstructionPeak (out.left, out.right)) - c.ceilingDb;
    const double meterDb = toDb (libebur128TruePeak (out.left, out.right, c.sampleRate)) - c.ceilingDb;
    RecordProperty ("reconstruction_over_ceiling_dB", std::to_string (reconstructedDb));
    RecordProperty ("libebur128_over_ceiling_dB", std::to_string (meterDb));

    EXPECT_LE (reconstructedDb, 0.1);
    EXPECT_LE (meterDb, 0.0);
    // Limited, not crushed: the loudest moments come up to the ceiling.
    EXPECT_GT (reconstructedDb, -1.0);
}

// Every material at every rate; ceilings, drives and block sizes spread over the rows.
INSTANTIATE_TEST_SUITE_P (MaterialsRatesCeilingsDrives, TruePeakCeiling, testing::Values (
    CeilingCase { LimiterMaterial::pinkNoise,       44100.0,  -0.1,  0.0,   6.0,    1 },
    CeilingCase { LimiterMaterial::pinkNoise,       48000.0,  -1.0, 12.0,  -1.0,  512 },
    CeilingCase { LimiterMaterial::pinkNoise,       96000.0, -12.0, 30.0,  -6.0, 8192 },
    CeilingCase { LimiterMaterial::pinkNoise,      192000.0,  -3.0,  6.0,   0.0,  441 },
    CeilingCase { LimiterMaterial::drumHits,        44100.0,  -1.0, 30.0,  -6.0,   64 },
    CeilingCase { LimiterMaterial::drumHits,        48000.0,  -0.1,  6.0,   0.0,    1 },
    CeilingCase { LimiterMaterial::drumHits,        96000.0,  -3.0, 12.0,  -1.0,  441 },
    CeilingCase { LimiterMaterial::drumHits,       192000.0, -12.0,  0.0,   6.0, 8192 },
    CeilingCase { LimiterMaterial::clippedPink,     44100.0, -12.0, 12.0,  -1.0, 8192 },
    CeilingCase { LimiterMaterial::clippedPink,     48000.0,  -3.0, 30.0,  -6.0,   64 },
    CeilingCase { LimiterMaterial::clippedPink,     96000.0,  -0.1,  0.0,   6.0,  512 },
    CeilingCase { LimiterMaterial::clippedPink,    192000.0,  -1.0,  6.0,   0.0,  100 },
    CeilingCase { LimiterMaterial::quarterRateSine, 44100.0,  -3.0,  6.0,   0.0,  512 },
    CeilingCase { LimiterMaterial::quarterRateSine, 48000.0, -12.0,  0.0,   6.0,  441 },
    CeilingCase { LimiterMaterial::quarterRateSine, 96000.0,  -1.0, 30.0,  -6.0,    1 },
    CeilingCase { LimiterMaterial::quarterRateSine,192000.0,  -0.1, 12.0,  -1.0, 4096 },
    CeilingCase { LimiterMaterial::highBursts,      44100.0,  -0.1, 12.0,  -1.0, 4096 },
    CeilingCase { LimiterMaterial::highBursts,      48000.0,  -1.0,  6.0,   0.0, 8192 },
    CeilingCase { LimiterMaterial::highBursts,      96000.0, -12.0,  0.0,   6.0,   64 },
    CeilingCase { LimiterMaterial::highBursts,     192000.0,  -3.0, 30.0,  -6.0,  512 },
    CeilingCase { LimiterMaterial::sweep,           44100.0, -12.0, 30.0,  -6.0,  100 },
    CeilingCase { LimiterMaterial::sweep,           48000.0,  -3.0,  0.0,   6.0, 4096 },
    CeilingCase { LimiterMaterial::sweep,           96000.0,  -0.1,  6.0,   0.0, 8192 },
    CeilingCase { LimiterMaterial::sweep,          192000.0,  -1.0, 12.0,  -1.0,    1 }),
    [] (const testing::TestParamInfo<CeilingCase>& test)
    {
        std::string name;
        for (char ch : caseName (test.param))
            if (std::isalnum ((unsigned char) ch))
                name += ch;
            else if (ch == '-')
                name += "minus";
            else if (ch == '.')
                name += 'p';
            else if (! name.empty() && name.back() != '_')
                name += '_';
        return name;
    });
