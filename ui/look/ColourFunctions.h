#pragma once

#include <juce_graphics/juce_graphics.h>

/*  Small stateless colour measures that keep marks and texts readable across the sixteen
    themes. Alpha is ignored by the measures and kept by the adjustments unless stated. */

/** WCAG relative luminance, 0 (black) .. 1 (white). */
float relativeLuminance (juce::Colour colour);

/** WCAG contrast ratio of two colours, 1 .. 21. */
float contrastRatio (juce::Colour a, juce::Colour b);

/** Perceived brightness sqrt (0.241 R² + 0.691 G² + 0.068 B²), 0 .. 1. */
float perceivedBrightness (juce::Colour colour);

/** The colour itself when it reaches minimumRatio against both backgrounds; otherwise the first
    of 24 ever darker (or, over dark backgrounds, lighter) steps that does, else opaque black
    (or white). Pass the same background twice when there is only one. */
juce::Colour ensureContrast (juce::Colour colour, juce::Colour firstBackground,
                             juce::Colour secondBackground, float minimumRatio);

/** Keeps a foreground clearly darker than a bright background; over a background of perceived
    brightness below 0.55 the foreground is returned unchanged. Light themes darken in HSB steps,
    dark themes scale RGB. */
juce::Colour limitBrightness (juce::Colour foreground, juce::Colour background);

/** The least contrast the rack's button, lamp and readout texts keep against their face, a
    little over the 3:1 of large and bold text so that rounding to 8 bits cannot take it under. */
inline constexpr float controlTextContrast = 3.05f;
/** The contrast a lit or selected state's text keeps, so that it still stands out from the
    unlit one where both had to be moved. */
inline constexpr float litControlTextContrast = 4.5f;

/** A text colour (its alpha included) as drawn over a face, or over either end of a face that
    runs between two colours. When it reaches minimumRatio there, the colour itself; otherwise
    the colour it shows there with only its lightness moved (hue and saturation kept), darker or
    lighter whichever is the smaller move, just until it does, opaque. */
juce::Colour withReadableLightness (juce::Colour text, juce::Colour face, juce::Colour otherFace, float minimumRatio);
