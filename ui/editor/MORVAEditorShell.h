#pragma once

#include "MORVAEditor.h"

/** The window the host sees and sizes. Its one child is the editor, which it zooms: the shell
    keeps its own size and the editor's zoom in step in both directions. */
class MORVAEditorShell : public juce::AudioProcessorEditor
{
public:
    MORVAEditorShell (MORVAProcessor& owner, std::unique_ptr<MORVAEditor> editor);
    ~MORVAEditorShell() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void childBoundsChanged (juce::Component* child) override;
    void setScaleFactor (float newScale) override;

    /** Sizes the shell to the editor's zoomed size; a host that refuses the size decides the
        zoom instead. */
    void syncToEditorScale();

    MORVAEditor* getEditor() const noexcept { return editor.get(); }

private:
    std::unique_ptr<MORVAEditor> editor;
    bool settingBounds = false;

    void setBoundsQuietly (juce::Rectangle<int> bounds);
};
