#include "CoffeeServices.h"

#include <cstdlib>
#include <dlfcn.h>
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
        // The names the framework opens; only the development packages provide the unversioned
        // ones. The libraries stay loaded: the web view would load them next anyway.
        for (const char* library : { "libglib-2.0.so", "libgtk-3.so", "libsoup-3.0.so", "libjavascriptcoregtk-4.1.so",
                                     "libwebkit2gtk-4.1.so" })
            if (::dlopen (library, RTLD_LAZY | RTLD_LOCAL) == nullptr)
                return false;
        return true;
    }();
    return available;
}

} // namespace morva
