/*
 * Shows the help sheet as a full-size overlay whose alpha a 16 ms timer steps by 0.12: toward 1 on
 * opening, and toward 0 after beginClosing, with onClose called once it reaches 0. Each paint
 * reads the language again, rebuilds the help rows, fits them into the panel from helpPanel and
 * draws them through the fit's transform. resized places the close button from the same panel
 * geometry.
 */
#include "ShortcutOverlay.h"

#include "GuideColours.h"
#include "GuideText.h"
#include "HelpSheet.h"
#include "PreferenceFiles.h"
#include "TextFunctions.h"

namespace
{
namespace colours = morva::guide::colours;

// A stored index outside 0..4 is clamped to the nearer end.
int currentLanguage() { return juce::jlimit (0, 4, loadLanguageIndex()); }
} // namespace

ShortcutOverlay::ShortcutOverlay()
{
    closeButton.setLookAndFeel (&buttonLook);
    closeButton.setButtonText (morva::guide::guideText ("help.close", currentLanguage()));
    closeButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    closeButton.setColour (juce::TextButton::textColourOffId, colours::buttonText());
    closeButton.setColour (juce::ComboBox::outlineColourId, colours::buttonText().withAlpha (0.4f));
    closeButton.setWantsKeyboardFocus (false);
    closeButton.onClick = [this] { beginClosing(); };
    addAndMakeVisible (closeButton);

    setWantsKeyboardFocus (true);
    // Starts transparent. The timer fades it in and reaches full alpha on the ninth tick (9 × 0.12
    // = 1.08, clamped), about 144 ms later.
    setAlpha (0.0f);
    startTimer (16);
}

ShortcutOverlay::~ShortcutOverlay()
{
    closeButton.setLookAndFeel (nullptr);
}

void ShortcutOverlay::beginClosing()
{
    // A second call, such as from the button after Escape, leaves the running fade-out as it is.
    if (closing)
        return;
    closing = true;
    // Restarts the timer in case the finished fade-in stopped it. A fade-in still running turns
    // around from its current level.
    startTimer (16);
}

void ShortcutOverlay::timerCallback()
{
    level = juce::jlimit (0.0f, 1.0f, level + (closing ? -0.12f : 0.12f));
    // Alpha is set only when its 8-bit value changes, so steps that would not show cause no
    // repaint.
    if (juce::roundToInt (getAlpha() * 255.0f) != juce::roundToInt (level * 255.0f))
        setAlpha (level);
    if (! closing && level >= 1.0f)
    {
        stopTimer();
    }
    else if (closing && level <= 0.0f)
    {
        stopTimer();
        // The timer is stopped before onClose, so no further tick follows the notification.
        if (onClose)
            onClose();
    }
}

bool ShortcutOverlay::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Escape with Shift, Ctrl or Alt held does not close the sheet.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown())
        beginClosing();
    // Every key stays here while the sheet is open.
    return true;
}

void ShortcutOverlay::resized()
{
    closeButton.setBounds (morva::guide::helpCloseButton (morva::guide::helpPanel (getWidth(), getHeight())));
}

void ShortcutOverlay::paint (juce::Graphics& g)
{
    // Dims the whole editor behind the panel with black at alpha 158 of 255.
    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 158));

    const auto panel = morva::guide::helpPanel (getWidth(), getHeight());
    g.setColour (colours::panel());
    g.fillRoundedRectangle (panel.toFloat(), 10.0f);
    g.setColour (colours::panelBorder().withAlpha ((juce::uint8) 153));
    g.drawRoundedRectangle (panel.toFloat(), 10.0f, 1.2f);

    g.setColour (colours::title());
    g.setFont (morva::look::sansFont (13.0f, true));
    g.drawText (morva::guide::guideText ("help.title", currentLanguage()), juce::Rectangle<int> (panel.getX(), panel.getY() + 14, 800, 18),
                juce::Justification::centred, true);

    paintRows (g, panel);
}

void ShortcutOverlay::paintRows (juce::Graphics& g, juce::Rectangle<int> panel) const
{
    const auto rows = morva::guide::makeHelpRows (currentLanguage());
    const auto fit = morva::guide::fitHelpRows (rows, panel);
    const auto& places = fit.places;
    // The saved state is restored when the function returns, so the rows' scale does not outlast
    // them.
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (fit.transform);
    const auto headingFont = morva::look::sansFont (10.0f, true);
    const auto keyFont = morva::look::sansFont (10.0f, true);
    const auto descriptionFont = morva::look::sansFont (11.0f);

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& row = rows[i];
        const auto p = places[i];
        if (row.heading)
        {
            g.setColour (colours::headingLabel().withAlpha ((juce::uint8) 217));
            g.setFont (headingFont);
            g.drawText (row.text, juce::Rectangle<int> (p.x, p.y + 8, 370, 14), juce::Justification::centredLeft, true);
            continue;
        }

        g.setColour (colours::chip());
        g.fillRoundedRectangle (juce::Rectangle<float> ((float) p.x, (float) p.y + 2.0f, 150.0f, 16.0f), 3.0f);
        g.setColour (colours::chipText());
        g.setFont (keyFont);
        // The key chip is 150 px wide; its text is inset 6 px into a width of 138. The description
        // starts 158 px in and is 212 wide, so a row ends 370 px in, as a heading does. Both texts
        // stay on one line, narrowed to 0.85 before an ellipsis.
        g.drawFittedText (row.text, juce::Rectangle<int> (p.x + 6, p.y + 2, 138, 16), juce::Justification::centredLeft, 1, morva::guide::helpTextSqueeze);
        g.setColour (colours::bodyText());
        g.setFont (descriptionFont);
        g.drawFittedText (row.description, juce::Rectangle<int> (p.x + 158, p.y + 2, 212, 16), juce::Justification::centredLeft, 1,
                          morva::guide::helpTextSqueeze);
    }
}
