/*
 * Themed look for the editor's alert dialogs. applyPaletteColours reads ThemePalette and runs each
 * colour through ensureContrast so that texts reach 4.5:1 and outlines and the sign reach 3:1
 * against the panel or field behind them. drawAlertBox paints the panel, a warning triangle in the
 * left column the window keeps for an icon, and the laid-out text beside it. ThemedAlertWindow
 * shares one DialogLook through a SharedResourcePointer, refreshes its colours each time a dialog
 * opens and detaches from it when destroyed.
 */
#include "DialogLook.h"

#include "ColourFunctions.h"
#include "TextFunctions.h"
#include "ThemePalette.h"

namespace
{
using morva::look::sansFont;

// The WCAG minimum for normal text, and below it the one for graphical marks such as outlines and
// signs.
constexpr float textContrast = 4.5f;
constexpr float markContrast = 3.0f;

// Passes the background twice, so that only one background is measured.
juce::Colour readableOn (juce::Colour colour, juce::Colour background, float ratio = textContrast)
{
    return ensureContrast (colour, background, background, ratio);
}
} // namespace

DialogLook::DialogLook()
{
    applyPaletteColours();
}

// Forced opaque so that the painted panel is the colour the contrasts are measured against, since
// the measures ignore alpha.
juce::Colour DialogLook::panelColour()
{
    return ThemePalette::dialogBackground.withAlpha (1.0f);
}

juce::Colour DialogLook::textColour()
{
    return readableOn (ThemePalette::textPrimary.withAlpha (1.0f), panelColour());
}

juce::Colour DialogLook::signColour()
{
    return readableOn (ThemePalette::alertText.withAlpha (1.0f), panelColour(), markContrast);
}

// Every colour is derived from the palette as it stands at the call; a later theme change shows
// only after the next call, which the constructor and each ThemedAlertWindow make.
void DialogLook::applyPaletteColours()
{
    const auto panel = panelColour();
    const auto face = ThemePalette::controlFace.withAlpha (1.0f);
    const auto field = ThemePalette::lcdBackground.withAlpha (1.0f);
    // One readable field colour serves the text, the selected text, the focused outline and the
    // caret, so all of them stay legible on the field.
    const auto fieldText = readableOn (ThemePalette::lcdText.withAlpha (1.0f), field);

    setColour (juce::AlertWindow::backgroundColourId, panel);
    setColour (juce::AlertWindow::textColourId, textColour());
    setColour (juce::AlertWindow::outlineColourId, readableOn (ThemePalette::plateInk.withAlpha (1.0f), panel, markContrast));

    // The same face is used on and off, so one contrast check against it covers both text colours.
    setColour (juce::TextButton::buttonColourId, face);
    setColour (juce::TextButton::buttonOnColourId, face);
    setColour (juce::TextButton::textColourOffId, readableOn (ThemePalette::dialogButtonText.withAlpha (1.0f), face));
    setColour (juce::TextButton::textColourOnId, readableOn (ThemePalette::dialogButtonText.withAlpha (1.0f), face));

    setColour (juce::TextEditor::backgroundColourId, field);
    setColour (juce::TextEditor::textColourId, fieldText);
    setColour (juce::TextEditor::highlightColourId, ThemePalette::menuHighlight.withAlpha (0.6f));
    setColour (juce::TextEditor::highlightedTextColourId, fieldText);
    setColour (juce::TextEditor::outlineColourId, readableOn (ThemePalette::lcdBorder.withAlpha (1.0f), panel, markContrast));
    setColour (juce::TextEditor::focusedOutlineColourId, fieldText);
    setColour (juce::CaretComponent::caretColourId, fieldText);
    setColour (juce::ComboBox::outlineColourId, readableOn (ThemePalette::lcdBorder.withAlpha (1.0f), panel, markContrast));
}

// 54 × 48 at an offset of 10, 6: the sign ends 64 pixels in and leaves 16 pixels of the 80-pixel
// column as a gap before the text.
juce::Rectangle<float> DialogLook::signArea (juce::Rectangle<int> textArea)
{
    return { (float) textArea.getX() + 10.0f, (float) textArea.getY() + 6.0f, 54.0f, 48.0f };
}

void DialogLook::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                               juce::TextLayout& textLayout)
{
    const auto bounds = alert.getLocalBounds().toFloat();
    g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
    // The outline is inset by 1 so that its 2-pixel stroke stays inside the window's bounds.
    g.fillRoundedRectangle (bounds, 6.0f);
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRoundedRectangle (bounds.reduced (1.0f), 6.0f, 2.0f);

    // The window reserves 80 pixels left of its text for a sign; the sign stays inside them.
    int textLeft = textArea.getX();
    // NoIcon draws no sign and leaves the text at its own left edge.
    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        const auto sign = signArea (textArea);
        juce::Path triangle;
        // The apex is at top centre and the base runs along the bottom of the sign area.
        triangle.addTriangle (sign.getCentreX(), sign.getY(), sign.getRight(), sign.getBottom(), sign.getX(), sign.getBottom());
        g.setColour (signColour());
        g.fillPath (triangle.createPathWithRoundedCorners (4.0f));

        // The exclamation mark is cut out in the panel colour: a bar from 15 to 34 pixels down,
        // then a 7-pixel dot from 37 to 44, which leaves a 3-pixel gap.
        g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
        const float cx = sign.getCentreX();
        g.fillRoundedRectangle ({ cx - 3.0f, sign.getY() + 15.0f, 6.0f, 19.0f }, 3.0f);
        g.fillEllipse (cx - 3.5f, sign.getBottom() - 11.0f, 7.0f, 7.0f);
        textLeft += 80;
    }

    // Only the left edge moves; the right edge stays at textArea's right, so the width shrinks by
    // the same 80 pixels.
    textLayout.draw (g, juce::Rectangle<int> (textLeft, textArea.getY(), textArea.getRight() - textLeft, textArea.getHeight()).toFloat());
}

juce::Font DialogLook::getAlertWindowTitleFont() { return sansFont (17.0f, true); }
juce::Font DialogLook::getAlertWindowMessageFont() { return sansFont (14.0f); }
juce::Font DialogLook::getAlertWindowFont() { return sansFont (13.0f); }
// 60 % of the button's height, capped at 15: a 20-pixel button gets 12.
juce::Font DialogLook::getTextButtonFont (juce::TextButton&, int buttonHeight) { return sansFont (juce::jmin (15.0f, (float) buttonHeight * 0.6f), true); }

void DialogLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                       bool highlighted, bool down)
{
    auto area = button.getLocalBounds().toFloat().reduced (1.0f);
    auto fill = backgroundColour;
    // Pressing shifts the fill further than hovering (0.18 against 0.08), so the two states
    // differ.
    if (down)
        fill = fill.contrasting (0.18f);
    else if (highlighted)
        fill = fill.contrasting (0.08f);
    g.setColour (fill);
    g.fillRoundedRectangle (area, 4.0f);
    // The rim reuses the button's text colour: strong with keyboard focus, faint without.
    g.setColour (button.findColour (juce::TextButton::textColourOffId).withAlpha (button.hasKeyboardFocus (true) ? 0.9f : 0.45f));
    g.drawRoundedRectangle (area, 4.0f, 1.2f);
}

//==============================================================================
ThemedAlertWindow::ThemedAlertWindow (const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon,
                                      juce::Component* relativeTo)
    : juce::AlertWindow (title, message, icon, relativeTo)
{
    // The colours are refreshed before the look is attached, so the first paint uses the current
    // theme; other dialogs already open share the look and take the new colours too.
    look->applyPaletteColours();
    setLookAndFeel (&look.get());
    // Laid out again in the look's fonts.
    setMessage (message);
}

ThemedAlertWindow::~ThemedAlertWindow()
{
    // Detached here, before the member releases its share, so that the window never points at a
    // look that the last release deletes.
    setLookAndFeel (nullptr);
}
