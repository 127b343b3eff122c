#pragma once

#include <juce_core/juce_core.h>

namespace morva::game
{

/** The size a device skin would take around a 320-unit game screen at zoom 1. */
struct SkinExtents
{
    double width = 0.0, height = 0.0;
};

/** The seven device skins the game knows. No skin is ever drawn; their proportions still
    bound how large a new game window may be. */
class SkinCatalogue
{
public:
    static constexpr int numSkins = 7;

    /** Extents of one skin; the index is clamped to 0..6. */
    static SkinExtents extentsOf (int skinIndex) noexcept;
    /** The largest width and the largest height over all skins, taken separately. */
    static SkinExtents largestExtents() noexcept;
    /** The stored picture of a skin, by index (clamped). */
    static const char* pictureName (int skinIndex) noexcept;
};

/** The zoom percentage a skin file's text holds: each trimmed line that starts with "zoom "
    sets the zoom to the number after it when that is 50, 75, 100, 125 or 150, else to 0; the
    last such line wins; no such line gives 0. */
int parseSkinZoom (const juce::String& text);

/** The zoom percentage of "bimsy_skin.txt" in the folder; 0 when it is missing, too large to be
    a skin file or holds no valid zoom line. */
int readSkinZoom (const juce::File& folder);

} // namespace morva::game
