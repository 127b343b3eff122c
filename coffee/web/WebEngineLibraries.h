#pragma once

namespace morva
{
/** The libraries the framework's web view opens at run time, by the unversioned names it uses
    (only the development packages provide those). */
inline constexpr const char* webEngineLibraries[] { "libglib-2.0.so", "libgtk-3.so", "libsoup-3.0.so",
                                                    "libjavascriptcoregtk-4.1.so", "libwebkit2gtk-4.1.so" };

/** Keeps those of the libraries that are loaded in this process loaded until it ends; loads none.
    The framework unloads them at its shutdown while a thread of the engine's script runtime can
    still run, and a library unloaded under a running thread crashes the process, or leaves what
    it allocated unreachable to a leak check. Call once a web view has been created. */
void keepWebEngineLoaded();
} // namespace morva
