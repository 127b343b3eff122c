/*
 * Turns the title logo's look rules into pictures. build copies the clean logo's pixels, row by
 * row, into a flat ARGB vector and hands it to TitleLogo to classify. pick asks TitleLogo which
 * look applies now and returns the stored grey or clean sprite, or draws the effect pixels into
 * effectImage. That picture is redrawn only when the effect key or mode changes, so build resets
 * both to -1 to force a redraw after a new logo.
 */
#include "TitleLogoLooks.h"

#include "GameSprites.h"

namespace morva::game
{

void TitleLogoLooks::build (const juce::Image& cleanLogo)
{
    effectImage = {};
    imageKey = -1;
    imageMode = -1;
    if (! cleanLogo.isValid())
    {
        // With no valid logo, the rules get an empty 0 x 0 map.
        logo.buildPixelMap ({}, 0, 0);
        return;
    }

    const int w = cleanLogo.getWidth(), h = cleanLogo.getHeight();
    std::vector<std::uint32_t> argb ((size_t) w * (size_t) h);
    const juce::Image::BitmapData pixels (cleanLogo, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            argb[(size_t) (y * w + x)] = pixels.getPixelColour (x, y).getARGB();
    logo.buildPixelMap (argb, w, h);
}

juce::Image TitleLogoLooks::pick (const GameSprites& sprites, float gameClock, float phaseClock, bool effectActive, int mode)
{
    switch (logo.pick (gameClock, phaseClock, effectActive, mode, sprites.logoGrey().isValid()))
    {
        case TitleLogo::Look::grey:
            return sprites.logoGrey();
        case TitleLogo::Look::clean:
            return sprites.logoClean();
        case TitleLogo::Look::effect:
            break;
    }

    // Redraws when the key or mode has moved on, or when the picture is null: on first use, or
    // after build cleared it.
    if (logo.getEffectKey() != imageKey || logo.getEffectMode() != imageMode || ! effectImage.isValid())
    {
        const int w = logo.getWidth(), h = logo.getHeight();
        effectImage = juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        const juce::Image::BitmapData out (effectImage, juce::Image::BitmapData::writeOnly);
        const auto& argb = logo.getEffectPixels();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out.setPixelColour (x, y, juce::Colour (argb[(size_t) (y * w + x)]));
        imageKey = logo.getEffectKey();
        imageMode = logo.getEffectMode();
    }
    return effectImage;
}

} // namespace morva::game
