// Rebuilding the preset menu just before the box opens, with 1,000 user presets in nested
// folders (goal: under 20 ms), as the model alone and into a combo box; and opening the menu
// with a link in the User folder to a tree of 10,000 folders (goal: under 20 ms).

#include "PresetBoxMenu.h"
#include "PresetMenuModel.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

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
/** Two ordinary banks (User and Mix) and, in User, a link to a tree of 10,000 folders outside
    the user data folder, all deleted at the end. */
class LinkToALargeTree
{
public:
    LinkToALargeTree()
    {
        for (int i = 0; i < 100; ++i)
            for (int j = 0; j < 99; ++j)
                tree.getChildFile (juce::String (i) + "/" + juce::String (j)).createDirectory();
        folder.getChildFile ("User/a.morvapreset").create();
        folder.getChildFile ("Mix/b.morvapreset").create();
        linked = ::symlink (tree.getFullPathName().toRawUTF8(), folder.getChildFile ("User/Big").getFullPathName().toRawUTF8()) == 0;
    }

    ~LinkToALargeTree()
    {
        folder.deleteRecursively();
        tree.deleteRecursively();
    }

    const juce::File folder = juce::File::createTempFile ("presetbench");
    const juce::File tree = juce::File::createTempFile ("presettree");
    bool linked = false;
};

/** Each opening of the box asks the kept menu whether its folders changed. */
void PresetMenu_OpenWithALinkToTenThousandFolders (benchmark::State& state)
{
    const LinkToALargeTree presets;
    morva::PresetMenuModel menu;
    menu.refresh (presets.folder);
    for (auto _ : state)
        benchmark::DoNotOptimize (menu.refresh (presets.folder));
    if (! presets.linked || menu.getUserFiles().size() != 2)
        state.SkipWithError ("the menu does not list the two banks");
}
BENCHMARK (PresetMenu_OpenWithALinkToTenThousandFolders)->Unit (benchmark::kMillisecond);

/** The opening after a change: the menu read again, link and all. */
void PresetMenu_RebuildWithALinkToTenThousandFolders (benchmark::State& state)
{
    const LinkToALargeTree presets;
    morva::PresetMenuModel menu;
    for (auto _ : state)
    {
        menu.rebuild (presets.folder);
        benchmark::DoNotOptimize (menu.getEntries().data());
    }
    if (! presets.linked || menu.getUserFiles().size() != 2)
        state.SkipWithError ("the menu does not list the two banks");
}
BENCHMARK (PresetMenu_RebuildWithALinkToTenThousandFolders)->Unit (benchmark::kMillisecond);
} // namespace
