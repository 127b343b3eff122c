// Rebuilding the preset menu just before the box opens, with 1,000 user presets in nested
// folders (goal: under 20 ms), as the model alone and into a combo box.

#include "PresetBoxMenu.h"
#include "PresetMenuModel.h"

#include <benchmark/benchmark.h>

namespace
{
/** A user data folder of its own: 1,000 presets in ten banks of User, each with ten folders
    of ten files, deleted at the end. */
class ThousandPresets
{
public:
    ThousandPresets()
    {
        for (int bank = 0; bank < 10; ++bank)
            for (int sub = 0; sub < 10; ++sub)
                for (int file = 0; file < 10; ++file)
                    folder.getChildFile ("User/Bank " + juce::String (bank) + "/Set " + juce::String (sub)
                                         + "/Preset " + juce::String (file) + ".morvapreset")
                        .create();
    }

    ~ThousandPresets() { folder.deleteRecursively(); }

    const juce::File folder = juce::File::createTempFile ("presetbench");
};

void PresetMenu_Rebuild1000UserFiles (benchmark::State& state)
{
    const ThousandPresets presets;
    morva::PresetMenuModel menu;
    for (auto _ : state)
    {
        menu.rebuild (presets.folder);
        benchmark::DoNotOptimize (menu.getEntries().data());
    }
    if (menu.getUserFiles().size() != 1000)
        state.SkipWithError ("the menu did not list the 1,000 files");
}
BENCHMARK (PresetMenu_Rebuild1000UserFiles)->Unit (benchmark::kMillisecond);

void PresetMenu_RebuildAndFillTheBox1000UserFiles (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const ThousandPresets presets;
    morva::PresetMenuModel menu;
    juce::ComboBox box;
    for (auto _ : state)
    {
        menu.rebuild (presets.folder);
        morva::fillPresetBox (box, menu);
    }
    if (box.getNumItems() != 1000 + 33)
        state.SkipWithError ("the box does not hold every item");
}
BENCHMARK (PresetMenu_RebuildAndFillTheBox1000UserFiles)->Unit (benchmark::kMillisecond);
} // namespace
