#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class EditorParameters;
class MORVAProcessor;
class PresetSelector;

/** The header's own drawing and buttons: the title logo (only its alpha is painted, in the
    theme's accent), the wordmark with the version, the line under the header, and the undo and
    redo buttons, which show whether there is anything to go back or forward to. It also closes
    each undo step: every user gesture becomes one of its own. */
class HeaderBar
{
public:
    HeaderBar (juce::Component& editor, MORVAProcessor&, const EditorParameters&, const PresetSelector&);

    juce::TextButton& getUndoButton() noexcept { return undoButton; }
    juce::TextButton& getRedoButton() noexcept { return redoButton; }

    void place();
    /** The refresh tick's steps: a new undo step whenever no mouse button is held, no preset load
        keeps its step open and no AUTO listener is moving parameters; the buttons' alphas. */
    void tickUndo();

    /** Logo and wordmark. */
    void paint (juce::Graphics&) const;
    /** The line under the header, over everything drawn in it. */
    void paintBaseLine (juce::Graphics&) const;

private:
    juce::Component& editor;
    MORVAProcessor& processor;
    const EditorParameters& parameters;
    const PresetSelector& presets;
    juce::Image logo;
    juce::TextButton undoButton, redoButton;
};
