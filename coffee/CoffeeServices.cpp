#include "CoffeeServices.h"

#include <juce_gui_extra/juce_gui_extra.h>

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
   #if JUCE_WEB_BROWSER
    return true;
   #else
    return false;
   #endif
}

} // namespace morva
