#include "CoffeeServices.h"

#include "LibraryLocator.h"

#include <cstdlib>
#include <initializer_list>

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
        // The web engine runs in a child process that the framework starts, and the child opens
        // these libraries by their unversioned names, which only the development packages
        // provide. They are looked for, not loaded: loading them runs the engine's start-up code,
        // which starts a thread of its script runtime in the asking process, and a host that
        // only showed the question would carry that thread to its exit.
        const auto system = LibraryLocator::forThisSystem();
        for (const char* library : { "libglib-2.0.so", "libgtk-3.so", "libsoup-3.0.so", "libjavascriptcoregtk-4.1.so",
                                     "libwebkit2gtk-4.1.so" })
            if (! system.canFind (library))
                return false;
        return true;
    }();
    return available;
}

} // namespace morva
