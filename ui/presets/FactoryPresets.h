#pragma once

#include <array>

namespace morva
{

/** A preset stored in the plug-in: its bank in the preset menu ("DRAVIK/[POPS]"), its name and
    its complete preset document (UTF-8 XML with LF line ends). */
struct FactoryPreset
{
    const char* bankKey;
    const char* name;
    const char* text;
};

constexpr int numFactoryPresets = 30;

/** The stored presets in the preset menu's order: by bank, then by name. Written at build time
    from assets/presets/factory_presets.txt. */
extern const std::array<FactoryPreset, numFactoryPresets> factoryPresets;

} // namespace morva
