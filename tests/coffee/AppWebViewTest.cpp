// The built app with its web view, run as a user runs it, with every one of the user's folders
// pointed into a folder of the test's own: what two runs of the web view leave behind, and what
// stays running once the app is killed.

#include "Pixels.h"
#include "ProcessTree.h"
#include "ScreenGrab.h"
#include "XDesktop.h"
#include "WaitUntil.h"
#include "TestPaths.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <optional>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace
{
using morva::test::waitUntil;

/** A generous limit for what the app does by itself, meant for a slow, loaded machine. */
constexpr int appLimitMs = 120000;

/** A user of the app: a home with the XDG folders, a runtime folder and a temporary folder, all
    inside one scratch folder. */
class ScratchUser
{
public:
    ScratchUser()
    {
        for (const auto* folder : { "home/.config", "home/.cache", "home/.local/share", "home/.local/state", "run", "tmp" })
            root.getChildFile (folder).createDirectory();
        root.getChildFile ("run").setExecutePermission (true);
        ::chmod (root.getChildFile ("run").getFullPathName().toRawUTF8(), 0700);
    }
    ~ScratchUser() { root.deleteRecursively(); }

    std::vector<std::string> environment (const char* debugValue) const
    {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e)
        {
            const juce::String entry (*e);
            const auto name = entry.upToFirstOccurrenceOf ("=", false, false);
            if (name.startsWith ("XDG_") || name == "HOME" || name == "TMPDIR" || name.startsWith ("MORVA_"))
                continue;
            env.push_back (*e);
        }
        const auto at = [this] (const char* path) { return root.getChildFile (path).getFullPathName().toStdString(); };
        env.push_back ("HOME=" + at ("home"));
        env.push_back ("XDG_CONFIG_HOME=" + at ("home/.config"));
        env.push_back ("XDG_CACHE_HOME=" + at ("home/.cache"));
        env.push_back ("XDG_DATA_HOME=" + at ("home/.local/share"));
        env.push_back ("XDG_STATE_HOME=" + at ("home/.local/state"));
        env.push_back ("XDG_RUNTIME_DIR=" + at ("run"));
        env.push_back ("TMPDIR=" + at ("tmp"));
        if (debugValue != nullptr)
            env.push_back (std::string ("MORVA_SHOGI_DEBUG=") + debugValue);
        return env;
    }

    juce::File log() const { return root.getChildFile ("tmp/MORVA_shogi_web_log.txt"); }
    juce::File settings() const { return root.getChildFile ("home/.config/DRAVIK/MORVA"); }

    /** Every path outside the settings folder (and the folders that lead to it), but for the
        debug log the run asked for. */
    std::set<juce::String> outsideSettings() const
    {
        std::set<juce::String> paths;
        for (const auto& f : root.findChildFiles (juce::File::findFilesAndDirectories, true))
            if (! f.isAChildOf (settings()) && f != settings() && ! settings().isAChildOf (f) && f != log())
                paths.insert (f.getRelativePathFrom (root));
        return paths;
    }

    const juce::File root = juce::File::createTempFile ("user");
};

/** The app, started in the scratch user's world. */
class App
{
public:
    App (const ScratchUser& user, const char* debugValue)
    {
        const std::string path (morva::test::pathFromEnvironment ("MORVA_STANDALONE_APP"));
        auto env = user.environment (debugValue);
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back (e.data());
        envp.push_back (nullptr);
        char* argv[] = { const_cast<char*> (path.c_str()), nullptr };
        spawnError = ::posix_spawn (&pid, path.c_str(), nullptr, nullptr, argv, envp.data());
        if (spawnError != 0)
            pid = -1;
    }

    /** Why the app did not start, for a failing check. */
    std::string whyNotStarted() const { return "cannot start " + morva::test::pathFromEnvironment ("MORVA_STANDALONE_APP") + ": " + std::strerror (spawnError); }

    ~App() { stop (SIGKILL); }

    /** Whether the app still runs. One that ended is reaped here, its status kept. */
    bool isRunning()
    {
        int status = 0;
        if (pid > 0 && ! endStatus && ::waitpid (pid, &status, WNOHANG) == pid)
            endStatus = status;
        return pid > 0 && ! endStatus;
    }

    /** How the app ended, for a failing check (its own messages are in the test's output). */
    std::string howItEnded() const
    {
        if (! endStatus)
            return "it still runs";
        if (WIFSIGNALED (*endStatus))
            return "killed by signal " + std::to_string (WTERMSIG (*endStatus)) + " (" + ::strsignal (WTERMSIG (*endStatus)) + ")";
        return "exit code " + std::to_string (WEXITSTATUS (*endStatus));
    }

    /** Waits until the condition holds while the app runs. An app that ends on the way, crashed
        or stopped by a sanitizer's report, fails the wait at once with how it ended, rather than
        leaving it to run out its limit. */
    template <typename Condition>
    ::testing::AssertionResult runsUntil (Condition condition, int limitMs = appLimitMs)
    {
        const bool held = waitUntil ([this, &condition] { return ! isRunning() || condition(); }, limitMs);
        if (! isRunning())
            return ::testing::AssertionFailure() << "the app ended: " << howItEnded() << "; ";
        return held ? ::testing::AssertionSuccess() : ::testing::AssertionFailure();
    }

    /** The app's exit status once it has ended by itself (waitpid's form), or nothing when it
        is still running after the limit. */
    std::optional<int> exitStatusWithin (int limitMs)
    {
        waitUntil ([this] { return ! isRunning(); }, limitMs);
        return endStatus;
    }

    /** Ends the app (when it still runs) and waits for it. */
    void stop (int signal)
    {
        if (! isRunning())
            return;
        ::kill (pid, signal);
        int status = 0;
        ::waitpid (pid, &status, 0);
        endStatus = status;
    }

    pid_t pid = -1;
    int spawnError = 0;

private:
    std::optional<int> endStatus;
};

/** The web view's processes below the app: its child (the app with the engine's child
    switch) and the engine's own. */
std::set<pid_t> webProcessesOf (pid_t app)
{
    std::set<pid_t> web;
    for (const auto pid : morva::test::descendantsOf (app))
    {
        const auto command = morva::test::commandLineOf (pid);
        if (command.contains ("--juce-gtkwebkitfork-child") || command.contains ("WebKit"))
            web.insert (pid);
    }
    return web;
}

/** Nothing the app started runs any more: the web view's processes, or a helper program the
    toolkit asked for a setting, which may write into the user's folders after the app has ended. */
bool nothingRunsBelow (const App& app)
{
    const auto below = morva::test::descendantsOf (app.pid);
    return std::none_of (below.begin(), below.end(), [] (pid_t p) { return morva::test::isAlive (p); });
}

/** A window that was not on the desktop before shows a drawn picture: the app's editor, which
    is built (its folders made) before it paints. A child the app starts at once may put up a
    window of its own first, so a new window alone says nothing. */
bool showsItsEditor (const std::vector<morva::test::DesktopWindow>& before)
{
    const auto screen = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);
    for (const auto& w : morva::test::listTopLevelWindows())
    {
        const bool isNew = std::none_of (before.begin(), before.end(), [&w] (const auto& b) { return b.id == w.id; });
        if (isNew && morva::test::distinctColours (morva::test::grabScreen (w.bounds.getIntersection (screen))) > 200)
            return true;
    }
    return false;
}

/** What two runs added outside the settings folder to what the app leaves without a web view. */
std::vector<juce::String> addedTo (const std::set<juce::String>& baseline, const ScratchUser& user)
{
    const auto after = user.outsideSettings();
    std::vector<juce::String> added;
    std::set_difference (after.begin(), after.end(), baseline.begin(), baseline.end(), std::back_inserter (added));
    return added;
}

/** Closes the app as a user does, with its window's close button (its windows are those that
    came after `windowsBefore`), and checks that it ends cleanly: a plain exit with status 0, no
    crash on the way out. */
void closeAsAUserDoes (App& app, const std::vector<morva::test::DesktopWindow>& windowsBefore)
{
    for (const auto& w : morva::test::listTopLevelWindows())
        if (std::none_of (windowsBefore.begin(), windowsBefore.end(), [&w] (const auto& b) { return b.id == w.id; }))
            morva::test::requestWindowClose (w.id);
    const auto status = app.exitStatusWithin (appLimitMs);
    ASSERT_TRUE (status.has_value()) << "the app did not end when its window was closed";
    EXPECT_TRUE (WIFEXITED (*status)) << (WIFSIGNALED (*status) ? ::strsignal (WTERMSIG (*status)) : "");
    EXPECT_EQ (WIFEXITED (*status) ? WEXITSTATUS (*status) : -1, 0);
}
} // namespace

TEST (AppWebView, TwoRunsLeaveNothingOutsideTheSettingsFolder)
{
    ScratchUser user;

    // What the app leaves without a web view: its own settings and folders, and the toolkit's
    // traces, all made while it starts.
    {
        const auto before = morva::test::listTopLevelWindows();
        App app (user, nullptr);
        ASSERT_GT (app.pid, 0) << app.whyNotStarted();
        ASSERT_TRUE (app.runsUntil ([&before] { return showsItsEditor (before); })) << "the app's editor did not come up";
        ASSERT_TRUE (app.runsUntil ([&app] { return nothingRunsBelow (app); })) << "a helper kept running";
        app.stop (SIGTERM);
    }
    const auto baseline = user.outsideSettings();

    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE (run);
        user.log().deleteFile();
        App app (user, "close"); // opens the web view by itself, and the page closes it 3 s after it is ready
        ASSERT_GT (app.pid, 0) << app.whyNotStarted();
        ASSERT_TRUE (app.runsUntil ([&user] { return user.log().loadFileAsString().contains ("ready\t"); })) << user.log().loadFileAsString();
        EXPECT_FALSE (webProcessesOf (app.pid).empty());
        ASSERT_TRUE (app.runsUntil ([&app] { return nothingRunsBelow (app); })) << "the web view did not close";
        // The app sweeps what the web view's run left once its child has ended.
        EXPECT_TRUE (app.runsUntil ([&] { return addedTo (baseline, user).empty(); }));
        app.stop (SIGTERM);
    }

    const auto added = addedTo (baseline, user);
    EXPECT_TRUE (added.empty()) << juce::StringArray (added.data(), (int) added.size()).joinIntoString ("\n");

    // The engine's files are kept, in one place inside the settings folder.
    EXPECT_TRUE (user.settings().getChildFile ("WebKit").isDirectory());
}

TEST (AppWebView, ClosedAfterTheWebViewRanTheAppEndsCleanly)
{
    ScratchUser user;
    const auto windowsBefore = morva::test::listTopLevelWindows();
    App app (user, "close"); // opens the web view by itself, and the page closes it 3 s after it is ready
    ASSERT_GT (app.pid, 0) << app.whyNotStarted();
    ASSERT_TRUE (app.runsUntil ([&user] { return user.log().loadFileAsString().contains ("ready\t"); })) << user.log().loadFileAsString();
    ASSERT_TRUE (app.runsUntil ([&app] { return webProcessesOf (app.pid).empty(); })) << "the web view did not close";
    ASSERT_TRUE (app.runsUntil ([&app] { return nothingRunsBelow (app); })) << "a helper kept running";
    closeAsAUserDoes (app, windowsBefore);
}

TEST (AppWebView, KillingTheAppLeavesNoWebProcessRunning)
{
    ScratchUser user;
    App app (user, "1");
    ASSERT_GT (app.pid, 0) << app.whyNotStarted();
    ASSERT_TRUE (app.runsUntil ([&user] { return user.log().loadFileAsString().contains ("ready\t"); })) << user.log().loadFileAsString();

    const auto web = webProcessesOf (app.pid);
    ASSERT_GE (web.size(), 2u) << "the web view's child and the engine's processes";
    app.stop (SIGKILL);

    EXPECT_TRUE (waitUntil ([&web]
    {
        return std::none_of (web.begin(), web.end(), [] (pid_t p) { return morva::test::isAlive (p); });
    }, appLimitMs)) << "a web process outlived the app";
}
