// The coffee break through the built bundle, as a user at a DAW meets it: the footer's coffee
// button, the question, the game's own window on the desktop, closing it and closing the
// editor under it. The clicks are real pointer clicks on the private X server.

#include "DesktopWaits.h"
#include "EditorWindow.h"
#include "HostFixture.h"
#include "MessagePump.h"
#include "ScopedSettingsFolder.h"
#include "ScreenGrab.h"
#include "XDesktop.h"
#include "ProcessTree.h"
#include "ScopedEnv.h"
#include "TestPaths.h"

#include <map>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using morva::host::EditorWindow;
using morva::test::DesktopWindow;

namespace
{
using morva::test::closeAndSettle;
using morva::test::countThreads;
using morva::test::settleUntil;
using morva::test::settleUntilDrawn;
using morva::test::settleUntilGone;

/** The call-out's content in a screen that changed: the one colour most of the new pixels
    share (the question's plain background), and where it lies. */
juce::Rectangle<int> findQuestion (const juce::Image& before, const juce::Image& after)
{
    std::map<juce::uint32, int> counts;
    for (int y = 0; y < after.getHeight(); ++y)
        for (int x = 0; x < after.getWidth(); ++x)
            if (after.getPixelAt (x, y) != before.getPixelAt (x, y))
                ++counts[after.getPixelAt (x, y).getARGB()];
    if (counts.empty())
        return {};

    const auto background = std::max_element (counts.begin(), counts.end(), [] (auto& a, auto& b) { return a.second < b.second; })->first;
    juce::Rectangle<int> area;
    for (int y = 0; y < after.getHeight(); ++y)
        for (int x = 0; x < after.getWidth(); ++x)
            if (after.getPixelAt (x, y).getARGB() == background && after.getPixelAt (x, y) != before.getPixelAt (x, y))
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });
    if (area.isEmpty())
        return {};

    // Stray pixels of the same colour may widen the area; the question's top row is its
    // background from edge to edge, the longest run of it.
    int bestStart = area.getX(), bestLength = 0;
    for (int x = area.getX(); x < area.getRight();)
    {
        int end = x;
        while (end < area.getRight() && after.getPixelAt (end, area.getY()).getARGB() == background)
            ++end;
        if (end - x > bestLength)
        {
            bestStart = x;
            bestLength = end - x;
        }
        x = end + 1;
    }
    return { bestStart, area.getY(), bestLength, area.getHeight() };
}

/** Windows on the desktop now that were not there before. */
std::vector<DesktopWindow> newWindows (const std::vector<DesktopWindow>& before)
{
    std::vector<DesktopWindow> added;
    for (const auto& w : morva::test::listTopLevelWindows())
        if (std::none_of (before.begin(), before.end(), [&w] (const DesktopWindow& b) { return b.id == w.id; }))
            added.push_back (w);
    return added;
}

void saveArtefact (const juce::Image& image, const char* name)
{
    const auto folder = juce::File (morva::test::pathFromEnvironment ("MORVA_ARTEFACT_DIR")).getChildFile ("coffee");
    folder.createDirectory();
    const auto file = folder.getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

/** The horizontal centres of the labels in the question's button row (y 92 to 120): runs of
    lit columns wider than a button's outline. */
std::vector<int> buttonLabelCentres (const juce::Image& question)
{
    const auto background = question.getPixelAt (2, 100).getBrightness();
    std::vector<int> centres;
    int runStart = -1, lastLit = -100;
    const auto closeRun = [&]
    {
        if (runStart >= 0 && lastLit - runStart >= 5)
            centres.push_back ((runStart + lastLit) / 2);
    };
    for (int x = 0; x < question.getWidth(); ++x)
    {
        bool lit = false;
        for (int y = 98; y < 114 && ! lit; ++y)
            lit = std::abs (question.getPixelAt (x, y).getBrightness() - background) > 0.25f;
        if (! lit)
            continue;
        // Letters of one label are closer together than a label and an outline.
        if (x - lastLit > 6)
        {
            closeRun();
            runStart = x;
        }
        lastLit = x;
    }
    closeRun();
    return centres;
}

/** Every file and folder under a folder, by relative path. */
juce::StringArray listTree (const juce::File& folder)
{
    juce::StringArray paths;
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, true))
        paths.add (f.getRelativePathFrom (folder));
    paths.sort (false);
    return paths;
}

/** Whether a process below this one (the helper is started by the plug-in in this process) runs
    a program of that name; another test's helper, beside this one on the machine, does not count. */
bool isProcessRunningProgram (const juce::String& name)
{
    for (const auto pid : morva::test::descendantsOf (::getpid()))
        if (morva::test::isAlive (pid)
            && juce::File ("/proc/" + juce::String (pid) + "/exe").getLinkedTarget().getFileName().startsWith (name))
            return true;
    return false;
}

class CoffeeBreakTest : public morva::test::HostTest
{
protected:
    /** Clicks the footer's coffee button and finds the question it brings up (empty when none
        came up). */
    juce::Rectangle<int> askForCoffee (const EditorWindow& window)
    {
        const auto editor = window.getEditor()->getScreenBounds();
        const auto before = morva::test::grabScreen (editor);
        morva::test::clickOnDesktop (editor.getPosition() + juce::Point<int> (928, 836));

        juce::Rectangle<int> question;
        settleUntil ([&]
        {
            question = findQuestion (before, morva::test::grabScreen (editor));
            return question.getWidth() >= 290 && question.getHeight() >= 120;
        });
        return question.isEmpty() ? question : question + editor.getPosition();
    }

    /** Opens the editor's window and waits until it shows the rack, so that it can be clicked. */
    std::unique_ptr<EditorWindow> openEditor()
    {
        auto window = EditorWindow::open (host->instance());
        if (window != nullptr)
        {
            EXPECT_TRUE (settleUntilDrawn (window->getEditor()->getScreenBounds())) << "the editor did not draw itself";
        }
        return window;
    }

    /** Chooses the game in the question and returns its drawn window. */
    DesktopWindow openGame (juce::Rectangle<int> question)
    {
        const auto before = morva::test::listTopLevelWindows();
        // The game button: 50, 92, 95 x 28 in the 300 x 134 question.
        morva::test::clickOnDesktop (question.getPosition() + juce::Point<int> (97, 106));
        DesktopWindow game;
        settleUntil ([&]
        {
            const auto added = newWindows (before);
            if (added.empty())
                return false;
            game = added.back();
            return true;
        });
        // Listed is not yet drawn: wait for the game's white screen (checked again by the caller).
        if (game.id != 0)
            settleUntil ([&game] { return morva::test::grabScreen (game.bounds).getPixelAt (240, 360) == juce::Colours::white; });
        return game;
    }

    morva::test::ScopedSettingsFolder settingsFolder;
};
} // namespace

TEST_F (CoffeeBreakTest, TheCoffeeButtonOpensTheGameInAWindowOfItsOwn)
{
    auto window = openEditor();
    ASSERT_NE (window, nullptr);

    const auto question = askForCoffee (*window);
    ASSERT_FALSE (question.isEmpty()) << "no question came up";
    EXPECT_EQ (question.getWidth(), 300);
    EXPECT_EQ (question.getHeight(), 134);
    saveArtefact (morva::test::grabScreen (question), "question.png");
    // Three labels, game, shogi and close, centred in their buttons at 14, 105 and 196, 90 wide.
    const auto labels = buttonLabelCentres (morva::test::grabScreen (question));
    ASSERT_EQ (labels.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR (labels[i], 59 + 91 * (int) i, 3) << i;

    const auto game = openGame (question);
    ASSERT_NE (game.id, 0u) << "no game window came up";

    // The test display is 2560 x 2048 without panels: the whole skin set fits at zoom 1.5, so
    // the game screen is 480 x 720 beside a 48-pixel strip.
    EXPECT_EQ (game.bounds.getWidth(), 528);
    EXPECT_EQ (game.bounds.getHeight(), 720);
    EXPECT_GE (game.bounds.getY(), 30) << "at least 30 pixels below the top of the user area";
    EXPECT_TRUE (morva::test::isKeptAbove (game.id));

    const auto shot = morva::test::grabScreen (game.bounds);
    saveArtefact (shot, "game_window.png");
    EXPECT_EQ (shot.getPixelAt (240, 360), juce::Colours::white) << "the game screen";
    for (int slot = 0; slot < 3; ++slot)
    {
        // Each icon of the strip: white or coloured cells on black, in its 39-pixel slot.
        int lit = 0;
        for (int y = slot * 39; y < slot * 39 + 45; ++y)
            for (int x = 481; x < 528; ++x)
                lit += shot.getPixelAt (x, y).getBrightness() > 0.3f ? 1 : 0;
        EXPECT_GT (lit, 40) << "slot " << slot;
    }

    // The system's close button, pressed twice: the window goes, once.
    morva::test::requestWindowClose (game.id);
    morva::test::requestWindowClose (game.id);
    ASSERT_TRUE (settleUntilGone (game.id));
    // The question is found by what changed on the screen: the editor must first have drawn
    // itself again where the game covered it.
    const auto uncovered = game.bounds.getIntersection (window->getEditor()->getScreenBounds());
    if (! uncovered.isEmpty())
    {
        ASSERT_TRUE (settleUntilDrawn (uncovered)) << "the editor did not draw again under the closed window";
    }

    // The editor let go of it: the button asks again rather than raising a window.
    const auto again = askForCoffee (*window);
    EXPECT_FALSE (again.isEmpty());

    EXPECT_TRUE (closeAndSettle (window));
}

TEST_F (CoffeeBreakTest, ClosingTheEditorWithTheGameOpenLeavesNothingRunning)
{
    // A first opening starts what the plug-in starts once per process: the question, for one,
    // loads the web engine's libraries, which keep a thread of their own.
    const auto desktopAtStart = morva::test::listTopLevelWindows();
    {
        auto warmUp = openEditor();
        ASSERT_NE (warmUp, nullptr);
        ASSERT_FALSE (askForCoffee (*warmUp).isEmpty());
        warmUp.reset();
        ASSERT_TRUE (settleUntil ([&desktopAtStart] { return newWindows (desktopAtStart).empty(); }));
    }
    const auto windowsBefore = morva::test::listTopLevelWindows();
    const int threadsBefore = countThreads();

    auto window = openEditor();
    ASSERT_NE (window, nullptr);
    const auto question = askForCoffee (*window);
    ASSERT_FALSE (question.isEmpty());
    const auto game = openGame (question);
    ASSERT_NE (game.id, 0u);

    // The plug-in closes its windows and stops its threads through the message loop: give it
    // the time a slow machine needs, then check.
    window.reset();
    settleUntil ([&] { return newWindows (windowsBefore).empty() && countThreads() <= threadsBefore; });
    EXPECT_TRUE (newWindows (windowsBefore).empty()) << "a window was left on the desktop";
    EXPECT_LE (countThreads(), threadsBefore) << "a thread was left running";
}

TEST_F (CoffeeBreakTest, ShogiOpensTheWebViewAndLeavesNothingBehindWhenClosed)
{
    // The user's folders of this run, and the log the marker file asks for.
    const auto scratch = juce::File::createTempFile ("user");
    for (const auto* folder : { "cache", "data", "tmp", "log" })
        ASSERT_TRUE (scratch.getChildFile (folder).createDirectory());
    morva::test::ScopedEnv cache ("XDG_CACHE_HOME", scratch.getChildFile ("cache").getFullPathName().toRawUTF8());
    morva::test::ScopedEnv data ("XDG_DATA_HOME", scratch.getChildFile ("data").getFullPathName().toRawUTF8());
    morva::test::ScopedEnv tmp ("TMPDIR", scratch.getChildFile ("tmp").getFullPathName().toRawUTF8());
    settingsFolder.file ("shogi_debug.txt").replaceWithText (scratch.getChildFile ("log").getFullPathName());
    const auto log = scratch.getChildFile ("log/shogi_web_log.txt");

    auto window = openEditor();
    ASSERT_NE (window, nullptr);
    const auto question = askForCoffee (*window);
    ASSERT_FALSE (question.isEmpty());
    // What the editor itself leaves (the framework asks the desktop settings for its theme).
    const auto userCache = listTree (scratch.getChildFile ("cache")), userData = listTree (scratch.getChildFile ("data"));

    const auto before = morva::test::listTopLevelWindows();
    morva::test::clickOnDesktop (question.getPosition() + juce::Point<int> (150, 106));
    DesktopWindow shogi;
    ASSERT_TRUE (settleUntil ([&]
    {
        const auto added = newWindows (before);
        if (! added.empty())
            shogi = added.back();
        return ! added.empty();
    }));

    // The bundle's helper runs the page, which the archive serves and which becomes ready.
    ASSERT_TRUE (settleUntil ([&log] { return log.loadFileAsString().contains ("ready\t"); }, 120000)) << log.loadFileAsString();
    EXPECT_TRUE (isProcessRunningProgram ("temp_")) << "the helper program is not running";
    settleUntilDrawn (shogi.bounds); // only for the picture kept below
    saveArtefact (morva::test::grabScreen (shogi.bounds), "shogi_window.png");
    EXPECT_TRUE (settingsFolder.folder().getChildFile ("WebKit").isDirectory()) << "the engine keeps its files elsewhere";

    morva::test::requestWindowClose (shogi.id);
    ASSERT_TRUE (settleUntilGone (shogi.id));
    ASSERT_TRUE (settleUntil ([] { return ! isProcessRunningProgram ("temp_"); })) << "the helper outlived its window";

    // Nothing in the user's own folders, and no run's folder left inside the settings folder,
    // once the plug-in has swept up after the helper.
    const auto userTree = [&scratch] (const char* name) { return listTree (scratch.getChildFile (name)); };
    const auto runFolders = [this]
    {
        juce::StringArray found;
        for (const auto& path : listTree (settingsFolder.folder().getChildFile ("WebKit")))
            if (path.contains ("juce_linux_subprocess"))
                found.add (path);
        return found;
    };
    settleUntil ([&]
    {
        return userTree ("cache") == userCache && userTree ("data") == userData && userTree ("tmp").isEmpty() && runFolders().isEmpty();
    }, 120000);
    EXPECT_EQ (userTree ("cache"), userCache) << userTree ("cache").joinIntoString (" ");
    EXPECT_EQ (userTree ("data"), userData) << userTree ("data").joinIntoString (" ");
    EXPECT_TRUE (userTree ("tmp").isEmpty()) << userTree ("tmp").joinIntoString (" ");
    EXPECT_TRUE (runFolders().isEmpty()) << runFolders().joinIntoString (" ");

    EXPECT_TRUE (closeAndSettle (window));
    scratch.deleteRecursively();
}

// Run only as the child of the test below: opens the web view through the bundle, says so, and
// waits to be killed.
TEST_F (CoffeeBreakTest, DISABLED_HoldsTheWebViewOpenUntilKilled)
{
    const char* readyFile = std::getenv ("MORVA_TEST_READY_FILE");
    if (readyFile == nullptr)
        GTEST_SKIP() << "run by KillingTheHostLeavesNoWebProcessRunning";

    const auto logFolder = juce::File (readyFile).getParentDirectory().getChildFile ("log");
    logFolder.createDirectory();
    settingsFolder.file ("shogi_debug.txt").replaceWithText (logFolder.getFullPathName());

    auto window = openEditor();
    ASSERT_NE (window, nullptr);
    const auto question = askForCoffee (*window);
    ASSERT_FALSE (question.isEmpty());
    morva::test::clickOnDesktop (question.getPosition() + juce::Point<int> (150, 106));
    ASSERT_TRUE (settleUntil ([&logFolder] { return logFolder.getChildFile ("shogi_web_log.txt").loadFileAsString().contains ("ready\t"); }, 120000));

    juce::File (readyFile).replaceWithText ("ready");

    // Hold the web view open, the message loop running as a host's does, until the parent test
    // kills this process; a child whose parent died first (and so was handed to another) ends.
    const auto parent = ::getppid();
    while (::getppid() == parent)
    {
        morva::test::deliverPostedMessages();
        juce::Thread::sleep (5);
    }
}

TEST (CoffeeBreakProcess, KillingTheHostLeavesNoWebProcessRunning)
{
    const auto scratch = juce::File::createTempFile ("killed_host");
    ASSERT_TRUE (scratch.createDirectory());
    const auto readyFile = scratch.getChildFile ("ready");

    auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (! juce::String (*e).startsWith ("TMPDIR=") && ! juce::String (*e).startsWith ("DISPLAY="))
            env.push_back (*e);
    env.push_back ("TMPDIR=" + scratch.getFullPathName().toStdString());
    env.push_back ("MORVA_TEST_READY_FILE=" + readyFile.getFullPathName().toStdString());
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back (e.data());
    envp.push_back (nullptr);
    std::string filter = "--gtest_filter=CoffeeBreakTest.DISABLED_HoldsTheWebViewOpenUntilKilled";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = { self.data(), disabled.data(), filter.data(), nullptr };

    pid_t hostPid = -1;
    ASSERT_EQ (::posix_spawn (&hostPid, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    const auto waitFor = [] (auto condition, int limitMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) limitMs;
        while (! condition() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (20);
        return condition();
    };
    // The host gives up by itself when its web view is not ready within its own limits, so wait
    // for the one or the other: a shorter limit here would fail a host that is only slow on a
    // loaded machine, and the test's own timeout still ends a host that hangs.
    bool hostEnded = false;
    int hostStatus = 0;
    const auto readyOrEnded = [&]
    {
        if (readyFile.existsAsFile())
            return true;
        hostEnded = hostEnded || ::waitpid (hostPid, &hostStatus, WNOHANG) == hostPid;
        return hostEnded;
    };
    waitFor (readyOrEnded, 400000);
    const bool ready = readyFile.existsAsFile();

    std::set<pid_t> web;
    for (const auto pid : morva::test::descendantsOf (hostPid))
    {
        const auto command = morva::test::commandLineOf (pid);
        if (command.contains ("_juce_linux_subprocess") || command.contains ("WebKit"))
            web.insert (pid);
    }
    if (! hostEnded)
    {
        ::kill (hostPid, SIGKILL);
        ::waitpid (hostPid, nullptr, 0);
    }

    EXPECT_TRUE (ready) << "the host did not open its web view"
                        << (! hostEnded ? std::string()
                            : WIFSIGNALED (hostStatus) ? ": it was killed first, by signal " + std::to_string (WTERMSIG (hostStatus))
                                                       : ": it ended first, exit code " + std::to_string (WEXITSTATUS (hostStatus)) + " (its output is above)");
    EXPECT_GE (web.size(), 2u) << "the helper and the engine's processes";
    EXPECT_TRUE (waitFor ([&web] { return std::none_of (web.begin(), web.end(), [] (pid_t p) { return morva::test::isAlive (p); }); }, 60000))
        << "a web process outlived the host";
    scratch.deleteRecursively();
}
