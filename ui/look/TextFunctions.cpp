/*
 * Provides the shared font helpers, converts shortcut labels written with Mac key symbols into
 * their Windows form, spaces out caption letters, and paints LCD-style text windows. The three key
 * glyph strings are built once in a function-local static, which toWindowsShortcutText reads on
 * every call. drawLcdText takes all of its colours from ThemePalette at paint time, so it follows
 * whichever theme was applied last.
 */
#include "TextFunctions.h"

#include "ColourFunctions.h"

#include "ThemePalette.h"

namespace morva::look
{
juce::Font sansFont (float height, bool bold)
{
    return juce::Font (juce::FontOptions (height, bold ? juce::Font::bold : juce::Font::plain));
}

juce::Font monoFont (float height, bool bold)
{
    return juce::Font (juce::FontOptions (juce::Font::getDefaultMonospacedFontName(), height,
                                          bold ? juce::Font::bold : juce::Font::plain));
}
} // namespace morva::look

namespace
{
struct ShortcutGlyphs
{
    juce::String command { juce::CharPointer_UTF8 ("\xe2\x8c\x98") }; // ⌘
    juce::String option { juce::CharPointer_UTF8 ("\xe2\x8c\xa5") };  // ⌥
    juce::String shift { juce::CharPointer_UTF8 ("\xe2\x87\xa7") };   // ⇧
};

const ShortcutGlyphs& shortcutGlyphs()
{
    static const ShortcutGlyphs glyphs;
    return glyphs;
}
} // namespace

juce::String toWindowsShortcutText (const juce::String& text)
{
    const auto& glyphs = shortcutGlyphs();

    // Labels with no key symbol and no "Option" return at once, so plain texts cost no
    // replacements.
    if (! text.contains (glyphs.command) && ! text.contains (glyphs.option)
        && ! text.contains (glyphs.shift) && ! text.contains ("Option"))
        return text;

    // The combined shift and command pair must go first: "⇧⌘Z" becomes "Ctrl+Shift+Z", whereas the
    // loop alone would turn it into "Shift+Ctrl+Z".
    auto result = text.replace (glyphs.shift + glyphs.command, "Ctrl+Shift+");

    const std::pair<const juce::String*, const char*> keys[] {
        { &glyphs.command, "Ctrl" },
        { &glyphs.option, "Alt" },
        { &glyphs.shift, "Shift" },
    };

    for (const auto& [symbol, name] : keys)
    {
        const juce::String word (name);
        // The forms that already have a separator are replaced before the bare symbol. If the bare
        // symbol went first, "⌘+S" would become "Ctrl++S"; in this order, "⌘ + S" gives "Ctrl + S"
        // and "⌘S" gives "Ctrl+S".
        result = result.replace (*symbol + " + ", word + " + ")
                       .replace (*symbol + "+", word + "+")
                       .replace (*symbol + "=", word + "=")
                       .replace (*symbol, word + "+");
    }

    // Only "Option" followed by a plus becomes "Alt"; any other use of the word is left as it is.
    return result.replace ("Option+", "Alt+").replace ("Option +", "Alt +");
}

juce::String spaceLetters (const juce::String& text)
{
    juce::String spaced;
    // The output is at most twice the input's bytes, because every character gains at most one
    // space.
    spaced.preallocateBytes (text.getNumBytesAsUTF8() * 2);

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        spaced += *p;
        ++p;
        // A space is added only when another character follows, so there is no trailing space, and
        // an empty text stays empty.
        if (! p.isEmpty())
            spaced += ' ';
    }

    return spaced;
}

void drawLcdText (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text,
                  bool lit, float heightFactor)
{
    g.setColour (ThemePalette::lcdBackground);
    g.fillRoundedRectangle (area, 3.0f);
    g.setColour (ThemePalette::lcdBorder);
    g.drawRoundedRectangle (area, 3.0f, 1.2f);

    const float height = heightFactor * area.getHeight();

    // The glow is a pass at alpha 64 in a font 1.5 taller, drawn underneath so the sharp text
    // covers its centre.
    if (lit)
    {
        g.setColour (ThemePalette::lcdText.withAlpha ((juce::uint8) 64));
        g.setFont (morva::look::monoFont (height + 1.5f, true));
        g.drawText (text, area, juce::Justification::centred, true);
    }

    const auto face = ThemePalette::lcdBackground;
    // Lit and unlit text each pass through withReadableLightness against the LCD background, each
    // with its own contrast constant.
    g.setColour (lit ? withReadableLightness (ThemePalette::lcdText, face, face, litControlTextContrast)
                     : withReadableLightness (ThemePalette::lcdTextDim, face, face, controlTextContrast));
    g.setFont (morva::look::monoFont (height, true));
    g.drawText (text, area, juce::Justification::centred, true);
}
