#pragma once

#include <juce_core/juce_core.h>

/*  The web view's debug switch and timing log. The switch is the environment variable
    MORVA_SHOGI_DEBUG (any non-empty value) or the marker file shogi_debug.txt in the settings
    folder; nothing is logged otherwise. The log goes to shogi_web_log.txt in the folder the
    marker names (an absolute path), else to MORVA_shogi_web_log.txt in the temporary folder.
    Lines end in CR LF; a log that cannot be written is ignored.
*/

namespace morva
{
/** MORVA_SHOGI_DEBUG's value, empty when unset. */
juce::String getShogiDebugValue();
bool isShogiDebugOn();
juce::File getShogiWebLogFile();

/** Starts the log afresh: "start " and the local date and time, and the time since the pick
    when one was recorded. */
void startShogiLog();
/** Appends text as it is (the caller ends its lines). */
void appendShogiLog (const juce::String& text);
/** One served request: the first three, every 50th and every page get a "res" line with the
    time since the first request, the count, the file name, its size and the total time spent
    serving. */
void noteServedResource (const juce::String& entryName, std::size_t bytes, double requestStartedMs);

/** The moment the player picked the web view (high-resolution ms), which the log measures from;
    0 while none was recorded. */
void setShogiPickTime (double ms);
double getShogiPickTime();
/** Milliseconds as the log writes them: at most six significant digits. */
juce::String formatLogMs (double ms);
} // namespace morva
