/*
 * Hosts the zoomed editor inside a resizable window and keeps the two sizes in step. The shell's
 * size is the editor's design size times its UI scale, and a size imposed from outside becomes a
 * new UI scale instead. Bounds changes of the editor and resizes of the shell both end in
 * syncToEditorScale. setBoundsQuietly sets settingBounds so the resize it causes is not read back
 * as a user resize. The host's scale factor becomes a transform on the shell and is remembered by
 * the editor.
 */
#include "MORVAEditorShell.h"

#include "MORVAProcessor.h"
#include "ThemePalette.h"

namespace
{
constexpr int designWidth = 980;
constexpr int minWidth = 490, maxWidth = 2450;
} // namespace

MORVAEditorShell::MORVAEditorShell (MORVAProcessor& owner, std::unique_ptr<MORVAEditor> e)
    : juce::AudioProcessorEditor (owner), editor (std::move (e))
{
    setOpaque (true);
    editor->placeInShell();
    addAndMakeVisible (*editor);
    editor->setTopLeftPosition (0, 0);
    setResizable (true, false);
    syncToEditorScale();
}

MORVAEditorShell::~MORVAEditorShell()
{
    // The editor is destroyed first, while the shell is still whole.
    editor.reset();
}

void MORVAEditorShell::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::windowBackground);
}

void MORVAEditorShell::childBoundsChanged (juce::Component* child)
{
    if (child == editor.get())
        syncToEditorScale();
}

void MORVAEditorShell::setScaleFactor (float newScale)
{
    if (editor != nullptr)
        editor->rememberHostScale (newScale);
    setTransform (juce::AffineTransform::scale (newScale));
}

void MORVAEditorShell::setBoundsQuietly (juce::Rectangle<int> bounds)
{
    const juce::ScopedValueSetter<bool> guard (settingBounds, true);
    setBounds (bounds);
}

void MORVAEditorShell::syncToEditorScale()
{
    if (editor == nullptr)
        return;

    if (auto* c = getConstrainer())
    {
        // jmax keeps the divisor at least 1, even for an editor of zero height.
        const double aspect = (double) designWidth / juce::jmax (editor->getHeight(), 1);
        c->setFixedAspectRatio (aspect > 0.0 ? aspect : 0.0);
        // Widths from 490 to 2450 are zooms of 0.5 to 2.5 on the 980 design width.
        c->setSizeLimits (minWidth, 1, maxWidth, 1048576);
    }

    const float scale = editor->getUiScale();
    // For example, a scale of 1.25 with an 800-high editor gives 1225 by 1000.
    const int w = juce::jmax (1, juce::roundToInt (scale * designWidth));
    const int h = juce::jmax (1, juce::roundToInt ((float) editor->getHeight() * scale));

    if (w != getWidth() || h != getHeight())
    {
        setBoundsQuietly ({ getX(), getY(), w, h });
        // A host that would not take the size has chosen the zoom.
        if (std::abs (getWidth() - w) > 2)
            editor->setUiScale ((float) getWidth() / designWidth, true, false);
    }
}

void MORVAEditorShell::resized()
{
    if (settingBounds || editor == nullptr)
        return;

    const float scale = editor->getUiScale();
    const int w = juce::jmax (1, juce::roundToInt (scale * designWidth));
    // A size within 2 pixels of the expected one is the shell's own, so it is snapped back
    // exactly.
    if (std::abs (w - getWidth()) <= 2)
    {
        const int h = juce::jmax (1, juce::roundToInt ((float) editor->getHeight() * scale));
        if (std::abs (getHeight() - h) <= 2)
        {
            setBoundsQuietly ({ getX(), getY(), w, h });
            return;
        }
    }

    // Otherwise the width sets the zoom (for example, 1470 gives 1.5), and the height then follows
    // through syncToEditorScale.
    editor->setUiScale ((float) getWidth() / designWidth, true, false);
    syncToEditorScale();
}
