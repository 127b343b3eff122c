#pragma once

#include <juce_core/juce_core.h>

/*  What the web view's engine leaves on disk, kept in one place and cleaned.

    The web view runs in a child process (the plug-in's helper program, or the app itself) that
    hosts the WebKit engine. WebKit keeps its caches and data in the user's XDG folders, in a
    folder named after the program; for a plug-in that program is a fresh temporary file each
    run ("temp_<hex>_juce_linux_subprocess"), so every run would leave two new folders in the
    user's ~/.cache and ~/.local/share. This file's start-up code, which runs in that child
    before the engine starts, points the engine at the "WebKit" folder inside the settings
    folder instead and makes the child end with the process that started it (and has the
    engine's connections ahead of the page turned off, WebChildEngine.h). The sweep below
    then removes the per-run folders of runs that have ended.
*/

namespace morva
{
/** "WebKit" inside the settings folder: WebKit/cache and WebKit/data hold what the engine keeps.
    Empty when there is no settings folder. */
juce::File getWebKitFolder();

/** True when this process is a web view child (its arguments hold the engine's child switch). */
bool isWebViewChildProcess (const std::vector<std::string>& arguments);

/** Makes SIGTERM end this process with a plain exit (status 0), which is what the framework
    waits for when it closes a web view; the web view's child arms it before the engine starts. */
void endCleanlyOnTerminate();

/** Removes what ended web views left: the per-run folders under WebKit/cache and WebKit/data,
    and helper programs a killed host left in the temporary folder (older than a minute), each
    only when no running process is that helper program. Safe to call at any time. */
void sweepWebViewLeftovers();
} // namespace morva
