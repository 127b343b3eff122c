#pragma once

#include "PlayState.h"

#include <array>
#include <cstdint>
#include <vector>

namespace morva::game
{

/** The title logo's looks: the clean logo, now and then a short flicker to its grey copy, and,
    once the first lap is complete, rainbow effects that run over its outline and colours.

    It works on plain ARGB pixels (0xAARRGGBB, not premultiplied, row by row): the caller hands
    it the clean logo once, asks it every frame which look to show, and draws the pixels of the
    effect look when that is the answer. The effect is recoloured only when its animation frame,
    sweep step or pass changes. */
class TitleLogo
{
public:
    enum PixelClass : std::uint8_t
    {
        transparent = 0, ///< alpha below 128
        dark = 1,        ///< R + G + B below 90
        coloured = 2,
        nearWhite = 3,   ///< R + G + B of 760 or more
        darkEdge = 4     ///< a dark pixel beside a transparent one or the image's border
    };

    static constexpr std::array<std::uint32_t, 7> rainbow { 0xffe7005bu, 0xfff87800u, 0xfff8b800u, 0xff00ab00u,
                                                            0xff00b8d8u, 0xff0078f8u, 0xff9878f8u };
    static constexpr std::array<float, 5> flickerSteps { 0.10f, 0.07f, 0.13f, 0.07f, 0.08f };
    static constexpr std::array<std::array<int, 4>, 4> ditherMatrix { { { 0, 8, 2, 10 },
                                                                        { 12, 4, 14, 6 },
                                                                        { 3, 11, 1, 9 },
                                                                        { 15, 7, 13, 5 } } };

    /** Classifies the clean logo's pixels; an empty or inconsistent picture leaves no map. */
    void buildPixelMap (const std::vector<std::uint32_t>& argb, int width, int height);
    const std::vector<std::uint8_t>& getPixelMap() const noexcept { return pixelMap; }
    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }

    enum class Look
    {
        clean,
        grey,
        effect ///< getEffectPixels() holds it
    };

    /** The look to show now. effectActive: the first lap is complete (see isEffectActive);
        mode: the effect, 4..6; greyExists: the grey copy can be drawn. */
    Look pick (float gameClock, float phaseClock, bool effectActive, int mode, bool greyExists);

    const std::vector<std::uint32_t>& getEffectPixels() const noexcept { return effectPixels; }
    /** Identifies the effect image: equal keys and modes give equal pixels. -1 before the first. */
    std::int64_t getEffectKey() const noexcept { return effectKey; }
    int getEffectMode() const noexcept { return effectMode; }
    /** How many times the effect was recoloured. */
    int getEffectBuilds() const noexcept { return effectBuilds; }

    /** The flicker's grey moments, while no effect runs. */
    static bool isFlickerGrey (float gameClock) noexcept;

    /** The effect replaces the flicker once there is a map and the first lap is complete: the
        crown earned, stage 256 starred, or every stage 1..255 starred. */
    bool isEffectActive (const ProgressRecords& progress) const noexcept;

private:
    void recolour (std::int64_t animationFrame, int sweep, int pass, int mode);

    std::vector<std::uint32_t> cleanPixels;
    std::vector<std::uint8_t> pixelMap;
    int width = 0, height = 0;

    std::vector<std::uint32_t> effectPixels;
    std::int64_t effectKey = -1;
    int effectMode = -1;
    int effectBuilds = 0;
};

} // namespace morva::game
