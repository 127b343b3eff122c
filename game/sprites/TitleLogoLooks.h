#pragma once

#include "core/TitleLogo.h"

#include <juce_graphics/juce_graphics.h>

namespace morva::game
{

class GameSprites;

/** The title logo as pictures: the rules of its looks (TitleLogo) over the stored clean and grey
    logos, with the effect's picture kept until its look changes. */
class TitleLogoLooks
{
public:
    /** Classifies the clean logo's pixels; called once the sprites are loaded. */
    void build (const juce::Image& cleanLogo);

    const TitleLogo& rules() const noexcept { return logo; }

    /** The picture to draw now (may be null when the stored logo is missing). */
    juce::Image pick (const GameSprites& sprites, float gameClock, float phaseClock, bool effectActive, int mode);

private:
    TitleLogo logo;
    juce::Image effectImage;
    std::int64_t imageKey = -1;
    int imageMode = -1;
};

} // namespace morva::game
