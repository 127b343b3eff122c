// A project reopened and saved without a change saves the bytes it was opened from, so that no
// host marks it modified: the default state and each factory preset as the preset box gives it,
// restored into the instance that saved it (after other changes) and into a new instance.

#include "PresetTestSupport.h"

#include "FactoryPresets.h"
#include "PresetActions.h"
#include "PresetMenuModel.h"

namespace morva::test
{
namespace
{
juce::String textOf (const juce::MemoryBlock& state)
{
    return state.getSize() > 8 ? juce::String::fromUTF8 (static_cast<const char*> (state.getData()) + 8, (int) state.getSize() - 9) : juce::String();
}

/** The PARAM elements (and the root's attributes) of two states that differ, one per line. */
std::string differences (const juce::MemoryBlock& before, const juce::MemoryBlock& after)
{
    const auto a = juce::StringArray::fromTokens (textOf (before).replace ("<PARAM", "\n<PARAM"), "\n", "");
    const auto b = juce::StringArray::fromTokens (textOf (after).replace ("<PARAM", "\n<PARAM"), "\n", "");
    std::string out;
    for (int i = 0; i < std::max (a.size(), b.size()); ++i)
        if (a[i] != b[i])
            out += "\n  saved    " + a[i].toStdString() + "\n  restored " + b[i].toStdString();
    return out;
}

juce::MemoryBlock saveOf (MORVAProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

/** Row -1 is a fresh instance's state; rows 0 .. 29 the factory presets in the menu's order. */
std::string nameOfRow (const ::testing::TestParamInfo<int>& info)
{
    if (info.param < 0)
        return "Default";
    auto name = juce::String (factoryPresets[(std::size_t) info.param].name).retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    return std::to_string (info.param) + "_" + name.toStdString();
}
} // namespace

class RestoreThenSave : public PresetTest, public ::testing::WithParamInterface<int>
{
};

TEST_P (RestoreThenSave, SavesTheBytesThatWereRestored)
{
    if (GetParam() >= 0)
    {
        PresetActions actions (*processor);
        actions.rebuildMenu();
        actions.choose (PresetMenuModel::firstFactoryId + GetParam());
    }
    const auto saved = saveOf (*processor);

    // The same session after other changes, as in the reopened project's host.
    moveEveryParameter();
    processor->setStateInformation (saved.getData(), (int) saved.getSize());
    const auto again = saveOf (*processor);
    EXPECT_TRUE (again == saved) << "restored into the instance that saved it:" << differences (saved, again);

    // A new session.
    MORVAProcessor reopened;
    reopened.setStateInformation (saved.getData(), (int) saved.getSize());
    const auto fresh = saveOf (reopened);
    EXPECT_TRUE (fresh == saved) << "restored into a new instance:" << differences (saved, fresh);
}

INSTANTIATE_TEST_SUITE_P (DefaultAndFactoryPresets, RestoreThenSave, ::testing::Range (-1, numFactoryPresets), nameOfRow);

} // namespace morva::test
