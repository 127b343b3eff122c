#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The round AUTO lamp of a unit. The owner decides when it is lit and how strongly it glows
    (the editor's timer makes the glow breathe with the music) and repaints it; clicks reach the
    owner through onClick. The lamp never toggles itself.
*/
class AutoLamp : public juce::Button
{
public:
    AutoLamp();
    ~AutoLamp() override;

    /** The lamp is lit. */
    bool active = false;
    /** Glow intensity while lit, 0..1. */
    float level = 0.0f;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoLamp)
};

/** Paints a lamp in a bezel, centred in bounds: lit, its core runs from deep toward bright with
    level (0..1); unlit, it shows the palette's off colours tinted a little toward deep and glint.
    hover brightens the specular spot of an unlit lamp. Every colour's alpha, the palette's bezel
    colours included, is scaled by opacity (0..1). */
void drawAutoLamp (juce::Graphics& g, juce::Rectangle<float> bounds, bool lit, float level, bool hover,
                   juce::Colour glint, juce::Colour deep, juce::Colour bright, float opacity);
