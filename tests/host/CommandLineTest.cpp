#include "HostFixture.h"
#include "TestPaths.h"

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
