// The built plug-in with its limiter driven, as a user would drive it: every kind of material of
// the DSP tests, one row each, measured on the reconstruction and by libebur128.

#include "HostFixture.h"
#include "LoudnessReport.h"

#include "../dsp/support/LimiterMaterial.h"
#include "../dsp/support/Measures.h"
#include "../dsp/support/ReconstructionPeak.h"

#include <cmath>

using morva::test::HostTest;
using namespace morva::test;

TEST_F (HostTest, TheLimiterHoldsItsCeilingInTruePeakOnEveryMaterial)
{
    struct Case
    {
        LimiterMaterial material;
        const char* ceiling; // lim_ceil
        const char* drive;   // lim_gain
        double inputDb;      // true peak of the material
    };
    const Case cases[] = {
        { LimiterMaterial::pinkNoise, "-0.1", "12", -1.0 },
        { LimiterMaterial::drumHits, "-1", "12", -1.0 },
        { LimiterMaterial::clippedPink, "-1", "6", 0.0 },
        { LimiterMaterial::quarterRateSine, "-3", "0", 6.0 },
        { LimiterMaterial::highBursts, "-0.1", "30", -6.0 },
        { LimiterMaterial::sweep, "-12", "12", -1.0 },
    };

    constexpr double fs = 48000.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (materialName (c.material));
        ASSERT_TRUE (host->setFromText ("lim_gain", c.drive));
        ASSERT_TRUE (host->setFromText ("lim_ceil", c.ceiling));
        host->prepare (fs, 512);

        auto material = makeLimiterMaterial (c.material, (int) (2.0 * fs), fs);
        // Dividing the target level by the measured peak puts each material's reconstructed peak
        // at inputDb before the drive; for -1 dB the factor is about 0.891 over that peak.
        scale (material, fromDb (c.inputDb) / reconstructionPeak (material.left, material.right));
        // The latency plus one block of silence past the material lets the delayed end of the
        // limited signal come out before the render stops.
        const int n = (int) material.left.size() + host->getLatencySamples() + 512;
        juce::AudioBuffer<float> in (2, n);
        in.clear();
        for (int i = 0; i < (int) material.left.size(); ++i)
        {
            in.setSample (0, i, (float) material.left[(size_t) i]);
            in.setSample (1, i, (float) material.right[(size_t) i]);
        }

        const auto out = host->render (in, { 512 });
        const std::vector<double> left (out.getReadPointer (0), out.getReadPointer (0) + out.getNumSamples());
        const std::vector<double> right (out.getReadPointer (1), out.getReadPointer (1) + out.getNumSamples());
        const double ceilingDb = juce::String (c.ceiling).getDoubleValue();
        // Both peaks are taken relative to the ceiling, so 0 means exactly at it: with a -1
        // ceiling, a peak of -0.95 dB reads 0.05, within the 0.1 the reconstruction is allowed.
        const double reconstructedDb = toDb (reconstructionPeak (left, right)) - ceilingDb;
        const double meterDb = morva::host::measureLoudness (out, fs).truePeakDb - ceilingDb;

        EXPECT_LE (reconstructedDb, 0.1);
        EXPECT_LE (meterDb, 0.0);
        // A peak more than 1 dB under the ceiling fails this row.
        EXPECT_GT (reconstructedDb, -1.0); // limited, not crushed
    }
}
