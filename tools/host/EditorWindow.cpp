/*
 * Wraps a hosted plug-in's own editor in a borderless window placed at the screen's top-left. open
 * returns null when the plug-in makes no editor. The window owns that editor as its content until
 * the window is destroyed.
 */
#include "EditorWindow.h"

namespace morva::host
{

std::unique_ptr<EditorWindow> EditorWindow::open (juce::AudioPluginInstance& plugin)
{
    auto* editor = plugin.createEditorIfNeeded();
    if (editor == nullptr)
        return {};
    return std::unique_ptr<EditorWindow> (new EditorWindow (editor));
}

EditorWindow::EditorWindow (juce::AudioProcessorEditor* e)
    : juce::DocumentWindow ("MORVA ENCORE", juce::Colours::black, 0, true), editor (e)
{
    setUsingNativeTitleBar (false);
    setTitleBarHeight (0);
    setContentOwned (editor, true);
    setTopLeftPosition (0, 0);
    setVisible (true);
}

EditorWindow::~EditorWindow()
{
    clearContentComponent();
}

} // namespace morva::host
