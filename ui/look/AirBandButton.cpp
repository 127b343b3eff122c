/*
 * Draws the air band's caption as AIR or HI CUT and slides between them. setMode stores the target
 * state and, when animated, the state shown at that moment as the start. The vertical-blank
 * attachment calls frameTick each frame, which repaints until 180 ms have passed. While a slide
 * runs paintButton samples stateAt; otherwise it draws the one current caption.
 */
#include "AirBandButton.h"

#include "ColourFunctions.h"
#include "TextFunctions.h"
#include "ThemePalette.h"

namespace
{
const juce::Colour hiCutBaseColour { 0xffff7a59 };
}

AirBandButton::AirBandButton()
    : juce::TextButton ("AIR"),
      airText (spaceLetters ("AIR")),
      hiCutText (spaceLetters ("HI CUT")),
      font (morva::look::sansFont (13.0f, true)),
      vblank (this, [this] { frameTick (juce::Time::getMillisecondCounterHiRes()); })
{
}

AirBandButton::~AirBandButton()
{
    vblank = {};
}

AirBandButton::CaptionState AirBandButton::targetFor (bool showHiCut)
{
    // The shown caption rests at offset 0 with full alpha; the hidden one waits 6 pixels up with
    // alpha 0, where the outgoing caption ends its slide.
    CaptionState state;
    state.airAlpha = showHiCut ? 0.0f : 1.0f;
    state.hiCutAlpha = showHiCut ? 1.0f : 0.0f;
    state.airOffset = showHiCut ? -6.0f : 0.0f;
    state.hiCutOffset = showHiCut ? 0.0f : -6.0f;
    state.blend = showHiCut ? 1.0f : 0.0f;
    return state;
}

AirBandButton::CaptionState AirBandButton::stateAt (double nowMs) const
{
    if (! animating)
        return to;

    const auto t = (float) juce::jlimit (0.0, 1.0, (nowMs - animStartMs) / animationMs);
    // Cubic ease-out: at 90 ms t = 0.5 gives u = 0.875, so the captions cover most of their travel
    // early.
    const float u = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    const auto mix = [u] (float a, float b) { return a + (b - a) * u; };

    return { mix (from.airAlpha, to.airAlpha), mix (from.hiCutAlpha, to.hiCutAlpha),
             mix (from.airOffset, to.airOffset), mix (from.hiCutOffset, to.hiCutOffset),
             mix (from.blend, to.blend) };
}

void AirBandButton::setMode (bool newHiCut, bool animate)
{
    if (newHiCut == hiCut)
    {
        if (! animate && animating)
        {
            // The repaint then draws the static caption at once, since animating is now false.
            animating = false;
            repaint();
        }
        return;
    }

    const double now = juce::Time::getMillisecondCounterHiRes();
    // Sampled before the target changes, so reversing mid-slide starts from where the captions are
    // drawn, not from a rest position.
    const auto shown = stateAt (now);

    hiCut = newHiCut;
    to = targetFor (hiCut);

    if (animate)
    {
        from = shown;

        // A caption that is not showing yet rises from 8 pixels below.
        if (hiCut && from.hiCutAlpha <= 0.001f)
            from.hiCutOffset = 8.0f;
        else if (! hiCut && from.airAlpha <= 0.001f)
            from.airOffset = 8.0f;

        animStartMs = now;
        animating = true;
    }
    else
    {
        animating = false;
    }

    repaint();
}

void AirBandButton::frameTick (double nowMs)
{
    if (! animating)
        return;

    repaint();

    // Once 180 ms have passed the slide ends, and later paints take the static path.
    if (nowMs - animStartMs >= animationMs)
        animating = false;
}

void AirBandButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    // Refits hiCutColour only when the theme's plate colours differ from the cached pair, asking
    // ensureContrast for a ratio of 3.0 against them.
    if (ThemePalette::plateFaceLight != cachedPlateFaceLight || ThemePalette::plateFace != cachedPlateFace)
    {
        cachedPlateFaceLight = ThemePalette::plateFaceLight;
        cachedPlateFace = ThemePalette::plateFace;
        hiCutColour = ensureContrast (hiCutBaseColour, cachedPlateFaceLight, cachedPlateFace, 3.0f);
    }

    // A toggling button that is off draws at 28 % alpha; hover scales that by 0.7, so off and
    // hovered gives 0.196.
    float factor = getClickingTogglesState() && ! getToggleState() ? 0.28f : 1.0f;
    if (shouldDrawButtonAsHighlighted)
        factor *= 0.7f;

    g.setFont (font);
    const auto bounds = getLocalBounds().toFloat();

    if (animating)
    {
        // During a slide both captions are drawn, each with its own alpha and offset, tinted along
        // state.blend from plate ink to the HI CUT colour.
        const auto state = stateAt (juce::Time::getMillisecondCounterHiRes());
        const auto tint = ThemePalette::plateInk.interpolatedWith (hiCutColour, state.blend);

        g.setColour (tint.withAlpha (juce::jlimit (0.0f, 1.0f, state.airAlpha * factor)));
        g.drawText (airText, bounds.translated (0.0f, state.airOffset), juce::Justification::centred, false);
        g.setColour (tint.withAlpha (juce::jlimit (0.0f, 1.0f, state.hiCutAlpha * factor)));
        g.drawText (hiCutText, bounds.translated (0.0f, state.hiCutOffset), juce::Justification::centred, false);
        return;
    }

    // Switched off it fades, but stays readable on the plate.
    g.setColour (withReadableLightness ((hiCut ? hiCutColour : ThemePalette::plateInk).withAlpha (factor), cachedPlateFaceLight,
                                       cachedPlateFace, controlTextContrast));
    g.drawText (hiCut ? hiCutText : airText, bounds, juce::Justification::centred, false);
}
