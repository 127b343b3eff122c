#include "CoffeeServices.h"

#include "LibraryLocator.h"
#include "WebEngineLibraries.h"

#include <cstdlib>

namespace morva
{

bool isShogiDebugEnvSet()
{
    const char* value = std::getenv ("MORVA_SHOGI_DEBUG");
    return value != nullptr && *value != '\0';
}

bool isWebViewAvailable()
{
    static const bool available = []
    {
        // The libraries are looked for, not loaded: loading them runs the engine's start-up code,
        // which starts a thread of its script runtime in the asking process, and a host that
        // only showed the question would carry that thread to its exit.
        const auto system = LibraryLocator::forThisSystem();
        for (const char* library : webEngineLibraries)
            if (! system.canFind (library))
                return false;
        return true;
    }();
    return available;
}

} // namespace morva
