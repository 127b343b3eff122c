#include "HostFixture.h"
#include "TestPaths.h"

#include <algorithm>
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
} // namespace

TEST (CommandLine, RendersAFileThroughThePlugin)
{
    juce::TemporaryFile out (".wav");
    const auto r = runTool ({ "--plugin", bundleArg(), "render", "--demo", out.getFile().getFullPathName(), "--set", "trim_gain=-3" });
    ASSERT_EQ (r.exitCode, 0) << r.output;
    EXPECT_TRUE (r.output.contains ("input:") && r.output.contains ("output:")) << r.output;
    EXPECT_GT (out.getFile().getSize(), 100000);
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
        const char* set;
        const char* id;
        const char* what;
    };
    const Case cases[] = {
        { "nope=1", "nope", "unknown parameter id" },
        { "trim_mode=BANANA", "trim_mode", "no item \"BANANA\" (SMART, STRICT, OFF)" },
        { "lim_tp=maybe", "lim_tp", "no item \"maybe\"" },
        { "st_mode=", "st_mode", "no item \"\"" },
        { "trim_gain=abc", "trim_gain", "not a number: \"abc\"" },
        { "trim_gain=3 Hz", "trim_gain", "not a number" },
        { "eq_freq=12..5", "eq_freq", "not a number" },
        { "trim_gain=100", "trim_gain", "100 is out of range -30.0 .. 30.0 dB" },
        { "depth=-0.5", "depth", "out of range 0.0 .. 100.0 %" },
        { "gp_q=9", "gp_q", "out of range" },
        { "out_gain=-80", "out_gain", "out of range -inf .. 12.0 dB" },
        { "out_gain=13 dB", "out_gain", "out of range" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.set);
        out.getFile().deleteFile();
        // A good setting before the bad one changes nothing: every setting is checked first.
        const auto r = runTool ({ "--plugin", bundleArg(), "render", "--demo", outPath, "--set", "trim_gain=-3", "--set", c.set });
        EXPECT_EQ (r.exitCode, 2) << r.output;
        EXPECT_EQ (r.output.trim().indexOfChar ('\n'), -1) << "one line: " << r.output;
        EXPECT_TRUE (r.output.contains (juce::String ("--set ") + c.set + ": ")) << "names the setting: " << r.output;
        EXPECT_TRUE (r.output.contains (c.id)) << r.output;
        EXPECT_TRUE (r.output.contains (c.what)) << r.output;
        EXPECT_FALSE (out.getFile().exists()) << "nothing was rendered";
    }

    // What a user may type: item names in any case, switch words, numbers with or without the
    // unit, the named bottom of a range, a value that snaps to the step.
    const auto r = runTool ({ "--plugin", bundleArg(), "state", "--set", "trim_mode=smart", "--set", "lim_tp=false", "--set",
                              "trim_gain=-3 dB", "--set", "out_gain=-inf", "--set", "out_gain=-60", "--set", "eq_air_freq=99.5",
                              "--set", "gp_freq=18000", "--set", "depth=100 %", "--set", "st_mode=MASTER", "--set", "lim_ceil=-0.04" });
    EXPECT_EQ (r.exitCode, 0) << r.output;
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

    // Every id listed is taken by --set, with the default text listed beside it (and its unit):
    // what info shows is what a user can type.
    juce::StringArray args { "--plugin", bundleArg(), "state" };
    for (const auto& l : lines)
        if (l.id != "-")
            args.addArray ({ "--set", l.id + "=" + (l.label.isEmpty() ? l.text : l.text + " " + l.label) });
    const auto set = runTool (args);
    EXPECT_EQ (set.exitCode, 0) << set.output;
    EXPECT_TRUE (set.output.contains ("56 of 56 parameters restored")) << set.output;
}
