#pragma once

namespace morva
{
/** True when MORVA_SHOGI_DEBUG is set to a non-empty value. */
bool isShogiDebugEnvSet();

/** True when a web view can be created on this machine. */
bool isWebViewAvailable();
} // namespace morva
