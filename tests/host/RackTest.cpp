// The whole rack through the built plug-in, driven as a DAW drives it.

#include "HostFixture.h"
#include "LoudnessReport.h"

#include "../dsp/support/Bs1770TruePeak.h"
#include "../dsp/support/Fft.h"
#include "../dsp/support/Signals.h"

#include <cmath>
#include <complex>
#include <map>

using morva::host::PluginHost;
using morva::test::HostTest;

namespace
{
juce::AudioBuffer<float> stereo (const std::vector<double>& left, const std::vector<double>& right)
{
    juce::AudioBuffer<float> b (2, (int) left.size());
    for (int i = 0; i < b.getNumSamples(); ++i)
    {
        b.setSample (0, i, (float) left[(size_t) i]);
        b.setSample (1, i, (float) right[(size_t) i]);
    }
    return b;
}

/** Pink noise in both channels (partly correlated), scaled to an RMS level. */
juce::AudioBuffer<float> pinkNoise (double seconds, double fs, double rmsDb, std::uint32_t seed = 3)
{
    const int n = (int) (seconds * fs);
    morva::test::PinkNoise a (1.0, seed), b (1.0, seed + 1);
    std::vector<double> l ((size_t) n), r ((size_t) n);
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double common = a.next(), own = b.next();
        l[(size_t) i] = common + 0.3 * own;
        r[(size_t) i] = common - 0.3 * own;
        sum += l[(size_t) i] * l[(size_t) i];
    }
    const double scale = std::pow (10.0, rmsDb / 20.0) / std::sqrt (sum / n);
    for (int i = 0; i < n; ++i)
    {
        l[(size_t) i] *= scale;
        r[(size_t) i] *= scale;
    }
    return stereo (l, r);
}

/** Music-like material: drum hits over pink noise, peaking at the given level. */
juce::AudioBuffer<float> programme (double seconds, double fs, double peak)
{
    const int n = (int) (seconds * fs);
    auto drums = morva::test::makeDrumHits (n, fs, 1.0, 9);
    auto bed = pinkNoise (seconds, fs, -18.0, 17);
    std::vector<double> l ((size_t) n), r ((size_t) n);
    double largest = 1.0e-12;
    for (int i = 0; i < n; ++i)
    {
        l[(size_t) i] = 0.7 * drums[(size_t) i] + bed.getSample (0, i);
        r[(size_t) i] = 0.7 * drums[(size_t) i] + bed.getSample (1, i);
        largest = std::max ({ largest, std::abs (l[(size_t) i]), std::abs (r[(size_t) i]) });
    }
    for (int i = 0; i < n; ++i)
    {
        l[(size_t) i] *= peak / largest;
        r[(size_t) i] *= peak / largest;
    }
    return stereo (l, r);
}

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float d = 0.0f;
    for (int ch = 0; ch < std::min (a.getNumChannels(), b.getNumChannels()); ++ch)
        for (int i = 0; i < std::min (a.getNumSamples(), b.getNumSamples()); ++i)
            d = std::max (d, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
    return d;
}

void setAll (PluginHost& host, std::initializer_list<std::pair<const char*, const char*>> values)
{
    for (const auto& [id, text] : values)
        ASSERT_TRUE (host.setFromText (id, text)) << id;
}

/** The output with the plug-in's latency removed, as a DAW's delay compensation would. */
juce::AudioBuffer<float> withoutLatency (const juce::AudioBuffer<float>& out, int latency)
{
    juce::AudioBuffer<float> b (out.getNumChannels(), out.getNumSamples() - latency);
    for (int ch = 0; ch < out.getNumChannels(); ++ch)
        b.copyFrom (ch, 0, out, ch, latency, b.getNumSamples());
    return b;
}

/** The RMS level of every channel together over [from, to) seconds, in dB. */
double levelDb (const juce::AudioBuffer<float>& b, double fs, double from, double to)
{
    const int first = (int) std::lround (from * fs), last = (int) std::lround (to * fs);
    double sum = 0.0;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = first; i < last; ++i)
            sum += (double) b.getSample (ch, i) * b.getSample (ch, i);
    return 10.0 * std::log10 (sum / ((last - first) * b.getNumChannels()));
}
} // namespace

TEST_F (HostTest, ReportedLatencyIsTheDelayOfAnImpulse)
{
    setAll (*host, { { "trim_on", "false" }, { "eq_on", "false" }, { "comp_on", "false" }, { "st_on", "false" } });
    for (double fs : { 44100.0, 48000.0, 96000.0 })
    {
        host->prepare (fs, 512);
        juce::AudioBuffer<float> in (2, (int) fs / 4);
        in.clear();
        const int at = 4000; // well after the fade-in that follows a prepare
        in.setSample (0, at, 0.5f);
        in.setSample (1, at, 0.5f);

        const auto out = host->render (in, { 512 });
        const int peakAt = (int) (std::max_element (out.getReadPointer (0), out.getReadPointer (0) + out.getNumSamples(),
                                                    [] (float a, float b) { return std::abs (a) < std::abs (b); })
                                  - out.getReadPointer (0));
        EXPECT_EQ (peakAt - at, host->getLatencySamples()) << fs;
        if (juce::exactlyEqual (fs, 48000.0))
        {
            EXPECT_EQ (host->getLatencySamples(), 87);
        }
    }
}

TEST_F (HostTest, DefaultProgramIsAnAllPassAtTheCeiling)
{
    const double fs = 48000.0;
    host->prepare (fs, 512);
    const auto in = pinkNoise (11.5, fs, -24.0);
    const auto out = withoutLatency (host->render (in, { 512 }), host->getLatencySamples());

    // Magnitude response from one long transform of the whole take (the filters' settling at the
    // edges is a few milliseconds of eleven seconds): output over input power per third octave.
    // Powers, not cross spectra, because an all-pass turns the phase within a band.
    constexpr size_t size = (size_t) 1 << 19;
    ASSERT_GE ((size_t) out.getNumSamples(), size);
    std::vector<std::complex<double>> x (size), y (size);
    for (size_t i = 0; i < size; ++i)
    {
        x[i] = in.getSample (0, (int) i);
        y[i] = out.getSample (0, (int) i);
    }
    morva::test::fft (x);
    morva::test::fft (y);

    for (double centre = 20.0; centre <= 20000.0; centre *= std::pow (2.0, 1.0 / 3.0))
    {
        double inPower = 0.0, outPower = 0.0;
        for (size_t k = 1; k <= size / 2; ++k)
        {
            const double f = (double) k * fs / size;
            if (f >= centre / std::pow (2.0, 1.0 / 6.0) && f < centre * std::pow (2.0, 1.0 / 6.0))
            {
                inPower += std::norm (x[k]);
                outPower += std::norm (y[k]);
            }
        }
        ASSERT_GT (inPower, 0.0);
        EXPECT_NEAR (10.0 * std::log10 (outPower / inPower), -0.1, 0.05) << centre << " Hz";
    }

    // And it is not a plain gain: the crossovers turn the phase.
    EXPECT_GT (largestDifference (out, in), 1.0e-3f);
}

TEST_F (HostTest, WithEveryUnitOffTheOutputIsTheInputDelayed)
{
    setAll (*host, { { "trim_on", "false" }, { "eq_on", "false" }, { "comp_on", "false" }, { "st_on", "false" },
                     { "lim_on", "false" }, { "lim_ceil", "0" } });
    host->prepare (48000.0, 512);
    const auto in = programme (2.0, 48000.0, 0.99);
    const auto out = host->render (in, { 512 });
    const int latency = host->getLatencySamples();
    const int fadeIn = 480;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = latency + fadeIn; i < out.getNumSamples(); ++i)
            ASSERT_EQ (out.getSample (ch, i), in.getSample (ch, i - latency)) << "channel " << ch << ", sample " << i;
}

TEST_F (HostTest, LimiterGainRaisesQuietMaterialAndTheCeilingHoldsTheTruePeak)
{
    const double fs = 48000.0;

    // Below the limiter's threshold the drive is made up by the output gain: G dB give 1.1275 G dB.
    for (const char* gain : { "0", "4", "10" })
    {
        setAll (*host, { { "lim_gain", gain }, { "lim_ceil", "0" }, { "comp_on", "false" } });
        host->prepare (fs, 512);
        const auto in = pinkNoise (3.0, fs, -50.0);
        const auto out = withoutLatency (host->render (in, { 512 }), host->getLatencySamples());
        const auto inLevel = morva::host::measureLoudness (in, fs).integratedLufs;
        const auto outLevel = morva::host::measureLoudness (out, fs).integratedLufs;
        EXPECT_NEAR (outLevel - inLevel, 1.1275 * juce::String (gain).getDoubleValue(), 0.1) << gain << " dB";
    }

    // Loud material against every ceiling: the true peak, measured by the BS.1770-4 meter of the
    // test support (checked against libebur128 in the DSP tests), stays under it.
    for (const char* ceiling : { "0", "-0.1", "-1", "-3", "-6", "-12" })
    {
        setAll (*host, { { "lim_gain", "8" }, { "lim_ceil", ceiling }, { "comp_on", "true" } });
        host->prepare (fs, 512);
        const auto out = host->render (programme (6.0, fs, 1.0), { 512 });
        std::vector<double> left (out.getReadPointer (0), out.getReadPointer (0) + out.getNumSamples());
        std::vector<double> right (out.getReadPointer (1), out.getReadPointer (1) + out.getNumSamples());
        const double ceilingDb = juce::String (ceiling).getDoubleValue();
        EXPECT_LE (20.0 * std::log10 (morva::test::bs1770TruePeak (left, right)), ceilingDb + 0.1) << ceiling << " dB";
        EXPECT_LE (morva::host::measureLoudness (out, fs).samplePeakDb, ceilingDb + 1.0e-3) << ceiling << " dB";
    }
}

TEST_F (HostTest, SmartTrimLowersTheTrimParameterInsideAGesture)
{
    ASSERT_TRUE (host->setLayout (PluginHost::Layout::mono));
    setAll (*host, { { "trim_mode", "SMART" } });
    host->prepare (48000.0, 512, false);
    host->takeEvents();

    // A quiet tone, then two overs of 1.2 three milliseconds apart, after the half-second hold-off.
    juce::AudioBuffer<float> in (1, 48000);
    for (int i = 0; i < in.getNumSamples(); ++i)
        in.setSample (0, i, 0.1f * std::sin ((float) i * 0.05f));
    in.setSample (0, 30000, 1.2f);
    in.setSample (0, 30144, 1.2f);
    host->render (in, { 512 });
    PluginHost::pumpMessages (100);

    const int trimIndex = host->indexOf ("trim_gain");
    bool begun = false, changedInside = false, ended = false;
    for (const auto& e : host->takeEvents())
    {
        if (e.index != trimIndex)
            continue;
        if (e.kind == morva::host::ParameterEvent::Kind::gestureBegin)
            begun = true;
        else if (e.kind == morva::host::ParameterEvent::Kind::change && begun && ! ended)
            changedInside = true;
        else if (e.kind == morva::host::ParameterEvent::Kind::gestureEnd && begun)
            ended = true;
    }
    EXPECT_TRUE (begun && changedInside && ended);
    // 20 log10 (0.8912509 / 1.2) = -2.58 dB, which the 0.1 dB steps of the parameter show as -2.6.
    EXPECT_EQ (host->getText ("trim_gain"), juce::String ("-2.6"));
}

TEST_F (HostTest, BlockSizesSampleRatesAndLayoutsGiveTheSameSound)
{
    setAll (*host, { { "depth", "60" }, { "lim_gain", "6" }, { "st_width", "30" }, { "eq_freq", "60" } });

    for (double fs : { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        const auto in = programme (0.6, fs, 0.9);
        host->prepare (fs, 8192);
        const auto reference = host->render (in, { 512 });
        for (const auto& blocks : std::vector<std::vector<int>> { { 1 }, { 7 }, { 8192 }, { 100, 1, 2048, 33, 512, 7 } })
        {
            host->prepare (fs, 8192);
            const auto out = host->render (in, blocks);
            EXPECT_LT (largestDifference (out, reference), 2.0e-6f) << fs << " Hz, first block " << blocks.front();
        }
    }

    // Mono, stereo and mono-in/stereo-out.
    const auto in = programme (0.5, 48000.0, 0.9);
    for (auto layout : { PluginHost::Layout::mono, PluginHost::Layout::stereo, PluginHost::Layout::monoInStereoOut })
    {
        ASSERT_TRUE (host->setLayout (layout));
        host->prepare (48000.0, 512);
        const auto out = host->render (in, { 512 });
        EXPECT_EQ (out.getNumChannels(), layout == PluginHost::Layout::mono ? 1 : 2);
        EXPECT_GT (out.getMagnitude (0, out.getNumSamples()), 0.1f);
        if (layout == PluginHost::Layout::monoInStereoOut)
        {
            for (int i = 0; i < out.getNumSamples(); ++i)
                ASSERT_EQ (out.getSample (0, i), out.getSample (1, i)) << "a mono input gives identical channels, sample " << i;
        }
    }
}

TEST_F (HostTest, NonFiniteInputBecomesSilenceAndSilenceAfterLoudMaterialDecays)
{
    setAll (*host, { { "depth", "80" }, { "lim_gain", "10" } });
    const double fs = 48000.0;
    auto clean = programme (2.0, fs, 0.9);
    auto dirty = clean;
    for (int i : { 100, 20000, 20001, 50000 })
    {
        dirty.setSample (0, i, std::numeric_limits<float>::quiet_NaN());
        dirty.setSample (1, i + 3, i % 2 == 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity());
        clean.setSample (0, i, 0.0f);
        clean.setSample (1, i + 3, 0.0f);
    }

    host->prepare (fs, 512);
    const auto expected = host->render (clean, { 512 });
    host->prepare (fs, 512);
    const auto out = host->render (dirty, { 512 });
    EXPECT_EQ (largestDifference (out, expected), 0.0f) << "a bad sample must act exactly like a silent one";

    // Three seconds of silence after the loud material.
    juce::AudioBuffer<float> silence (2, (int) (3.0 * fs));
    silence.clear();
    const auto tail = host->render (silence, { 512 });
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < tail.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (tail.getSample (ch, i)));
    EXPECT_LT (tail.getMagnitude ((int) (2.0 * fs), (int) fs), 1.0e-5f);
}

TEST_F (HostTest, ARenderStartsAtTheLevelItIsSetTo)
{
    // A steady 1 kHz tone at -20 dBFS, rendered from a fresh prepare as a bounce starts, with the
    // latency taken off. The first 10 ms also hold the fade-in that follows a prepare, the same
    // in every render: so each window of the start is measured against the same window of a
    // render at the default settings (whose own start is flat once the fade-in is over), and
    // must differ from it by what the steady parts differ by.
    const double fs = 48000.0;
    const auto tone = [fs] (bool side) {
        juce::AudioBuffer<float> b (2, (int) (0.5 * fs));
        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            const auto x = (float) (0.1 * std::sin (2.0 * M_PI * 1000.0 * i / fs));
            b.setSample (0, i, x);
            b.setSample (1, i, side ? -x : x);
        }
        return b;
    };
    const auto render = [this, fs] (const juce::AudioBuffer<float>& in) {
        host->prepare (fs, 512);
        return withoutLatency (host->render (in, { 512 }), host->getLatencySamples());
    };
    struct Window
    {
        double from, to;
    };
    const Window start[] = { { 0.0, 0.01 }, { 0.01, 0.05 }, { 0.05, 0.1 } };
    const Window steady { 0.3, 0.45 };
    const auto level = [fs] (const juce::AudioBuffer<float>& b, Window w) { return levelDb (b, fs, w.from, w.to); };

    const std::map<bool, juce::AudioBuffer<float>> reference { { false, render (tone (false)) }, { true, render (tone (true)) } };
    for (const auto& [side, out] : reference)
        for (const auto& w : start)
            if (w.from >= 0.01)
            {
                ASSERT_NEAR (level (out, w), level (out, steady), 0.05) << "the reference's start after its fade-in";
            }

    struct Case
    {
        const char* id;
        const char* value;
        bool side; // the tone in the side (left = -right) rather than the mid
    };
    const Case cases[] = {
        { "trim_gain", "-12", false },
        { "trim_gain", "6", false },
        { "st_focus", "-50", false }, // the centre lowering the mid
        { "st_width", "-50", true },  // the width narrowing the side
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + c.value);
        setAll (*host, { { c.id, c.value } });
        const auto out = render (tone (c.side));
        const auto& ref = reference.at (c.side);
        const double steadyDb = level (out, steady) - level (ref, steady);
        if (juce::String (c.id) == "trim_gain")
        {
            EXPECT_NEAR (steadyDb, juce::String (c.value).getDoubleValue(), 0.05);
        }
        EXPECT_GT (std::abs (steadyDb), 3.0) << "the setting is heard";
        for (const auto& w : start)
            EXPECT_NEAR (level (out, w) - level (ref, w), steadyDb, 0.5) << 1000.0 * w.from << " to " << 1000.0 * w.to << " ms";
        setAll (*host, { { c.id, "0" } });
    }
}
