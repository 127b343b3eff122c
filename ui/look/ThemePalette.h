#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colour roles of the palette, in table order. */
#define MORVA_THEME_COLOUR_ROLES(X) \
    /* Surfaces */ \
    X (windowBackground) \
    X (dialogBackground) \
    X (controlFace) \
    X (displayBackground) \
    X (panelGradientTop) \
    X (panelGradientBottom) \
    X (buttonEdge) \
    X (menuHighlight) \
    /* LCD */ \
    X (lcdBackground) \
    X (lcdBorder) \
    X (lcdText) \
    X (lcdTextDim) \
    X (lcdTextAlert) \
    /* Text */ \
    X (textPrimary) \
    X (textSecondary) \
    X (accent) \
    X (textAccent) \
    X (titleText) \
    X (meterCaption) \
    X (dialogButtonText) \
    X (alertText) \
    /* Plates, fader and icons */ \
    X (plateFace) \
    X (plateFaceLight) \
    X (plateFaceDark) \
    X (plateInk) \
    X (iconStroke) \
    X (faderTrack) \
    /* Rotary knob */ \
    X (knobBodyLight) \
    X (knobBodyDark) \
    X (knobRim) \
    X (knobPointer) \
    /* Rocker switch and unit lamps */ \
    X (switchWell) \
    X (switchWellEdge) \
    X (rockerRaisedTop) \
    X (rockerRaisedBottom) \
    X (rockerSunkenTop) \
    X (rockerSunkenBottom) \
    X (switchLampOn) \
    X (switchLampOff) \
    /* Meters and threshold bars */ \
    X (meterGreen) \
    X (meterYellow) \
    X (meterOrange) \
    X (meterRed) \
    X (reductionHot) \
    X (meterOff) \
    X (meterBackground) \
    X (barLitBelow) \
    X (barOffAbove) \
    X (thresholdMarkerLit) \
    /* AUTO lamp */ \
    X (lampOn) \
    X (lampOnDeep) \
    X (lampGlint) \
    X (lampOff) \
    X (lampOffGlint) \
    X (lampBezelDark) \
    X (lampBezelLight) \
    /* Spectrum display */ \
    X (spectrumCurve) \
    X (spectrumNode) \
    X (spectrumAirNode) \
    X (spectrumGrid) \
    X (spectrumTrace) \
    /* Stereo scope and voicing tints */ \
    X (scopeBackground) \
    X (scopeRing) \
    X (scopeCentreLine) \
    X (scopeDiagonal) \
    X (scopeWarnFill) \
    X (scopeWarnEdge) \
    X (scopeTrace) \
    X (scopeGlow) \
    X (scopeChannelLabel) \
    X (scopeAlertLabel) \
    X (scopeHold) \
    X (stereoTintA) \
    X (stereoTintB) \
    X (stereoTintC) \
    X (stereoTintCustom) \
    /* Band strip */ \
    X (bandLowTint) \
    X (bandMidTint) \
    X (bandHighTint) \
    X (bandLowEdge) \
    X (bandMidEdge) \
    X (bandHighEdge) \
    /* Tutorial */ \
    X (guideAccent) \
    X (guideAccentText) \
    X (guideMuted) \
    /* Panel screws and misc */ \
    X (screwShade) \
    X (screwHighlight) \
    X (screwEdge) \
    X (flameTint) \
/*  The process-wide palette that every painter reads at paint time: 89 colour roles, four
    tuning values and five style flags. Only applyThemePalette changes it; nothing observes it.
    Message thread only.
*/
struct ThemePalette
{
#define MORVA_DECLARE_ROLE(name) static juce::Colour name;
    MORVA_THEME_COLOUR_ROLES (MORVA_DECLARE_ROLE)
#undef MORVA_DECLARE_ROLE

    /** Brightness factor of the footer's row tabs. */
    static float tabTintBrightness;
    /** Alpha factor of the window outline of LCD-style toggle buttons. */
    static float lcdButtonEdgeAlpha;
    /** The band strip divides its label colours by 1 + bandShade. */
    static float bandShade;
    /** Strength of the band strip's pill fill (0 = none). */
    static float bandGlow;

    /** limitBrightness darkens by HSB steps instead of scaling RGB. */
    static bool isLightTheme;
    /** Highlighted texts and tabs use lcdText (adapted) instead of accent. */
    static bool highlightUsesLcdText;
    /** No glows, soft shadows, gloss rings or grain lines. */
    static bool flatStyle;
    /** The editor adds five faint white dots. */
    static bool drawsPanelDots;
    /** Screws at the corners of the unit plates. */
    static bool drawsScrews;

    static constexpr int numThemes = 16;
    static constexpr int numColourRoles = 89;

    /** A colour role by table index, for tools and tests that walk every role. */
    struct ColourRole
    {
        const char* name;
        juce::Colour* colour;
    };
    static const ColourRole colourRoles[numColourRoles];

    ThemePalette() = delete;
};

/** Fills the palette for theme 0..15; any other number gives theme 0. Repaints nothing:
    callers repaint and re-apply the look-and-feel's colour ids themselves. */
void applyThemePalette (int theme);

/** The settings page's one-line description of a theme in a language (editor order ja, en,
    ko, zh, es); out-of-range indices give theme 0 and English. */
juce::String getThemeDescription (int theme, int languageIndex);
/** The settings page's heading over the theme list. */
juce::String getThemeListHeading (int languageIndex);
