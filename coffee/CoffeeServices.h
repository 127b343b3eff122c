#pragma once

namespace morva
{
/** True when MORVA_SHOGI_DEBUG is set to a non-empty value. */
bool isShogiDebugEnvSet();

/** True when the web view can run here: the WebKitGTK 4.1 libraries the framework's web view
    loads at run time (WebKit, JavaScriptCore, libsoup 3, GTK 3, GLib) are all where the dynamic
    linker finds them. Nothing is loaded into this process to find out. Asked once per process. */
bool isWebViewAvailable();
} // namespace morva
