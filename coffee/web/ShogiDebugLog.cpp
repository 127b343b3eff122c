/*
 * Holds the debug switch, the log's location and writing, and process-wide timing state. The
 * switch and the log path are worked out afresh on every call from the environment and the marker
 * file. startShogiLog replaces the file through a temporary file, and appendShogiLog adds to it.
 * noteServedResource keeps mutex-guarded counters and writes only a sample of lines. The pick time
 * is atomic, so it can be set and read from different threads.
 */
#include "ShogiDebugLog.h"

#include "PreferenceFiles.h"

#include <atomic>
#include <cstdlib>
#include <iomanip>
#include <mutex>
#include <sstream>

namespace morva
{
namespace
{
std::atomic<double> pickTime { 0.0 };

/** The resource provider's counters: one per process, like the archive they measure. */
struct ServedCounters
{
    std::mutex lock;
    // A negative firstRequestMs means no request has been seen; the first call sets it.
    double firstRequestMs = -1.0, totalMs = 0.0;
    int count = 0;
};

ServedCounters& servedCounters()
{
    // A function-local static, built on first use; the language makes that first construction
    // thread-safe.
    static ServedCounters counters;
    return counters;
}

juce::File markerFile()
{
    const auto folder = getSettingsFolder();
    // An unknown settings folder yields the default File, which callers treat as "no marker".
    return folder == juce::File() ? juce::File() : folder.getChildFile ("shogi_debug.txt");
}
} // namespace

juce::String getShogiDebugValue()
{
    const char* value = std::getenv ("MORVA_SHOGI_DEBUG");
    return value != nullptr ? juce::String::fromUTF8 (value) : juce::String();
}

bool isShogiDebugOn()
{
    if (getShogiDebugValue().isNotEmpty())
        return true;
    const auto marker = markerFile();
    return marker != juce::File() && marker.existsAsFile();
}

juce::File getShogiWebLogFile()
{
    juce::String named;
    const auto marker = markerFile();
    // The marker's text counts only if it is an absolute path; otherwise, or when it cannot be
    // read, the log goes to the temporary folder.
    if (marker != juce::File() && marker.existsAsFile() && prefs::readPreferenceText (marker, named)
        && juce::File::isAbsolutePath (named))
        return juce::File (named).getChildFile ("shogi_web_log.txt");
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("MORVA_shogi_web_log.txt");
}

juce::String formatLogMs (double ms)
{
    std::ostringstream text;
    // Default floating format with six significant digits: 1234.5678 prints as "1234.57", and
    // 1234567.0 prints as "1.23457e+06".
    text << std::setprecision (6) << ms;
    return text.str();
}

void startShogiLog()
{
    const auto file = getShogiWebLogFile();
    file.getParentDirectory().createDirectory();
    auto text = "start " + juce::Time::getCurrentTime().formatted ("%d %b %Y %H:%M:%S") + "\r\n";
    if (const double pick = getShogiPickTime(); pick > 0.0)
        text << "pick->ctor\t" << formatLogMs (juce::Time::getMillisecondCounterHiRes() - pick) << "ms\r\n";
    // The text is written to a temporary file first and moved over the log only if that write
    // succeeded.
    juce::TemporaryFile temporary (file);
    if (temporary.getFile().replaceWithText (text, false, false, "\r\n"))
        temporary.overwriteTargetFileWithTemporary();
}

void appendShogiLog (const juce::String& text)
{
    const auto file = getShogiWebLogFile();
    // createDirectory also returns true when the folder already exists.
    if (file.getParentDirectory().createDirectory())
        file.appendText (text, false, false, "\r\n");
}

void noteServedResource (const juce::String& entryName, std::size_t bytes, double requestStartedMs)
{
    auto& counters = servedCounters();
    juce::String line;
    {
        const std::lock_guard<std::mutex> hold (counters.lock);
        if (counters.firstRequestMs < 0.0)
            counters.firstRequestMs = requestStartedMs;
        // Each request adds the time from its start until now to the running total.
        counters.totalMs += juce::Time::getMillisecondCounterHiRes() - requestStartedMs;
        const int count = ++counters.count;
        // For example, requests 1 to 3 are logged, 4 to 49 are skipped, 50 is logged, and any
        // ".html" entry is always logged.
        if (! (count <= 3 || count % 50 == 0 || entryName.endsWith (".html")))
            return;
        line << "res\t" << formatLogMs (requestStartedMs - counters.firstRequestMs) << "ms #" << count << " "
             << entryName.fromLastOccurrenceOf ("/", false, false) << " (" << (int) (bytes / 1024) << "KB sum "
             << formatLogMs (counters.totalMs) << "ms)\r\n";
    }
    // Written after the lock is released, so other requests' counting does not wait on file I/O.
    appendShogiLog (line);
}

void setShogiPickTime (double ms)
{
    pickTime = ms;
}

double getShogiPickTime()
{
    return pickTime.load();
}

} // namespace morva
