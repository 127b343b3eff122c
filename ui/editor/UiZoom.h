#pragma once

#include "ScaleGrip.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The editor's zoom: the user's UI scale (0.5..2.5, snapped to five steps on request and kept in
    scale.txt), the host's display scale, and the transform and width limits they give the editor,
    which always lays itself out 980 design pixels wide. Owns the corner grip that drags it. */
class UiZoom
{
public:
    explicit UiZoom (juce::AudioProcessorEditor& editor);

    float getUiScale() const noexcept { return uiScale; }
    float getHostScale() const noexcept { return hostScale; }
    ScaleGrip& getGrip() noexcept { return grip; }

    /** The one setter of the UI scale: clamped to 0.5..2.5 and, with snap, to the nearest of the
        five steps; with save, written to scale.txt (a step index when snapped, else the scale
        with three decimals) even when it did not change. */
    void setUiScale (float scale, bool save, bool snap);
    /** Takes the scale stored in scale.txt (the settings page has just changed it). */
    void reloadStoredScale();
    /** The host's scale factor, clamped to 0.25..8; applied unless the shell applies it. */
    void setHostScale (float factor);
    /** Only remembers the host's scale factor: the shell has applied it to itself. */
    void rememberHostScale (float factor);
    /** From now on the shell applies the host's scale factor. */
    void placeInShell();

    void applyScaleTransform();
    void updateSizeLimits();

private:
    juce::AudioProcessorEditor& editor;
    float uiScale = 1.0f, hostScale = 1.0f;
    bool inShell = false;
    ScaleGrip grip;
};
