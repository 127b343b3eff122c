// The child of the host-side state fuzz test: loads the built bundle through JUCE's VST3 hosting,
// saves its IComponent state, then hands back damaged copies of it as a DAW hands back a project,
// one case after another, and checks what a host would notice. A crash or a hang ends this
// program; the parent, which reads the lines below, tells which case did it and starts another.
//
//   state_fuzz_child BUNDLE LAST_INPUT_FILE cases SEED FROM TO
//   state_fuzz_child BUNDLE LAST_INPUT_FILE replay FILE...
//
// Output, one line each: "ready", then per case "case N", any number of "fail N WHAT" and
// "done N" (N counted from FROM, or from the first FILE); "end" when every case ran. Each case's input is written to LAST_INPUT_FILE before it
// is loaded, so that the input of a case that crashed can be kept.

#include "ComponentStateDamage.h"
#include "FixtureBytes.h"
#include "HostComponentState.h"
#include "PluginHost.h"

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include <sys/resource.h>

// A state that makes the plug-in ask for gigabytes should end this program, not fill the shared
// machine's memory: under AddressSanitizer its own limit, otherwise a limit on the data segment
// (which AddressSanitizer's shadow memory would exceed at once).
extern "C" const char* __asan_default_options() { return "hard_rss_limit_mb=4096"; }
extern "C" void __asan_init() __attribute__ ((weak));

namespace
{
void limitMemory()
{
    if (&__asan_init != nullptr)
        return;
    const rlimit limit { 4ull << 30, 4ull << 30 };
    ::setrlimit (RLIMIT_DATA, &limit);
}

using morva::host::PluginHost;
using morva::test::Bytes;

void say (const std::string& line)
{
    std::cout << line << std::endl; // flushed: the parent reads it while this program runs
}

class Fuzzer
{
public:
    Fuzzer (std::unique_ptr<PluginHost> h, juce::File lastInputFile) : host (std::move (h)), lastInput (std::move (lastInputFile))
    {
        host->prepare (48000.0, blockSize);

        // Every parameter away from its default, at a value a user could type, so that a state
        // that restores only part of itself shows.
        const auto params = host->instance().getParameters();
        for (int i = 0; i < params.size(); ++i)
        {
            auto* p = params[i];
            if (p->getName (64) == "Bypass")
                continue;
            const float v = std::fmod (0.21f + 0.618034f * (float) i, 1.0f);
            p->setValueNotifyingHost (p->getValueForText (p->getText (v, 64)));
        }
        PluginHost::pumpMessages();

        originalHostState = host->saveState();
        original = morva::test::componentStateOf (originalHostState);

        // The values as the plug-in reports them for this state: a host's own normalised value
        // can differ from the plug-in's in the last bit on a skewed range.
        host->restoreState (originalHostState);
        originalValues = values();
    }

    const Bytes& getOriginal() const { return original; }

    /** Loads one damaged state, then the original, and says what a host would have noticed. */
    void run (int index, const Bytes& damaged)
    {
        lastInput.replaceWithData (damaged.data(), damaged.size());
        say ("case " + std::to_string (index));

        checkVst2CompatibleReader (index, damaged);

        host->restoreState (morva::test::hostStateWith (originalHostState, damaged));
        check (index, "after the damaged state");

        host->restoreState (originalHostState);
        const auto params = host->instance().getParameters();
        for (int i = 0; i < params.size(); ++i)
            if (! juce::exactlyEqual (params[i]->getValue(), originalValues[(std::size_t) i]))
                say ("fail " + std::to_string (index) + " the original state did not bring " + params[i]->getName (64).toStdString()
                     + " back: " + std::to_string (params[i]->getValue()) + ", not " + std::to_string (originalValues[(std::size_t) i]));
        if (morva::test::componentStateOf (host->saveState()) != original)
            say ("fail " + std::to_string (index) + " the original state, restored, saves other bytes");
        check (index, "after the original state again");

        say ("done " + std::to_string (index));
    }

private:
    /** The VST3 SDK's reader of VST2-compatible states, which the framework's VST3 client runs
        on every state first when a plug-in declares VST2 compatibility (this one does not, so
        the host's path never reaches it): whatever the bytes, it gives nothing, or chunks and
        lists that the bytes hold. */
    static void checkVst2CompatibleReader (int index, const Bytes& damaged)
    {
        Bytes copy = damaged;
        Steinberg::MemoryStream stream (copy.data(), (Steinberg::TSize) copy.size());
        const auto state = VST3::tryVst2StateLoad (stream);
        if (! state)
            return;

        std::size_t claimed = state->chunk.size();
        for (const auto& program : state->programs)
            claimed += program.chunk.size() + program.values.size() * sizeof (float) + 56;
        if (claimed > damaged.size())
            say ("fail " + std::to_string (index) + " the VST2-compatible reader returned " + std::to_string (claimed)
                 + " bytes of chunks and lists from " + std::to_string (damaged.size()) + " bytes");
    }

    void check (int index, const std::string& when)
    {
        for (auto* p : host->instance().getParameters())
        {
            const float v = p->getValue();
            if (! (v >= 0.0f && v <= 1.0f))
                say ("fail " + std::to_string (index) + " " + when + ": " + p->getName (64).toStdString() + " reads " + std::to_string (v));
        }

        // A tone and a little noise, as a project plays on.
        juce::AudioBuffer<float> buffer (std::max (2, std::max (host->numInputs(), host->numOutputs())), blockSize);
        for (int block = 0; block < 3; ++block)
        {
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, 0.4f * std::sin (0.031f * (float) (t + i) + (float) ch) + 0.01f * noise.nextFloat());
            t += blockSize;
            host->processBlock (buffer);
            for (int ch = 0; ch < host->numOutputs(); ++ch)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                    {
                        say ("fail " + std::to_string (index) + " " + when + ": output not finite");
                        return;
                    }
        }
    }

    std::vector<float> values() const
    {
        std::vector<float> v;
        for (auto* p : host->instance().getParameters())
            v.push_back (p->getValue());
        return v;
    }

    static constexpr int blockSize = 512;
    std::unique_ptr<PluginHost> host;
    juce::File lastInput;
    juce::MemoryBlock originalHostState;
    Bytes original;
    std::vector<float> originalValues;
    juce::Random noise { 42 };
    std::int64_t t = 0;
};

int usage()
{
    std::cerr << "usage: state_fuzz_child BUNDLE LAST_INPUT_FILE (cases SEED FROM TO | replay FILE...)\n";
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 4)
        return usage();
    const std::string mode = argv[3];
    if (! (mode == "cases" && argc == 7) && ! (mode == "replay" && argc >= 5))
        return usage();

    limitMemory();
    juce::ScopedJuceInitialiser_GUI juce;
    juce::String error;
    auto host = PluginHost::load (juce::File (juce::String (argv[1])), error);
    if (host == nullptr)
    {
        std::cerr << error << "\n";
        return 1;
    }

    Fuzzer fuzzer (std::move (host), juce::File (juce::String (argv[2])));
    const auto layout = morva::test::ComponentStateLayout::of (fuzzer.getOriginal());
    if (! layout.has_value())
    {
        std::cerr << "the plug-in's saved state does not have the expected layout (" << fuzzer.getOriginal().size() << " bytes)\n";
        return 1;
    }
    say ("ready");

    if (mode == "cases")
    {
        const auto seed = std::strtoull (argv[4], nullptr, 0);
        const int from = std::atoi (argv[5]), to = std::atoi (argv[6]);
        for (int i = from; i < to; ++i)
            fuzzer.run (i - from, morva::test::damagedCase (fuzzer.getOriginal(), *layout, seed, i));
    }
    else
    {
        for (int i = 4; i < argc; ++i)
            fuzzer.run (i - 4, morva::test::readFixtureBytes (juce::File (juce::String (argv[i]))));
    }

    say ("end");
    return 0;
}
