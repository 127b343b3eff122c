#include "WebChildFolders.h"

#include "PreferenceFiles.h"
#include "WebChildEngine.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace morva
{
namespace
{
constexpr const char* childSwitch = "--juce-gtkwebkitfork-child";
constexpr const char* helperPrefix = "temp_";
constexpr const char* helperSuffix = "_juce_linux_subprocess";

std::vector<std::string> readOwnArguments()
{
    std::ifstream in ("/proc/self/cmdline", std::ios::binary);
    const std::string all ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    std::string::size_type start = 0;
    while (start < all.size())
    {
        const auto end = all.find ('\0', start);
        arguments.push_back (all.substr (start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return arguments;
}

/** The settings folder as getSettingsFolder finds it, in plain C++: this runs before any of
    the framework is set up. */
std::string webKitFolderPath()
{
    std::string base;
    if (const char* xdg = std::getenv ("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv ("HOME"); home != nullptr && *home == '/')
        base = std::string (home) + "/.config";
    return base.empty() ? std::string() : base + "/DRAVIK/MORVA/WebKit";
}

bool makeFolders (const std::string& path)
{
    for (std::string::size_type at = 1; at != std::string::npos; at = path.find ('/', at + 1))
        ::mkdir (path.substr (0, at).c_str(), 0700);
    ::mkdir (path.c_str(), 0700);
    struct stat info {};
    return ::stat (path.c_str(), &info) == 0 && S_ISDIR (info.st_mode);
}

/** In the web view's child, before the engine starts: end with the parent, keep the engine
    from connecting anywhere ahead of the page (WebChildEngine.h), and keep the engine's files
    in the settings folder. */
struct WebChildSetUp
{
    WebChildSetUp()
    {
        if (! isWebViewChildProcess (readOwnArguments()))
            return;

        endCleanlyOnTerminate();
        const auto parent = ::getppid();
        ::prctl (PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit (0); // the parent went before the signal was armed

        turnOffEngineConnectionsAhead();

        const auto folder = webKitFolderPath();
        if (folder.empty() || ! makeFolders (folder + "/cache") || ! makeFolders (folder + "/data"))
            return;
        ::setenv ("XDG_CACHE_HOME", (folder + "/cache").c_str(), 1);
        ::setenv ("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
        // Settings the engine's toolkit would keep in the user's dconf database (and its
        // change file in the runtime folder) stay in memory.
        ::setenv ("GSETTINGS_BACKEND", "memory", 1);
    }
};

const WebChildSetUp webChildSetUp;

bool isHelperName (const juce::String& name)
{
    return name.startsWith (helperPrefix) && name.endsWith (helperSuffix);
}

/** The file names of the programs running now, as far as this user may see them. */
std::set<juce::String> runningProgramNames()
{
    std::set<juce::String> names;
    for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
    {
        if (! entry.getFileName().containsOnly ("0123456789"))
            continue;
        char target[4096];
        const auto n = ::readlink ((entry.getFullPathName() + "/exe").toRawUTF8(), target, sizeof (target) - 1);
        if (n <= 0)
            continue;
        const auto path = juce::String::fromUTF8 (target, (int) n);
        names.insert (path.upToLastOccurrenceOf (" (deleted)", false, false).fromLastOccurrenceOf ("/", false, false));
    }
    return names;
}
} // namespace

void endCleanlyOnTerminate()
{
    // The framework closes a web view by asking its child to quit, and after a while terminates
    // it; it then waits until the child has *exited*. A child that the signal's default action
    // kills has not exited by that test, and the framework's wait never ends (the plug-in's
    // window hangs). A child asked to quit before its main loop runs, as when a web view is
    // closed right after it opened, ignores the request and meets exactly that end.
    struct sigaction action {};
    action.sa_handler = [] (int) { ::_exit (0); };
    sigemptyset (&action.sa_mask);
    ::sigaction (SIGTERM, &action, nullptr);
}

bool isWebViewChildProcess (const std::vector<std::string>& arguments)
{
    for (const auto& a : arguments)
        if (a == childSwitch)
            return true;
    return false;
}

juce::File getWebKitFolder()
{
    const auto settings = getSettingsFolder();
    return settings == juce::File() ? juce::File() : settings.getChildFile ("WebKit");
}

void sweepWebViewLeftovers()
{
    const auto running = runningProgramNames();
    const auto isRunning = [&running] (const juce::String& name) { return running.count (name) > 0; };

    if (const auto webKit = getWebKitFolder(); webKit != juce::File())
        for (const auto* kind : { "cache", "data" })
            for (const auto& folder : webKit.getChildFile (kind).findChildFiles (juce::File::findDirectories, false))
                if (isHelperName (folder.getFileName()) && ! isRunning (folder.getFileName()))
                    folder.deleteRecursively();

    // A helper still being started has not yet become a process: leave young files alone.
    const auto minuteAgo = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (1);
    for (const auto& file : juce::File::getSpecialLocation (juce::File::tempDirectory).findChildFiles (juce::File::findFiles, false))
        if (isHelperName (file.getFileName()) && ! isRunning (file.getFileName()) && file.getLastModificationTime() < minuteAgo
            && ! file.isSymbolicLink())
            file.deleteFile();
}

} // namespace morva
