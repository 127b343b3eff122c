/*
 * Sets the editor's zoom. The user scale is clamped, optionally snapped to a stored step and
 * saved. It is combined with the host scale, unless a shell applies that scale itself, into the
 * editor's transform. The constrainer's width limits are divided by the user scale.
 */
#include "UiZoom.h"

#include "PreferenceFiles.h"

namespace
{
using morva::prefs::scaleSteps;

int nearestScaleStep (float c)
{
    // Starts at index 0 if c is nearer 0.5 than 1.0, else at index 2, then scans indices 1 to 4
    // for a closer step.
    int i = std::abs (1.0f - c) > std::abs (0.5f - c) ? 0 : 2;
    // Each move needs a strictly smaller distance, so a tie keeps the step chosen first.
    for (int candidate : { 1, 2, 3, 4 })
        if (std::abs (scaleSteps[i] - c) > std::abs (scaleSteps[candidate] - c))
            i = candidate;
    return i;
}
} // namespace

UiZoom::UiZoom (juce::AudioProcessorEditor& e) : editor (e), grip (*this) {}

void UiZoom::setUiScale (float scale, bool save, bool snap)
{
    // Clamping happens before snapping: 3.0 becomes 2.5.
    float c = juce::jlimit (0.5f, 2.5f, scale);
    const int index = nearestScaleStep (c);
    if (snap)
        c = scaleSteps[index];

    // The transform is reapplied only on a real change, but saving below still happens.
    if (std::abs (c - uiScale) > 0.0001f)
    {
        uiScale = c;
        applyScaleTransform();
    }

    if (save)
    {
        if (snap)
            saveScaleIndex (index);
        else
            saveUiScale (c);
    }
}

void UiZoom::reloadStoredScale()
{
    uiScale = loadUiScale();
    applyScaleTransform();
}

void UiZoom::setHostScale (float factor)
{
    rememberHostScale (factor);
    applyScaleTransform();
}

void UiZoom::rememberHostScale (float factor)
{
    hostScale = juce::jlimit (0.25f, 8.0f, factor);
}

void UiZoom::placeInShell()
{
    inShell = true;
    applyScaleTransform();
}

void UiZoom::applyScaleTransform()
{
    // In a shell, only the user scale goes on the editor. Otherwise the scales multiply: 1.5 × 2
    // gives 3.
    const float s = inShell ? uiScale : uiScale * hostScale;
    editor.setTransform (juce::AffineTransform::scale (s));
    updateSizeLimits();
}

void UiZoom::updateSizeLimits()
{
    if (auto* c = editor.getConstrainer())
    {
        // The 0.1 floor keeps the division finite. At uiScale 2 the width limits are 245..1225.
        const float s = juce::jmax (uiScale, 0.1f);
        c->setSizeLimits ((int) std::ceil (490.0f / s), c->getMinimumHeight(), (int) std::floor (2450.0f / s),
                          c->getMaximumHeight());
    }
}
