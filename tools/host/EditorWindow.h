#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace morva::host
{

/** A desktop window holding a hosted plug-in's own editor, as a DAW shows it. */
class EditorWindow : public juce::DocumentWindow
{
public:
    /** Null when the plug-in has no editor. */
    static std::unique_ptr<EditorWindow> open (juce::AudioPluginInstance& plugin);

    ~EditorWindow() override;

    juce::AudioProcessorEditor* getEditor() const noexcept { return editor; }
    void closeButtonPressed() override {}

private:
    EditorWindow (juce::AudioProcessorEditor* editor);
    juce::AudioProcessorEditor* editor;
};

} // namespace morva::host
