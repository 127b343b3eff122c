#include "HeaderBar.h"

#include "EditorParameters.h"
#include "LayoutTable.h"
#include "MORVAProcessor.h"
#include "PresetSelector.h"
#include "TextFunctions.h"
#include "ThemePalette.h"

namespace
{
/** The title emblem: only its alpha is painted (tinted with the theme's accent), so it is drawn
    here rather than stored. */
juce::Image makeTitleLogo()
{
    juce::Image image (juce::Image::ARGB, 118, 108, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.drawEllipse (7.0f, 2.0f, 104.0f, 104.0f, 6.0f);

    juce::Path m;
    m.startNewSubPath (31.0f, 80.0f);
    m.lineTo (31.0f, 30.0f);
    m.lineTo (59.0f, 62.0f);
    m.lineTo (87.0f, 30.0f);
    m.lineTo (87.0f, 80.0f);
    g.strokePath (m, juce::PathStrokeType (9.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::square));
    return image;
}

/** The framework alpha, changed only when its 8-bit value differs. */
void setAlphaIfChanged (juce::Component& c, float alpha)
{
    if (juce::roundToInt (c.getAlpha() * 255.0f) != juce::roundToInt (alpha * 255.0f))
        c.setAlpha (alpha);
}
} // namespace

HeaderBar::HeaderBar (juce::Component& e, MORVAProcessor& p, const EditorParameters& params, const PresetSelector& presetSelector)
    : editor (e), processor (p), parameters (params), presets (presetSelector), logo (makeTitleLogo())
{
    undoButton.setComponentID ("iconbtn");
    redoButton.setComponentID ("iconbtn");
    undoButton.setButtonText ("undo");
    redoButton.setButtonText ("redo");
    undoButton.onClick = [this] { processor.undo(); };
    redoButton.onClick = [this] { processor.redo(); };
    editor.addAndMakeVisible (undoButton);
    editor.addAndMakeVisible (redoButton);
}

void HeaderBar::place()
{
    undoButton.setBounds (665, 20, 26, 24);
    redoButton.setBounds (695, 20, 26, 24);
}

void HeaderBar::tickUndo()
{
    // A preset load, an AUTO EQ commit and the AUTO listeners' moves keep their step open.
    auto& undo = processor.undoManager;
    if (! presets.isFlashing() && ! juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown()
        && ! parameters.isOn ("eq_auto") && ! (parameters.isOn ("ul_auto") && processor.published.duzurArmed.load()))
        undo.beginNewTransaction();

    setAlphaIfChanged (undoButton, undo.canUndo() ? 1.0f : 0.35f);
    setAlphaIfChanged (redoButton, undo.canRedo() ? 1.0f : 0.35f);
}

void HeaderBar::paint (juce::Graphics& g) const
{
    if (logo.isValid())
    {
        // Filling through an image's alpha runs over the whole clip region: keep it to the logo.
        juce::Graphics::ScopedSaveState logoClip (g);
        g.reduceClipRegion (30, 5, 59, 54);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.setColour (ThemePalette::accent);
        g.drawImageWithin (logo, 30, 5, 59, 54, juce::RectanglePlacement::centred, true);
    }

    const auto wordmark = morva::layout::rectOf ("titleWordmark");
    g.setColour (ThemePalette::titleText);
    g.setFont (morva::look::sansFont (9.0f, true));
    g.drawText ("v1.28.30", juce::Rectangle<int> (wordmark.getX() + 2, wordmark.getBottom() - 2, 90, 11),
                juce::Justification::centredLeft, true);
    g.setFont (morva::look::sansFont (27.0f, true));
    g.setColour (ThemePalette::accent);
    g.drawText ("M O R V A ", wordmark, juce::Justification::centredLeft, true);
}

void HeaderBar::paintBaseLine (juce::Graphics& g) const
{
    g.setColour (ThemePalette::windowBackground);
    g.fillRect (0, 62, 980, 2);
}
