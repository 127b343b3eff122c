// Damaged IComponent states handed to the built bundle the way a DAW hands back a project, in
// child programs (state_fuzz_child) so that a crash or a hang is a finding, not the end of the
// test: the case that was running is named, its input kept under the build's artefacts, and
// the run goes on in a new child from the next case. The cases are seeded (a case number names
// the same bytes on every run); every input that ever crashed is kept in state-fixtures/ and
// replayed on every run.

#include "ComponentStateDamage.h"
#include "HostFixture.h"
#include "TestPaths.h"
#include "WatchedChild.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
using morva::test::WatchedChild;

// Far beyond what a case takes on a loaded machine under the sanitizers (milliseconds); a case
// that is still running then is stuck.
constexpr int caseDeadlineMs = 60000;
// Loading the bundle and saving its first state.
constexpr int startDeadlineMs = 120000;
// After this many crashes and hangs the run stops: the test has failed, and each costs a restart.
constexpr int maxFindings = 8;

juce::File artefacts() { return juce::File (morva::test::pathFromEnvironment ("MORVA_ARTEFACT_DIR")).getChildFile ("host-state-fuzz"); }

/** Runs cases 0 .. count - 1 through children, each started at the first case not yet run by
    the arguments argsFrom (from) gives; returns one line per problem found. The input of a case
    that crashed or hung is kept under the artefacts when keepInputs is set. `run` names the
    run's files, so that runs side by side keep apart. */
std::vector<std::string> runInChildren (const juce::String& run, int count,
                                        const std::function<std::vector<std::string> (int from, const std::string& lastInput)>& argsFrom,
                                        const std::function<std::string (int)>& nameOfCase, bool keepInputs)
{
    std::vector<std::string> problems;
    artefacts().createDirectory();
    const auto lastInput = artefacts().getChildFile (run + "-last-input.state").getFullPathName().toStdString();
    int findings = 0;

    for (int from = 0; from < count && findings < maxFindings;)
    {
        WatchedChild child;
        std::string error;
        if (! child.start (argsFrom (from, lastInput), error))
        {
            problems.push_back (error);
            break;
        }

        std::string line;
        if (child.readLine (line, startDeadlineMs) != WatchedChild::Read::line || line != "ready")
        {
            child.stop();
            problems.push_back ("the child did not start: " + line + " (" + child.howItEnded() + ")");
            break;
        }

        int current = -1;
        bool ended = false;
        for (;;)
        {
            const auto read = child.readLine (line, caseDeadlineMs);
            if (read == WatchedChild::Read::line)
            {
                if (line == "end")
                {
                    ended = true;
                    break;
                }
                const auto space = line.find (' ');
                const auto word = line.substr (0, space);
                const int index = from + std::atoi (line.c_str() + space + 1);
                const auto rest = line.substr (std::min (line.size(), line.find (' ', space + 1)));
                if (word == "case")
                    current = index;
                else if (word == "done")
                    current = -1;
                else
                    problems.push_back ("case " + std::to_string (index) + " (" + nameOfCase (index) + "):" + rest);
                continue;
            }

            // Crashed or stuck in case `current`: keep its input, go on after it.
            if (read == WatchedChild::Read::timedOut)
                child.stop();
            const auto how = read == WatchedChild::Read::timedOut ? std::string ("still running after ") + std::to_string (caseDeadlineMs / 1000) + " s"
                                                                  : child.howItEnded();
            if (current < 0)
            {
                problems.push_back ("the child ended between cases: " + how);
                return problems;
            }
            std::string kept;
            if (keepInputs)
            {
                const auto file = artefacts().getChildFile (run + "-case-" + juce::String (current) + ".state");
                juce::File (lastInput).copyFileTo (file);
                kept = "; its input is kept as " + file.getFullPathName().toStdString();
            }
            problems.push_back ("case " + std::to_string (current) + " (" + nameOfCase (current) + "): " + how + kept);
            ++findings;
            from = current + 1;
            break;
        }

        if (ended)
        {
            if (child.howItEnded() != "exit code 0")
                problems.push_back ("the child ran every case but then ended with " + child.howItEnded());
            break;
        }
    }
    return problems;
}

std::string bundlePath() { return morva::test::bundleUnderTest().getFullPathName().toStdString(); }

std::string allOf (const std::vector<std::string>& lines)
{
    std::string s;
    for (const auto& l : lines)
        s += "\n  " + l;
    return s;
}
} // namespace

TEST (HostStateFuzz, SeededDamageToTheComponentStateNeitherCrashesNorHangsTheHost)
{
    constexpr int cases = 3600;
    constexpr auto seed = "0x42d4a6e";
    const auto problems = runInChildren (
        "seeded", cases,
        [] (int from, const std::string& lastInput) {
            return std::vector<std::string> { morva::test::pathFromEnvironment ("MORVA_STATE_FUZZ_CHILD"), bundlePath(), lastInput, "cases", seed, std::to_string (from), std::to_string (cases) };
        },
        [] (int index) { return std::string (morva::test::nameOf (morva::test::kindOfCase (index))); },
        true);
    EXPECT_TRUE (problems.empty()) << problems.size() << " problems:" << allOf (problems)
                                   << "\n(an input that crashed or hung belongs in tests/host/state-fixtures/ once mended)";
}

TEST (HostStateFuzz, EveryStateThatOnceCrashedTheHostLoadsSafely)
{
    const auto files = juce::File (morva::test::pathFromEnvironment ("MORVA_HOST_STATE_FIXTURES")).findChildFiles (juce::File::findFiles, false, "*.state*");
    ASSERT_FALSE (files.isEmpty()) << morva::test::pathFromEnvironment ("MORVA_HOST_STATE_FIXTURES");

    std::vector<std::string> paths;
    for (const auto& f : files)
        paths.push_back (f.getFullPathName().toStdString());
    std::sort (paths.begin(), paths.end());

    const auto problems = runInChildren (
        "fixtures", (int) paths.size(),
        [&] (int from, const std::string& lastInput) {
            std::vector<std::string> args { morva::test::pathFromEnvironment ("MORVA_STATE_FUZZ_CHILD"), bundlePath(), lastInput, "replay" };
            args.insert (args.end(), paths.begin() + from, paths.end());
            return args;
        },
        [&] (int index) { return juce::File (paths[(std::size_t) index]).getFileName().toStdString(); },
        false);
    EXPECT_TRUE (problems.empty()) << problems.size() << " problems:" << allOf (problems);
}
