// The limiter-only plug-in beside an open-source digital peak limiter in true-peak mode, measured
// side by side in one process on the same material, and the ratio of their CPU times:
//
//     limiter_comparison [--plugin BUNDLE] [--seconds S] [--rounds N] [--drive DB] [--block N]
//
// Our plug-in is the built VST3 bundle, loaded through JUCE's hosting as tools/host does, with
// every unit but the limiter switched off, the limiter gain at DB (default 12) and the ceiling at
// its default; no editor is open. The other is Debian's x42-plugins digital peak limiter (LV2
// http://gareus.org/oss/lv2/dpl#stereo), loaded through lilv as a black box and set by its ports
// alone: enabled, true peak on, the threshold at our ceiling and the input gain at the drive our
// limiter applies for DB of limiter gain (1.1275 DB into its ceiling), release at its default.
//
// Both get the same stereo pink noise (about -18 dBFS RMS) at 48 kHz in blocks of 512, the host
// playing live. Each round renders S seconds of audio through both, block by block in turn (so
// both see the same load of the machine), timing each plug-in's process calls with the thread's
// CPU clock. It prints each round, the medians and the ratio ours / theirs (below 1: ours is
// cheaper), and the true peak of both outputs (libebur128, 4x) and how far each lies over the
// ceiling.

#include "PinkNoise.h"
#include "PluginHost.h"

#include <ebur128.h>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr const char* x42Uri = "http://gareus.org/oss/lv2/dpl#stereo";

double threadSeconds() noexcept
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    const auto n = v.size();
    return n == 0 ? 0.0 : (n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]));
}

/** The URIs the LV2 plug-in asks to have mapped, each given the next number. */
class UridMap
{
public:
    UridMap()
    {
        map.handle = this;
        map.map = [] (LV2_URID_Map_Handle h, const char* uri) -> LV2_URID
        {
            auto& known = static_cast<UridMap*> (h)->uris;
            for (std::size_t i = 0; i < known.size(); ++i)
                if (known[i] == uri)
                    return (LV2_URID) (i + 1);
            known.emplace_back (uri);
            return (LV2_URID) known.size();
        };
        feature.URI = LV2_URID__map;
        feature.data = &map;
    }

    LV2_Feature feature {};

private:
    LV2_URID_Map map {};
    std::vector<std::string> uris;
};

/** The x42 digital peak limiter, stereo, driven through its ports only. */
class X42Limiter
{
public:
    bool load (int maxBlock, float gainDb, float thresholdDb, std::string& error)
    {
        world = lilv_world_new();
        lilv_world_load_all (world);
        LilvNode* uri = lilv_new_uri (world, x42Uri);
        const LilvPlugin* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
        lilv_node_free (uri);
        if (plugin == nullptr)
        {
            error = std::string ("the LV2 plug-in ") + x42Uri + " is not installed (Debian: x42-plugins)";
            return false;
        }

        const LV2_Feature* features[] = { &urids.feature, nullptr };
        instance = lilv_plugin_instantiate (plugin, sampleRate, features);
        if (instance == nullptr)
        {
            error = "the LV2 plug-in could not be instantiated";
            return false;
        }

        inL.assign ((std::size_t) maxBlock, 0.0f);
        inR = outL = outR = inL;
        // An empty event sequence in; room for the plug-in's messages out.
        controlIn.assign (64, 0);
        notifyOut.assign (8192, 0);
        auto* in = reinterpret_cast<LV2_Atom_Sequence*> (controlIn.data());
        in->atom.type = 0;
        in->atom.size = sizeof (LV2_Atom_Sequence_Body);
        in->body.unit = 0;
        in->body.pad = 0;

        controls = { { "enable", 1.0f }, { "gain", gainDb }, { "threshold", thresholdDb }, { "truepeak", 1.0f } };
        const uint32_t ports = lilv_plugin_get_num_ports (plugin);
        for (uint32_t i = 0; i < ports; ++i)
        {
            const LilvPort* port = lilv_plugin_get_port_by_index (plugin, i);
            const std::string symbol = lilv_node_as_string (lilv_port_get_symbol (plugin, port));
            void* where = nullptr;
            if (symbol == "control")
                where = controlIn.data();
            else if (symbol == "notify")
                where = notifyOut.data();
            else if (symbol == "inL")
                where = inL.data();
            else if (symbol == "inR")
                where = inR.data();
            else if (symbol == "outL")
                where = outL.data();
            else if (symbol == "outR")
                where = outR.data();
            else if (symbol == "level")
                where = &level;
            else if (symbol == "latency")
                where = &latency;
            else
            {
                // Every other control port at its default unless set above.
                LilvNode *def = nullptr, *min = nullptr, *max = nullptr;
                lilv_port_get_range (plugin, port, &def, &min, &max);
                float value = def != nullptr ? lilv_node_as_float (def) : 0.0f;
                for (const auto& c : controls)
                    if (c.symbol == symbol)
                        value = c.value;
                lilv_node_free (def);
                lilv_node_free (min);
                lilv_node_free (max);
                values.push_back ({ symbol, value });
            }
            if (where == nullptr)
                where = &values.back().value;
            lilv_instance_connect_port (instance, i, where);
        }
        for (const auto& c : controls)
            if (std::none_of (values.begin(), values.end(), [&] (const Control& v) { return v.symbol == c.symbol; }))
            {
                error = "the LV2 plug-in has no port " + c.symbol;
                return false;
            }
        lilv_instance_activate (instance);
        return true;
    }

    ~X42Limiter()
    {
        if (instance != nullptr)
        {
            lilv_instance_deactivate (instance);
            lilv_instance_free (instance);
        }
        if (world != nullptr)
            lilv_world_free (world);
    }

    /** Processes n samples of left and right in place; the seconds of thread CPU time it took. */
    double process (float* left, float* right, int n) noexcept
    {
        std::copy (left, left + n, inL.begin());
        std::copy (right, right + n, inR.begin());
        auto* notify = reinterpret_cast<LV2_Atom_Sequence*> (notifyOut.data());
        notify->atom.size = (uint32_t) (notifyOut.size() - sizeof (LV2_Atom));
        const double start = threadSeconds();
        lilv_instance_run (instance, (uint32_t) n);
        const double spent = threadSeconds() - start;
        std::copy (outL.begin(), outL.begin() + n, left);
        std::copy (outR.begin(), outR.begin() + n, right);
        return spent;
    }

    int latencySamples() const noexcept { return (int) latency; }

    /** The control inputs as set, for the report. */
    std::string settings() const
    {
        std::string s;
        for (const auto& v : values)
            s += (s.empty() ? "" : ", ") + v.symbol + " " + std::to_string (v.value);
        return s;
    }

private:
    struct Control
    {
        std::string symbol;
        float value;
    };

    LilvWorld* world = nullptr;
    LilvInstance* instance = nullptr;
    UridMap urids;
    std::vector<Control> controls;
    std::vector<Control> values; // reserved below so that connected addresses stay put
    std::vector<float> inL, inR, outL, outR;
    std::vector<std::uint8_t> controlIn, notifyOut;
    float level = 0.0f, latency = 0.0f;

public:
    X42Limiter() { values.reserve (64); }
};

/** The largest true peak of a stereo stream, by libebur128's four-times interpolation. */
class TruePeakMeter
{
public:
    TruePeakMeter() : state (ebur128_init (2, (unsigned long) sampleRate, EBUR128_MODE_TRUE_PEAK)) {}
    ~TruePeakMeter() { ebur128_destroy (&state); }

    void add (const float* left, const float* right, int n)
    {
        interleaved.resize ((std::size_t) (2 * n));
        for (int i = 0; i < n; ++i)
        {
            interleaved[(std::size_t) (2 * i)] = left[i];
            interleaved[(std::size_t) (2 * i + 1)] = right[i];
        }
        ebur128_add_frames_float (state, interleaved.data(), (std::size_t) n);
    }

    double peakDb() const
    {
        double peak = 0.0;
        for (unsigned ch = 0; ch < 2; ++ch)
        {
            double p = 0.0;
            ebur128_true_peak (state, ch, &p);
            peak = std::max (peak, p);
        }
        return 20.0 * std::log10 (std::max (peak, 1.0e-12));
    }

private:
    ebur128_state* state;
    std::vector<float> interleaved;
};

int usage()
{
    std::fprintf (stderr, "usage: limiter_comparison [--plugin BUNDLE] [--seconds S > 0] [--rounds N >= 1] [--drive DB 0..30] [--block 16..4096]\n");
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;

    juce::String bundlePath = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                  .getChildFile (".vst3/MORVA ENCORE.vst3")
                                  .getFullPathName();
    double seconds = 10.0, drive = 12.0;
    int rounds = 5, block = 512;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (i + 1 >= argc)
            return usage();
        const char* v = argv[++i];
        if (a == "--plugin")
            bundlePath = v;
        else if (a == "--seconds")
            seconds = std::atof (v);
        else if (a == "--rounds")
            rounds = std::atoi (v);
        else if (a == "--drive")
            drive = std::atof (v);
        else if (a == "--block")
            block = std::atoi (v);
        else
            return usage();
    }
    if (! (seconds > 0.0 && seconds <= 600.0) || rounds < 1 || rounds > 100 || ! (drive >= 0.0 && drive <= 30.0)
        || block < 16 || block > 4096)
        return usage();

    juce::String error;
    auto ours = morva::host::PluginHost::load (juce::File (bundlePath), error);
    if (ours == nullptr)
    {
        std::fprintf (stderr, "limiter_comparison: %s\n", error.toRawUTF8());
        return 1;
    }
    ours->setLayout (morva::host::PluginHost::Layout::stereo);
    for (const char* id : { "trim_on", "eq_on", "comp_on", "st_on" })
        ours->setNormalised (id, 0.0f);
    ours->setNormalised ("lim_on", 1.0f);
    ours->setFromText ("lim_gain", juce::String (drive));
    ours->prepare (sampleRate, block, false);
    const float ceilingDb = ours->getText ("lim_ceil").getFloatValue();

    // Our limiter gain of G dB drives the limiter 1.1275 G dB into its ceiling.
    const auto theirGainDb = (float) (1.1275 * drive);
    X42Limiter theirs;
    std::string why;
    if (! theirs.load (block, theirGainDb, ceilingDb, why))
    {
        std::fprintf (stderr, "limiter_comparison: %s\n", why.c_str());
        return 1;
    }

    // Ten seconds of material, looped.
    const int length = (int) (10.0 * sampleRate);
    std::vector<float> materialL ((std::size_t) length), materialR ((std::size_t) length);
    {
        morva::test::PinkNoise a (0.125, 7), b (0.125, 8);
        for (int i = 0; i < length; ++i)
        {
            const double l = a.next();
            materialL[(std::size_t) i] = (float) l;
            materialR[(std::size_t) i] = (float) (0.7 * l + 0.3 * b.next());
        }
    }

    juce::AudioBuffer<float> ourBuffer (2, block);
    std::vector<float> theirL ((std::size_t) block), theirR ((std::size_t) block);
    juce::MidiBuffer midi;
    auto& plugin = ours->instance();
    int position = 0;
    TruePeakMeter ourPeak, theirPeak;

    // One block through each, in turn; the CPU seconds each took.
    const auto renderBlock = [&] (bool measurePeaks, double& ourSeconds, double& theirSeconds)
    {
        const int n = std::min (block, length - position);
        for (int ch = 0; ch < 2; ++ch)
            ourBuffer.copyFrom (ch, 0, (ch == 0 ? materialL : materialR).data() + position, n);
        ourBuffer.setSize (2, n, true, false, true);
        std::copy_n (materialL.data() + position, n, theirL.data());
        std::copy_n (materialR.data() + position, n, theirR.data());
        position = (position + n) % length;

        const double start = threadSeconds();
        midi.clear();
        plugin.processBlock (ourBuffer, midi);
        ourSeconds += threadSeconds() - start;
        theirSeconds += theirs.process (theirL.data(), theirR.data(), n);

        if (measurePeaks)
        {
            ourPeak.add (ourBuffer.getReadPointer (0), ourBuffer.getReadPointer (1), n);
            theirPeak.add (theirL.data(), theirR.data(), n);
        }
        ourBuffer.setSize (2, block, true, false, true);
        return n;
    };

    // Past the fade-in and both limiters' first reactions before anything counts.
    {
        double a = 0.0, b = 0.0;
        for (int done = 0; done < (int) sampleRate;)
            done += renderBlock (false, a, b);
    }

    std::printf ("limiter_comparison: %.0f Hz, blocks of %d, stereo pink noise at about -18 dBFS RMS, %d rounds of %.1f s\n",
                 sampleRate, block, rounds, seconds);
    std::printf ("  ours:   %s, every unit off but the limiter, lim_gain %.1f dB, lim_ceil %.2f dB, latency %d\n",
                 bundlePath.toRawUTF8(), drive, (double) ceilingDb, ours->getLatencySamples());
    std::printf ("  theirs: %s (x42-plugins), %s, latency %d\n", x42Uri, theirs.settings().c_str(), theirs.latencySamples());
    std::printf ("  CPU seconds per second of audio (times real time):\n");

    std::vector<double> ourCost, theirCost, ratios;
    const long framesPerRound = (long) (seconds * sampleRate);
    for (int r = 0; r < rounds; ++r)
    {
        double a = 0.0, b = 0.0;
        for (long done = 0; done < framesPerRound;)
            done += renderBlock (r == 0, a, b);
        const double audio = (double) framesPerRound / sampleRate;
        ourCost.push_back (a / audio);
        theirCost.push_back (b / audio);
        ratios.push_back (a / b);
        std::printf ("  round %d: ours %.5f (%.0fx), theirs %.5f (%.0fx), ratio %.3f\n", r + 1, a / audio, audio / a,
                     b / audio, audio / b, a / b);
    }

    const double ourMedian = median (ourCost), theirMedian = median (theirCost);
    std::printf ("median: ours %.5f (%.0fx), theirs %.5f (%.0fx)\n", ourMedian, 1.0 / ourMedian, theirMedian, 1.0 / theirMedian);
    std::printf ("ratio ours / theirs (median of the rounds): %.3f\n", median (ratios));
    std::printf ("true peak of the first round's output (libebur128, 4x): ours %.2f dBTP (%+.2f dB over the ceiling), theirs %.2f dBTP (%+.2f dB)\n",
                 ourPeak.peakDb(), ourPeak.peakDb() - ceilingDb, theirPeak.peakDb(), theirPeak.peakDb() - ceilingDb);

    ours.reset();
    return 0;
}
