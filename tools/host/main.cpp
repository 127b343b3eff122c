// morva-host: a headless VST3 host for the plug-in, used by the tests and by scripts/run.

#include "AudioFiles.h"
#include "LoudnessReport.h"
#include "PluginHost.h"
#include "Vst3ClassList.h"

#include "../../engine/ParameterIds.h"

#include <iostream>
#include <map>
#include <vector>

namespace
{
using morva::host::PluginHost;

// Printed for an explicit help (exit 0) and when no command is given (exit 2).
const char* usage =
    "usage: morva-host [--plugin BUNDLE] COMMAND ...\n"
    "  info                              identity, classes, buses, latency, and the parameters\n"
    "                                    with the ids that --set takes\n"
    "  render IN.wav|--demo OUT.wav [--set id=value]... [--block N] [--sr HZ]\n"
    "         [--layout mono|stereo|mono-stereo] [--realtime] [--keep-latency]\n"
    "  state [--set id=value]...         save, change every parameter, restore and compare\n"
    "BUNDLE defaults to ~/.vst3/MORVA ENCORE.vst3. A --set names a parameter by its own id\n"
    "(trim_gain, lim_ceil ...), its VST3 id or its name, as info lists them; each --set is\n"
    "printed as the plug-in then holds it, in its units.\n";

// Thrown by fail and refuse and caught only in main, which prints the message and returns
// exitCode. Errors therefore unwind through the stack, so destructors such as the plug-in host's
// still run.
struct Failure
{
    juce::String message;
    int exitCode = 1;
};

[[noreturn]] void fail (const juce::String& message) { throw Failure { message }; }
/** Input the user typed wrong: exit code 2, as for usage. */
[[noreturn]] void refuse (const juce::String& message) { throw Failure { message, 2 }; }

struct Options
{
    // Used when no --plugin is given. A relative --plugin path resolves against the working
    // directory instead.
    juce::File bundle = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".vst3/MORVA ENCORE.vst3");
    juce::String command;
    juce::StringArray positional;
    /** One --set: the parameter as named, the value, and the whole argument as typed. */
    struct Set
    {
        juce::String key, value, typed;
    };
    std::vector<Set> sets; // in the order typed
    int block = 512;
    // 0 means the rate was not given: render then uses the input file's rate, or 48 kHz for
    // --demo.
    double sampleRate = 0.0;
    juce::String layout;
    bool realtime = false;
    bool keepLatency = false;
};

// Digits only, so a sign, a point or an empty text is refused; both bounds are inclusive. A bad
// value exits with code 1, unlike the code 2 from refuse.
int parseInt (const juce::String& text, const char* what, int lo, int hi)
{
    if (! text.containsOnly ("0123456789") || text.isEmpty() || text.getIntValue() < lo || text.getIntValue() > hi)
        fail (juce::String ("bad ") + what + ": " + text);
    return text.getIntValue();
}

Options parse (const juce::StringArray& args)
{
    Options o;
    // --demo is the only double-dash word passed through as a positional, so render can take it in
    // place of an input file. The first other word that is not an option becomes the command, and
    // later ones are positional.
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& a = args[i];
        // Consumes the following argument; an option at the end of the list fails instead of
        // reading past it.
        auto next = [&] {
            if (i + 1 >= args.size())
                fail (a + " needs a value");
            return args[++i];
        };

        if (a == "--plugin")
            o.bundle = juce::File::getCurrentWorkingDirectory().getChildFile (next());
        else if (a == "--set")
        {
            const auto kv = next();
            if (! kv.containsChar ('='))
                refuse ("--set wants id=value, got " + kv);
            // The split is at the first '=', so a value may itself contain '='. Key and value are
            // trimmed, and typed keeps the whole argument for messages.
            o.sets.push_back ({ kv.upToFirstOccurrenceOf ("=", false, false).trim(),
                                kv.fromFirstOccurrenceOf ("=", false, false).trim(), kv });
        }
        else if (a == "--block")
            o.block = parseInt (next(), "block size", 1, 65536);
        else if (a == "--sr")
            o.sampleRate = parseInt (next(), "sample rate", 8000, 768000);
        else if (a == "--layout")
            o.layout = next();
        else if (a == "--realtime")
            o.realtime = true;
        else if (a == "--keep-latency")
            o.keepLatency = true;
        else if (a == "--help" || a == "-h")
            o.command = "help";
        else if (a.startsWith ("--") && a != "--demo")
            fail ("unknown option " + a);
        else if (o.command.isEmpty())
            o.command = a;
        else
            o.positional.add (a);
    }
    return o;
}

std::unique_ptr<PluginHost> loadPlugin (const Options& o)
{
    juce::String error;
    auto host = PluginHost::load (o.bundle, error);
    if (host == nullptr)
        fail (error);
    return host;
}

/** The plug-in's own id of each parameter the host holds, found as --set finds it: a VST3 host
    sees only the number the wrapper makes of the id. The wrapper's bypass has none. */
std::map<const juce::AudioProcessorParameter*, juce::String> ownIdsOf (const PluginHost& host)
{
    std::map<const juce::AudioProcessorParameter*, juce::String> ids;
    // Looks each own id up with findParameter, so an id is tied to a parameter exactly as --set
    // would tie it. Ids the plug-in does not have are left out.
    for (const auto id : morva::parameterIds)
    {
        const juce::String own (id.data(), id.size());
        if (const auto* p = host.findParameter (own))
            ids.emplace (p, own);
    }
    return ids;
}

/** Every --set is checked, in the order typed, before any is applied, and all of them before
    anything renders; a parameter named twice, in whichever of its forms, is refused rather than
    one of the two silently winning. Then each is printed as the plug-in reads it back, in its
    own units: a setting that did not take shows the value the parameter still holds, not the
    one typed. */
void applySets (PluginHost& host, const Options& o)
{
    // A parameter may be named by its own id, its VST3 id or its name: the lines give its own id.
    const auto ownIds = ownIdsOf (host);
    // Falls back to the text as typed when the parameter has no own id, as with the wrapper's
    // bypass.
    const auto ownIdOf = [&ownIds] (const juce::AudioProcessorParameter* p, const juce::String& typed) {
        const auto own = ownIds.find (p);
        return own != ownIds.end() ? own->second : typed;
    };

    // Parameters already named, keyed by pointer, so the own id, VST3 id and name of one parameter
    // all collide.
    std::map<const juce::AudioProcessorParameter*, const Options::Set*> named;
    for (const auto& set : o.sets)
    {
        const auto* p = host.findParameter (set.key);
        // A null p (an unknown id) skips the duplicate test; problemWithText below refuses it with
        // its own message.
        if (const auto earlier = named.find (p); p != nullptr && earlier != named.end())
            refuse ("--set " + earlier->second->typed + " and --set " + set.typed + " name the same parameter, "
                    + ownIdOf (p, set.key) + ": set each parameter once");
        if (const auto problem = host.problemWithText (set.key, set.value); problem.isNotEmpty())
            refuse ("--set " + set.typed + ": " + problem);
        named.emplace (p, &set);
    }
    // Settings apply only once every check has passed, so a refused list changes nothing.
    for (const auto& set : o.sets)
        host.setFromText (set.key, set.value);

    for (const auto& set : o.sets)
    {
        // p cannot be null here, because every key passed problemWithText, which refuses unknown
        // ids.
        const auto* p = host.findParameter (set.key);
        const auto label = p->getLabel().trim();
        // Prints, for example, "set trim_gain (Trim): -6.0 dB", appending the unit only when the
        // parameter has a label.
        std::cout << "set " << ownIdOf (p, set.key) << " (" << p->getName (128) << "): " << p->getCurrentValueAsText()
                  << (label.isNotEmpty() ? " " + label : juce::String()) << "\n";
    }
}

juce::String yesNo (bool b) { return b ? "yes" : "no"; }

int runInfo (const Options& o)
{
    morva::host::Vst3FactoryInfo factory;
    juce::String error;
    // The factory is read straight from the module, so its lines print even when JUCE then fails
    // to create the plug-in.
    if (! morva::host::readVst3Factory (o.bundle, factory, error))
        fail (error);

    std::cout << "factory: vendor \"" << factory.vendor << "\", url \"" << factory.url << "\", email \""
              << factory.email << "\", flags " << factory.flags << "\n";
    std::cout << "classes: " << factory.classes.size() << "\n";
    for (const auto& c : factory.classes)
        std::cout << "  " << c.category << " | " << c.name << " | " << c.subCategories << " | " << c.vendor
                  << " | " << c.version << " | " << c.sdkVersion << " | cid " << c.classIdHex
                  << " | cardinality " << c.cardinality << " | flags " << (int) c.classFlags << "\n";

    auto host = loadPlugin (o);
    auto& p = host->instance();
    std::cout << "plug-in: " << p.getName() << "\n";
    // A plug-in without buses on one side prints "-" for that side.
    std::cout << "buses: in \"" << (p.getBusCount (true) > 0 ? p.getBus (true, 0)->getName() : "-") << "\" out \""
              << (p.getBusCount (false) > 0 ? p.getBus (false, 0)->getName() : "-") << "\"\n";
    std::cout << "layouts: mono " << yesNo (host->supportsLayout (PluginHost::Layout::mono))
              << ", stereo " << yesNo (host->supportsLayout (PluginHost::Layout::stereo))
              << ", mono-in stereo-out " << yesNo (host->supportsLayout (PluginHost::Layout::monoInStereoOut)) << "\n";

    // Latency is read after preparing at 48 kHz and 512 samples, the state the printed line names.
    host->prepare (48000.0, 512);
    std::cout << "latency at 48 kHz: " << host->getLatencySamples() << " samples\n";
    std::cout << "tail: " << p.getTailLengthSeconds() << " s\n";

    // The plug-in's own id first: it is what --set takes; a host stores the VST3 id.
    const auto params = p.getParameters();
    const auto ownIds = ownIdsOf (*host);
    std::cout << "parameters: " << params.size() << " (index, id for --set, VST3 id, name, default, unit, automation)\n";
    for (auto* param : params)
    {
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (param);
        const auto own = ownIds.find (param);
        // The wrapper's own parameters have no own id and print "-"; any parameter that is not
        // hosted prints an empty VST3 id.
        std::cout << "  " << param->getParameterIndex() << "\t" << (own != ownIds.end() ? own->second : juce::String ("-"))
                  << "\t" << (hosted != nullptr ? hosted->getParameterID() : juce::String())
                  << "\t" << param->getName (128) << "\t" << param->getText (param->getDefaultValue(), 128)
                  << "\t" << param->getLabel()
                  << "\t" << (param->isAutomatable() ? "automatable" : "not automatable") << "\n";
    }
    return 0;
}

PluginHost::Layout layoutFor (const Options& o, int fileChannels)
{
    // Without --layout the file decides: two or more channels run stereo and one runs mono.
    // Mono-in stereo-out must be asked for by name.
    if (o.layout.isEmpty())
        return fileChannels >= 2 ? PluginHost::Layout::stereo : PluginHost::Layout::mono;
    if (o.layout == "mono")
        return PluginHost::Layout::mono;
    if (o.layout == "stereo")
        return PluginHost::Layout::stereo;
    if (o.layout == "mono-stereo")
        return PluginHost::Layout::monoInStereoOut;
    fail ("unknown layout " + o.layout);
}

int runRender (const Options& o)
{
    if (o.positional.size() != 2)
        fail ("render wants an input (a WAV file or --demo) and an output WAV file");

    morva::host::LoadedAudio in;
    juce::String error;
    if (o.positional[0] == "--demo")
    {
        // --demo produces 8 seconds of signal at --sr, or at 48 kHz.
        in.sampleRate = o.sampleRate > 0 ? o.sampleRate : 48000.0;
        in.samples = morva::host::makeDemoSignal (in.sampleRate, 8.0);
    }
    else if (! morva::host::readAudioFile (juce::File::getCurrentWorkingDirectory().getChildFile (o.positional[0]), in, error))
        fail (error);

    // --sr overrides the file's rate without resampling: the same samples are processed and
    // written at fs.
    const double fs = o.sampleRate > 0 ? o.sampleRate : in.sampleRate;
    const auto outFile = juce::File::getCurrentWorkingDirectory().getChildFile (o.positional[1]);
    // Checked before the plug-in loads, so a missing output folder fails early.
    if (! outFile.getParentDirectory().isDirectory())
        fail ("no folder for the output: " + outFile.getParentDirectory().getFullPathName());

    auto host = loadPlugin (o);
    // The layout is set first, so --set values are checked on the final buses. Prepare comes last,
    // so the latency read below belongs to this layout and these settings.
    if (! host->setLayout (layoutFor (o, in.samples.getNumChannels())))
        fail ("the plug-in refused the layout");
    applySets (*host, o);
    host->prepare (fs, o.block, ! o.realtime);

    // Pad with the look-ahead and drop it again, as a DAW's delay compensation would.
    const int latency = o.keepLatency ? 0 : host->getLatencySamples();
    // Take 1000 input samples and a latency of 64. The input is zero-padded to 1064 samples and
    // rendered. Samples 64 to 1063 of the result then become the 1000-sample output, lined up with
    // the input.
    juce::AudioBuffer<float> padded (in.samples.getNumChannels(), in.samples.getNumSamples() + latency);
    padded.clear();
    for (int ch = 0; ch < in.samples.getNumChannels(); ++ch)
        padded.copyFrom (ch, 0, in.samples, ch, 0, in.samples.getNumSamples());

    auto rendered = host->render (padded, { o.block });
    // The output takes the plug-in's channel count, so a mono file rendered in the mono-stereo
    // layout is written as stereo.
    juce::AudioBuffer<float> out (rendered.getNumChannels(), in.samples.getNumSamples());
    for (int ch = 0; ch < out.getNumChannels(); ++ch)
        out.copyFrom (ch, 0, rendered, ch, latency, out.getNumSamples());

    if (! morva::host::writeWav (outFile, out, fs, error))
        fail (error);

    // Both signals are measured at fs, the rate the WAV is written at.
    std::cout << "input:  " << morva::host::describe (morva::host::measureLoudness (in.samples, fs)) << "\n";
    std::cout << "output: " << morva::host::describe (morva::host::measureLoudness (out, fs)) << "\n";
    std::cout << "latency " << host->getLatencySamples() << " samples"
              << (o.keepLatency ? " (kept in the output)" : " (compensated)") << "; wrote " << outFile.getFullPathName() << "\n";
    return 0;
}

int runState (const Options& o)
{
    auto host = loadPlugin (o);
    applySets (*host, o);
    host->prepare (48000.0, 512);

    const auto params = host->instance().getParameters();
    std::vector<float> before;
    for (auto* p : params)
        before.push_back (p->getValue());

    const auto saved = host->saveState();
    // Two saves with nothing changed in between must give the same bytes; a difference fails the
    // command.
    const auto savedAgain = host->saveState();

    // Move every parameter somewhere else before restoring.
    for (auto* p : params)
        p->setValueNotifyingHost (p->getValue() < 0.5f ? 1.0f : 0.0f);
    PluginHost::pumpMessages();

    host->restoreState (saved);

    int mismatches = 0;
    for (size_t i = 0; i < (size_t) params.size(); ++i)
    {
        const float after = params[(int) i]->getValue();
        // A restored value more than a millionth away from the one saved counts as a mismatch and
        // is listed.
        if (std::abs (after - before[i]) > 1.0e-6f)
        {
            ++mismatches;
            std::cout << "  " << params[(int) i]->getName (64) << ": saved " << before[i] << ", restored " << after << "\n";
        }
    }

    std::cout << "state: " << saved.getSize() << " bytes, second save " << (saved == savedAgain ? "identical" : "DIFFERENT")
              << ", " << params.size() - mismatches << " of " << params.size() << " parameters restored\n";
    // Exits with 1 for any mismatch or a differing second save. This is a plain return, not a
    // Failure, so the report above is still printed.
    return mismatches == 0 && saved == savedAgain ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    // Creates JUCE's message manager for the whole run; pumpMessages does nothing without one.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    try
    {
        const auto o = parse (args);
        if (o.command == "help" || o.command.isEmpty())
        {
            std::cout << usage;
            // No command is a usage error (2); an explicit help is a success (0).
            return o.command.isEmpty() ? 2 : 0;
        }
        if (o.command == "info")
            return runInfo (o);
        if (o.command == "render")
            return runRender (o);
        if (o.command == "state")
            return runState (o);
        fail ("unknown command " + o.command);
    }
    catch (const Failure& f)
    {
        // Line breaks become spaces so each error stays on one stderr line.
        std::cerr << "morva-host: " << f.message.replaceCharacters ("\r\n", "  ") << "\n";
        return f.exitCode;
    }
}
