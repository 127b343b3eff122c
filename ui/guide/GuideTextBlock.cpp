/*
 * Lays out guidance text with juce::TextLayout after the shortcut rewrite. Each flame character is
 * swapped for an invisible wide letter so the layout keeps room for it, and that letter's glyph is
 * found again to place the drawn flame. prepare builds the attributed string and the placeholder
 * positions. Drawing, measuring, line counting and flame lookup each prepare and lay out the text
 * afresh.
 */
#include "GuideTextBlock.h"

#include "GuideShapes.h"
#include "TextFunctions.h"

namespace morva::guide
{
namespace
{
constexpr juce::juce_wchar flameCharacter = 0x1f525;
// Holds the flame's place in the layout: a wide letter, drawn invisibly.
const juce::String flamePlaceholder ("M");

struct PreparedText
{
    juce::AttributedString string;
    std::vector<int> flameIndexes; // character positions of the placeholders
};

PreparedText prepare (const juce::String& text, float fontHeight, juce::Colour colour, bool bold, float lineSpacingFactor)
{
    PreparedText prepared;
    auto& s = prepared.string;
    s.setJustification (juce::Justification::topLeft);
    s.setWordWrap (juce::AttributedString::byWord);
    // The extra spacing is (factor - 1) font heights, so factor 1.6 at 12 px adds 7.2 px to each
    // line.
    s.setLineSpacing ((lineSpacingFactor - 1.0f) * fontHeight);

    const auto font = look::sansFont (fontHeight, bold);
    const auto rewritten = guideDisplayText (text);
    int length = 0;
    juce::String segment;
    // Appends the text gathered since the last flame, skipping it when empty, and adds its length
    // to the running character count that the placeholder indexes are taken from.
    const auto flushSegment = [&]
    {
        if (segment.isNotEmpty())
        {
            s.append (segment, font, colour);
            length += segment.length();
            segment.clear();
        }
    };

    for (auto p = rewritten.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c != flameCharacter)
        {
            segment += juce::String::charToString (c);
            continue;
        }
        flushSegment();
        // The index is the placeholder's character position in the attributed string, counted the
        // way juce::String::length counts it.
        prepared.flameIndexes.push_back (length);
        s.append (flamePlaceholder, font, juce::Colours::transparentBlack);
        length += flamePlaceholder.length();
    }
    flushSegment();
    return prepared;
}

// For each placeholder, the run whose range holds its index supplies its first glyph, and the box
// is built on that glyph. At font height 10: h = 10.8, w = min(8.42, glyph width), centred on the
// glyph, bottom 1.4 below the baseline. The positions are relative to the layout's top left.
std::vector<juce::Rectangle<float>> locateFlames (const juce::TextLayout& layout, const std::vector<int>& indexes, float fontHeight)
{
    std::vector<juce::Rectangle<float>> flames;
    for (const int index : indexes)
        for (const auto& line : layout)
            for (const auto* run : line.runs)
                if (run->stringRange.contains (index) && ! run->glyphs.isEmpty())
                {
                    const auto& glyph = run->glyphs.getReference (0);
                    const float h = fontHeight * 1.08f;
                    const float w = juce::jmin (h * 0.78f, glyph.width);
                    const float x = line.lineOrigin.x + glyph.anchor.x + 0.5f * (glyph.width - w);
                    const float baseline = line.lineOrigin.y + glyph.anchor.y;
                    flames.emplace_back (x, baseline + 0.14f * fontHeight - h, w, h);
                }
    return flames;
}
} // namespace

juce::String guideDisplayText (const juce::String& text)
{
    return toWindowsShortcutText (text);
}

void drawGuideText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float fontHeight,
                    juce::Colour colour, bool bold, float lineSpacingFactor)
{
    const auto prepared = prepare (text, fontHeight, colour, bold, lineSpacingFactor);
    juce::TextLayout layout;
    layout.createLayout (prepared.string, area.getWidth());
    // Drawing into at least the layout's own height keeps lines below the area's bottom from being
    // cut off.
    layout.draw (g, area.withHeight (juce::jmax (area.getHeight(), layout.getHeight())));

    // The flame boxes are relative to the layout, so they are moved by the area's top left.
    for (const auto& flame : locateFlames (layout, prepared.flameIndexes, fontHeight))
        shapes::drawFlame (g, flame.translated (area.getX(), area.getY()));
}

float measureGuideText (const juce::String& text, float width, float fontHeight, float lineSpacingFactor, bool bold)
{
    // The colour has no effect on the layout, so black stands in for it.
    const auto prepared = prepare (text, fontHeight, juce::Colours::black, bold, lineSpacingFactor);
    juce::TextLayout layout;
    layout.createLayout (prepared.string, width);
    return layout.getHeight();
}

int countGuideTextLines (const juce::String& text, float width, float fontHeight, bool bold)
{
    // Line spacing does not change how many lines there are, so factor 1 is used.
    const auto prepared = prepare (text, fontHeight, juce::Colours::black, bold, 1.0f);
    juce::TextLayout layout;
    layout.createLayout (prepared.string, width);
    return layout.getNumLines();
}

float oneLineFontHeight (const juce::String& text, float width, float fontHeight, float minimumHeight, bool bold)
{
    // minimumHeight itself is never tested. From 14 down to 10, the heights 14, 13.5 … 10.5 are
    // tried, and 10 is returned when none of them fits.
    for (float h = fontHeight; h > minimumHeight; h -= 0.5f)
        if (countGuideTextLines (text, width, h, bold) <= 1)
            return h;
    return minimumHeight;
}

std::vector<juce::Rectangle<float>> guideTextFlames (const juce::String& text, float width, float fontHeight, float lineSpacingFactor, bool bold)
{
    const auto prepared = prepare (text, fontHeight, juce::Colours::black, bold, lineSpacingFactor);
    juce::TextLayout layout;
    layout.createLayout (prepared.string, width);
    return locateFlames (layout, prepared.flameIndexes, fontHeight);
}
} // namespace morva::guide
