// The header's A/B compare badge: its geometry, state and painting.

#include "MORVAEditor.h"

#include "MORVAProcessor.h"
#include "TextFunctions.h"
#include "ThemePalette.h"

namespace
{
float wordmarkWidth()
{
    static const float width = juce::GlyphArrangement::getStringWidth (morva::look::sansFont (27.0f, true), "M O R V A ");
    return width;
}
} // namespace

juce::Rectangle<int> MORVAEditor::getCompareBadgeBounds() const
{
    const auto word = getLayoutRect ("titleWordmark");
    return juce::Rectangle<float> ((float) word.getX() + wordmarkWidth() + 10.0f, (float) word.getY() + 5.0f, 64.0f, 21.0f)
        .getSmallestIntegerContainer();
}

void MORVAEditor::updateCompareAnimation (bool)
{
    const bool on = processor.published.compareOn.load();
    compareEngagedSeen = on;
    compareSlideOn = on;
    compareSideSeen = ! on || processor.published.compareSideA.load();
    compareLit = on && compareSideSeen;
    repaint (getCompareBadgeBounds().expanded (24));
}

bool MORVAEditor::deadlineReached() const
{
    return compareHintPhase == 1 && juce::Time::getMillisecondCounterHiRes() >= compareHintStartMs;
}

void MORVAEditor::onVBlank() {}

void MORVAEditor::paintCompareBadge (juce::Graphics& g)
{
    const auto badge = getCompareBadgeBounds().toFloat();
    g.setColour (compareEngagedSeen ? ThemePalette::accent : ThemePalette::controlFace);
    g.fillRoundedRectangle (badge, 4.0f);
    g.setColour (ThemePalette::buttonEdge);
    g.drawRoundedRectangle (badge, 4.0f, 1.0f);

    g.setColour (compareEngagedSeen ? ThemePalette::windowBackground : ThemePalette::titleText);
    if (! compareEngagedSeen)
    {
        g.setFont (boldFont13);
        g.drawText (badgeEditionText, badge, juce::Justification::centred, false);
        return;
    }

    auto left = badge.withWidth (badge.getWidth() * 0.5f);
    auto right = badge.withTrimmedLeft (badge.getWidth() * 0.5f);
    g.setFont (badgeFont);
    g.drawText (badgeOriginalText, left, juce::Justification::centred, false);
    g.setFont (unitPrefixFont);
    g.drawText (unitPrefixText, right, juce::Justification::centred, false);
}
