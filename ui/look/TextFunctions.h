#pragma once

#include <juce_graphics/juce_graphics.h>

/** Rewrites a shortcut label written with the Mac key symbols (⌘, ⌥, ⇧) or the word "Option"
    into its Windows form: ⌘ as Ctrl, ⌥ and Option as Alt, ⇧ as Shift ("⇧⌘Z" gives
    "Ctrl+Shift+Z"). A text without them comes back unchanged. */
juce::String toWindowsShortcutText (const juce::String& text);

/** The text with a space after every character but the last, as the plate captions are set
    ("HI CUT" gives "H I   C U T"). */
juce::String spaceLetters (const juce::String& text);

/** Paints one LCD window with centred text in the monospaced bold font, heightFactor times
    the area's height high: lit text in lcdText with a soft glow, unlit in lcdTextDim. */
void drawLcdText (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text,
                  bool lit, float heightFactor);

namespace morva::look
{
/** The default sans-serif typeface at a height, plain or bold. */
juce::Font sansFont (float height, bool bold = false);
/** The default monospaced typeface at a height, plain or bold. */
juce::Font monoFont (float height, bool bold = false);
} // namespace morva::look
