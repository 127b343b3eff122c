/*
 * Paints the comment toggle as a rounded face that brightens on hover or press, outlined and
 * marked with a pen in the heading colour when on and the frame colour when off.
 */
#include "CommentToggle.h"

#include "GuideColours.h"
#include "GuideShapes.h"

namespace morva
{
CommentToggle::CommentToggle() : juce::Button (juce::String::fromUTF8 ("\xe2\x9c\x8d"))
{
    setClickingTogglesState (true);
    setWantsKeyboardFocus (false);
}

void CommentToggle::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    namespace colours = guide::colours;
    const auto box = getLocalBounds().toFloat().reduced (0.5f);
    auto face = colours::button();
    // A press brightens more than a hover: 0.25 against 0.12.
    if (highlighted || down)
        face = face.brighter (down ? 0.25f : 0.12f);
    g.setColour (face);
    g.fillRoundedRectangle (box, 4.0f);

    const auto ink = getToggleState() ? colours::readableHeading() : colours::frame();
    g.setColour (ink.withMultipliedAlpha (0.6f));
    g.drawRoundedRectangle (box, 4.0f, 1.0f);
    guide::shapes::drawPen (g, box.reduced (4.0f), ink);
}
} // namespace morva
