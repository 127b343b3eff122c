#pragma once

#include <juce_graphics/juce_graphics.h>

/** Small pure functions of the editor, kept apart so that they can be tested on their own. */

/** The compare card's turn: degrees after elapsedMs of the turn. Rises to 190 at 270 ms (an
    overshoot of ten degrees), swings back and rests at exactly 180 from 380 ms on. */
float compareTurnCurve (double elapsedMs);

/** Flame zone of a meter (0..3) for an overshoot a and a reduction b: 0 none, 1 warm, 2 hot. The
    test on a is strict, the one on b inclusive. */
int meterZone (int meter, float a, float b);

/** The unit 1..5 (trim, tone stage, compressor, stereo stage, limiter) whose header box holds a
    design point, else 0. */
int hitUnitHeader (juce::Point<int> designPoint);

/** A font narrowed (to 78 % at most), then lowered in steps of 0.25 down to a height of 6.5, until
    the text fits a width. */
juce::Font fitFontToWidth (float maxWidth, juce::Font font, const juce::String& text);
