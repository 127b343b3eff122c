#include "AudioFiles.h"
#include "HostFixture.h"
#include "TestPaths.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
struct Outcome
{
    int exitCode;
    juce::String output;
};

Outcome runTool (const juce::StringArray& args)
{
    juce::StringArray command;
    command.add (morva::test::pathFromEnvironment ("MORVA_HOST_TOOL"));
    command.addArray (args);

    juce::ChildProcess child;
    if (! child.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return { -1, "could not start" };
    auto output = child.readAllProcessOutput();
    child.waitForProcessToFinish (60000);
    return { (int) child.getExitCode(), output };
}

juce::String bundleArg() { return morva::test::bundleUnderTest().getFullPathName(); }

using morva::host::PluginHost;
} // namespace

namespace
{
/** The "set id (name): value unit" lines a command printed, by the plug-in's own id. */
std::map<juce::String, juce::String> printedSets (const juce::String& output)
{
    std::map<juce::String, juce::String> sets;
    for (const auto& line : juce::StringArray::fromLines (output))
        if (line.startsWith ("set ") && line.contains ("): "))
            sets[line.fromFirstOccurrenceOf ("set ", false, false).upToFirstOccurrenceOf (" ", false, false)]
                = line.fromFirstOccurrenceOf ("): ", false, false);
    return sets;
}

/** The highest sample of a file, in dB of full scale, read here rather than taken from the
    tool's own report. */
float peakDecibelsOf (const juce::File& file)
{
    morva::host::LoadedAudio audio;
    juce::String error;
    if (! morva::host::readAudioFile (file, audio, error))
        return -1000.0f;
    float peak = 0.0f;
    for (int ch = 0; ch < audio.samples.getNumChannels(); ++ch)
        peak = std::max (peak, audio.samples.getMagnitude (ch, 0, audio.samples.getNumSamples()));
    return juce::Decibels::gainToDecibels (peak, -1000.0f);
}
} // namespace

// Each render's settings are heard in the file it writes, measured on the file: a raised trim
// held under the ceiling where the ceiling is set, and let through whole with the limiter
// switched off. The parameters are named in each of the three ways --set takes them.
TEST (CommandLine, RenderAppliesEachSetAndPrintsWhatThePlugInThenHolds)
{
    juce::TemporaryFile out (".wav");
    struct Case
    {
        juce::StringArray sets;
        std::map<juce::String, juce::String> printed;
        float lowestPeak, highestPeak; ///< dBFS
    };
    const Case cases[] = {
        { {}, {}, -8.0f, -1.0f }, // the demo as it comes, under the default ceiling of -0.1 dB
        { { "trim_gain=12 dB" }, { { "trim_gain", "12.0 dB" } }, -0.4f, -0.1f },
        { { PluginHost::vst3IdFor ("lim_ceil") + "=-12", "trim_gain=12" }, { { "lim_ceil", "-12.0 dB" }, { "trim_gain", "12.0 dB" } }, -12.4f, -12.0f },
        { { "lim_mode=SOFT", "lim_ceil=-20 dB", "TRIM=12" },
          { { "lim_mode", "SOFT" }, { "lim_ceil", "-20.0 dB" }, { "trim_gain", "12.0 dB" } }, -20.4f, -20.0f },
        { { "Limiter On=off", "trim_gain=12 dB" }, { { "lim_on", "Off" }, { "trim_gain", "12.0 dB" } }, 7.0f, 9.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sets.joinIntoString (" "));
        juce::StringArray args { "--plugin", bundleArg(), "render", "--demo", out.getFile().getFullPathName() };
        for (const auto& s : c.sets)
            args.addArray ({ "--set", s });
        const auto r = runTool (args);
        ASSERT_EQ (r.exitCode, 0) << r.output;
        EXPECT_EQ (printedSets (r.output), c.printed) << r.output;
        const float peak = peakDecibelsOf (out.getFile());
        EXPECT_GE (peak, c.lowestPeak);
        EXPECT_LE (peak, c.highestPeak);
    }
}

TEST (CommandLine, StateCommandRestoresEverything)
{
    const auto r = runTool ({ "--plugin", bundleArg(), "state" });
    EXPECT_EQ (r.exitCode, 0) << r.output;
    EXPECT_TRUE (r.output.contains ("second save identical")) << r.output;
}

TEST (CommandLine, BadInputGivesOneLineAndAFailureCode)
{
    juce::TemporaryFile notAudio (".wav");
    notAudio.getFile().replaceWithText ("this is not a wave file");
    juce::TemporaryFile out (".wav");
    const auto outPath = out.getFile().getFullPathName();

    struct Case { const char* what; juce::StringArray args; const char* mentions; };
    const Case cases[] = {
        { "missing input", { "--plugin", bundleArg(), "render", "/nonexistent/in.wav", outPath }, "no such file" },
        { "unreadable WAV", { "--plugin", bundleArg(), "render", notAudio.getFile().getFullPathName(), outPath }, "not a readable audio file" },
        { "unknown parameter", { "--plugin", bundleArg(), "render", "--demo", outPath, "--set", "nope=1" }, "unknown parameter id: nope" },
        { "bundle that does not exist", { "--plugin", "/nonexistent/x.vst3", "info" }, "no such plug-in bundle" },
        { "bundle that is not a plug-in", { "--plugin", notAudio.getFile().getFullPathName(), "info" }, "no module" },
        { "unknown command", { "--plugin", bundleArg(), "dance" }, "unknown command" },
        { "bad block size", { "--plugin", bundleArg(), "render", "--demo", outPath, "--block", "0" }, "bad block size" },
    };
    for (const auto& c : cases)
    {
        const auto r = runTool (c.args);
        EXPECT_NE (r.exitCode, 0) << c.what;
        EXPECT_TRUE (r.output.contains (c.mentions)) << c.what << ": " << r.output;
        EXPECT_EQ (r.output.trim().indexOfChar ('\n'), -1) << c.what << ": " << r.output;
    }
}

TEST (CommandLine, SetRefusesWhatItCannotSetBeforeRenderingWithOneLineNamingTheIdAndExitCodeTwo)
{
    juce::TemporaryFile out (".wav");
    const auto outPath = out.getFile().getFullPathName();

    struct Case
    {
        juce::StringArray sets; ///< typed after a good st_width=30
        juce::String quoted;    ///< what the line quotes of the settings, as typed
        const char* id;
        const char* what;
    };
    const auto vst3LimCeil = PluginHost::vst3IdFor ("lim_ceil");
    const Case cases[] = {
        { { "nope=1" }, "--set nope=1: ", "nope", "unknown parameter id" },
        { { "trim_mode=BANANA" }, "--set trim_mode=BANANA: ", "trim_mode", "no item \"BANANA\" (SMART, STRICT, OFF)" },
        { { "lim_tp=maybe" }, "--set lim_tp=maybe: ", "lim_tp", "no item \"maybe\"" },
        { { "st_mode=" }, "--set st_mode=: ", "st_mode", "no item \"\"" },
        { { "trim_gain=abc" }, "--set trim_gain=abc: ", "trim_gain", "not a number: \"abc\"" },
        { { "trim_gain=3 Hz" }, "--set trim_gain=3 Hz: ", "trim_gain", "not a number" },
        { { "eq_freq=12..5" }, "--set eq_freq=12..5: ", "eq_freq", "not a number" },
        { { "trim_gain=100" }, "--set trim_gain=100: ", "trim_gain", "100 is out of range -30.0 .. 30.0 dB" },
        { { "depth=-0.5" }, "--set depth=-0.5: ", "depth", "out of range 0.0 .. 100.0 %" },
        { { "gp_q=9" }, "--set gp_q=9: ", "gp_q", "out of range" },
        { { "out_gain=-80" }, "--set out_gain=-80: ", "out_gain", "out of range -inf .. 12.0 dB" },
        { { "out_gain=13 dB" }, "--set out_gain=13 dB: ", "out_gain", "out of range" },
        // A parameter set twice, in any of its forms: the earlier one is checked too, and a repeat
        // is refused quoting both as typed, whatever the later value.
        { { "depth=abc", "depth=20" }, "--set depth=abc: ", "depth", "not a number: \"abc\"" },
        { { "depth=20", "Depth=abc" }, "--set depth=20 and --set Depth=abc ", "depth", "name the same parameter" },
        { { "depth=20", "depth=20" }, "--set depth=20 and --set depth=20 ", "depth", "name the same parameter" },
        { { "Width=20" }, "--set st_width=30 and --set Width=20 ", "st_width", "name the same parameter" },
        { { "trim_gain=-3", "TRIM=6" }, "--set trim_gain=-3 and --set TRIM=6 ", "trim_gain", "name the same parameter" },
        { { "lim_ceil=-1", vst3LimCeil + "=-2 dB" }, "--set lim_ceil=-1 and --set " + vst3LimCeil + "=-2 dB ", "lim_ceil",
          "name the same parameter" },
        { { "OUT (Ceiling)=-1", "lim_ceil = -2" }, "--set OUT (Ceiling)=-1 and --set lim_ceil = -2 ", "lim_ceil",
          "name the same parameter" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sets.joinIntoString (" "));
        out.getFile().deleteFile();
        // A good setting before the bad one changes nothing: every setting is checked first.
        juce::StringArray args { "--plugin", bundleArg(), "render", "--demo", outPath, "--set", "st_width=30" };
        for (const auto& s : c.sets)
            args.addArray ({ "--set", s });
        const auto r = runTool (args);
        EXPECT_EQ (r.exitCode, 2) << r.output;
        EXPECT_EQ (r.output.trim().indexOfChar ('\n'), -1) << "one line: " << r.output;
        EXPECT_TRUE (r.output.contains (c.quoted)) << "quotes the settings as typed: " << r.output;
        EXPECT_TRUE (r.output.contains (c.id)) << r.output;
        EXPECT_TRUE (r.output.contains (c.what)) << r.output;
        EXPECT_FALSE (out.getFile().exists()) << "nothing was rendered";
    }

    // What a user may type: item names in any case, switch words, numbers with or without the
    // unit, the named bottom of a range or a number there, a value that snaps to the step.
    for (const char* outGain : { "out_gain=-inf", "out_gain=-60" })
    {
        const auto r = runTool ({ "--plugin", bundleArg(), "state", "--set", "trim_mode=smart", "--set", "lim_tp=false", "--set",
                                  "trim_gain=-3 dB", "--set", outGain, "--set", "eq_air_freq=99.5", "--set", "gp_freq=18000",
                                  "--set", "depth=100 %", "--set", "st_mode=MASTER", "--set", "lim_ceil=-0.04" });
        EXPECT_EQ (r.exitCode, 0) << outGain << ": " << r.output;
    }
}

namespace
{
/** A parameter's line of `info`: "  index <tab> id <tab> VST3 id <tab> name <tab> text <tab>
    label <tab> automatable". */
struct InfoLine
{
    int index;
    juce::String id, vst3Id, name, text, label;
    juce::String line;
};

std::vector<InfoLine> parameterLines (const juce::String& output)
{
    std::vector<InfoLine> lines;
    for (const auto& line : juce::StringArray::fromLines (output))
    {
        juce::StringArray columns;
        columns.addTokens (line.trimStart(), "\t", "");
        if (columns.size() != 7 || ! columns[0].containsOnly ("0123456789"))
            continue;
        lines.push_back ({ columns[0].getIntValue(), columns[1], columns[2], columns[3], columns[4], columns[5], line });
    }
    return lines;
}
} // namespace

TEST (CommandLine, InfoShowsEachParametersValueTextAndItsUnitInColumnsOfTheirOwn)
{
    const auto r = runTool ({ "--plugin", bundleArg(), "info" });
    ASSERT_EQ (r.exitCode, 0) << r.output;

    std::map<juce::String, std::pair<juce::String, juce::String>> shown;
    const auto lines = parameterLines (r.output);
    ASSERT_EQ (lines.size(), 56u) << "the fifty-five and the wrapper's bypass: " << r.output;
    for (const auto& l : lines)
        shown[l.id] = { l.text, l.label };
    ASSERT_EQ (shown.size(), 56u);

    struct Case { const char* id; const char* text; const char* label; };
    const Case cases[] = {
        { "trim_gain", "0.0", "dB" },    { "out_gain", "-0.1", "dB" },   { "lim_ceil", "-0.1", "dB" },
        { "gp_freq", "1000.0", "Hz" },   { "gp_q", "1.20", "" },         { "eq_air_freq", "2000", "Hz" },
        { "xover_lo", "88.3", "Hz" },    { "depth", "0.0", "%" },        { "st_width", "0.0", "%" },
        { "eq_air_slope", "0.000", "" }, { "trim_mode", "OFF", "" },     { "lim_tp", "On", "" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (shown[c.id].first, juce::String (c.text)) << c.id;
        EXPECT_EQ (shown[c.id].second, juce::String (c.label)) << c.id;
    }
    for (const auto& [id, textAndLabel] : shown)
    {
        const auto& [text, label] = textAndLabel;
        if (label.isNotEmpty())
        {
            EXPECT_FALSE (text.containsIgnoreCase (label)) << id << ": \"" << text << "\" with the label \"" << label << "\"";
        }
        EXPECT_LE (text.containsChar ('.') ? text.fromLastOccurrenceOf (".", false, false).length() : 0, 3) << id << ": " << text;
    }
}

TEST (CommandLine, InfoNamesEachParameterByTheIdThatSetTakesBesideItsVst3Id)
{
    const auto r = runTool ({ "--plugin", bundleArg(), "info" });
    ASSERT_EQ (r.exitCode, 0) << r.output;
    const auto lines = parameterLines (r.output);
    ASSERT_EQ (lines.size(), 56u) << r.output;

    struct Case { const char* id; int index; const char* name; };
    const Case cases[] = {
        { "lim_ceil", 48, "OUT (Ceiling)" },
        { "trim_mode", 31, "Trim Detect Mode" },
        { "st_mode", 5, "Stereo Mode" },
    };
    for (const auto& c : cases)
    {
        const auto at = std::find_if (lines.begin(), lines.end(), [&c] (const InfoLine& l) { return l.id == c.id; });
        ASSERT_NE (at, lines.end()) << c.id << " is not listed: " << r.output;
        EXPECT_EQ (at->index, c.index) << at->line;
        EXPECT_EQ (at->name, juce::String (c.name)) << at->line;
        EXPECT_TRUE (at->vst3Id.containsOnly ("0123456789")) << at->line;
    }
    EXPECT_EQ (lines.back().id, juce::String ("-")) << "the wrapper's bypass has no id of the plug-in: " << lines.back().line;

    // Every parameter listed is taken by --set in the forms info shows (its own id, its VST3 id,
    // its name, in turns) with a value other than its default, typed as the plug-in writes it
    // with the unit info lists; the state command prints what each then holds and restores it.
    juce::String error;
    const auto plugIn = PluginHost::load (morva::test::bundleUnderTest(), error);
    ASSERT_NE (plugIn, nullptr) << error;
    juce::StringArray args { "--plugin", bundleArg(), "state" };
    std::map<juce::String, juce::String> wanted;
    for (const auto& l : lines)
    {
        if (l.id == "-")
            continue;
        const auto* p = plugIn->findParameter (l.id);
        ASSERT_NE (p, nullptr) << l.line;
        const auto text = p->getText (p->getDefaultValue() < 0.5f ? 0.8f : 0.2f, 128);
        ASSERT_NE (text, l.text) << "a value other than the default: " << l.line;
        const auto withUnit = l.label.isEmpty() ? text : text + " " + l.label;
        const juce::String forms[] { l.id, l.vst3Id, l.name };
        args.addArray ({ "--set", forms[l.index % 3] + "=" + withUnit });
        wanted[l.id] = withUnit;
    }
    const auto set = runTool (args);
    EXPECT_EQ (set.exitCode, 0) << set.output;
    EXPECT_EQ (printedSets (set.output), wanted) << set.output;
    EXPECT_TRUE (set.output.contains ("56 of 56 parameters restored")) << set.output;
}
