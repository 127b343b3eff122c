#include "WebEngineLibraries.h"

#include <dlfcn.h>

namespace morva
{
void keepWebEngineLoaded()
{
    // The handles are never closed, and no-delete holds even if someone else's are.
    for (const char* library : webEngineLibraries)
        ::dlopen (library, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}
} // namespace morva
