/*
 * Holds the fixed skin table and the skin-file zoom reader. Each skin's extents scale its picture
 * so that its screen window measures 320 units; largestExtents combines every skin's extents, and
 * readSkinZoom reads the preference text and passes it to parseSkinZoom.
 */
#include "SkinCatalogue.h"

#include "PreferenceFiles.h"

#include <algorithm>

namespace morva::game
{
namespace
{
struct Skin
{
    const char* picture;
    int imageWidth, imageHeight, screenWidth; ///< the device's screen window inside the picture
};

constexpr Skin skins[SkinCatalogue::numSkins] {
    { "skin1_png", 396, 700, 237 }, { "skin2_png", 467, 700, 226 }, { "skin3_png", 393, 700, 214 },
    { "skin4_png", 465, 700, 236 }, { "skin5_png", 369, 700, 214 }, { "skin6_png", 377, 700, 229 },
    { "skin7_png", 357, 700, 201 },
};

const Skin& skinAt (int index) noexcept
{
    return skins[std::clamp (index, 0, SkinCatalogue::numSkins - 1)];
}
} // namespace

SkinExtents SkinCatalogue::extentsOf (int skinIndex) noexcept
{
    const auto& s = skinAt (skinIndex);
    // Example: skin 1, 396 x 700 with a screen width of 237, scales by about 1.350 to about 534.7
    // x 945.1.
    const double scale = 320.0 / s.screenWidth;
    return { s.imageWidth * scale, s.imageHeight * scale };
}

SkinExtents SkinCatalogue::largestExtents() noexcept
{
    // With this table the widest result comes from skin 2 (about 661.2) and the tallest from skin
    // 7 (about 1114.4).
    SkinExtents largest;
    for (int i = 0; i < numSkins; ++i)
    {
        const auto e = extentsOf (i);
        largest.width = std::max (largest.width, e.width);
        largest.height = std::max (largest.height, e.height);
    }
    return largest;
}

const char* SkinCatalogue::pictureName (int skinIndex) noexcept
{
    return skinAt (skinIndex).picture;
}

int parseSkinZoom (const juce::String& text)
{
    int zoom = 0;
    for (auto line : juce::StringArray::fromLines (text))
    {
        line = line.trim();
        if (! line.startsWith ("zoom "))
            continue;
        // substring (5) skips "zoom "; any value other than the five allowed resets the zoom to 0
        // instead of keeping an earlier valid line.
        const auto value = prefs::parseLeadingInteger (line.substring (5));
        const bool allowed = value == 50 || value == 75 || value == 100 || value == 125 || value == 150;
        zoom = allowed ? (int) value : 0;
    }
    return zoom;
}

int readSkinZoom (const juce::File& folder)
{
    // A default File stands for no folder, so the zoom is 0 without touching the disk.
    if (folder == juce::File())
        return 0;
    juce::String text;
    if (! prefs::readPreferenceText (folder.getChildFile ("bimsy_skin.txt"), text))
        return 0;
    return parseSkinZoom (text);
}

} // namespace morva::game
