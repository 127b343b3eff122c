#include "EditorFactory.h"

#include "MORVAEditorShell.h"
#include "PreferenceFiles.h"
#include "ThemePalette.h"

juce::AudioProcessorEditor* createMorvaEditor (MORVAProcessor& processor)
{
    // The theme is read when the window opens, so a theme chosen in another instance shows here.
    applyThemePalette (loadThemeIndex());
    return new MORVAEditorShell (processor, std::make_unique<MORVAEditor> (processor));
}
