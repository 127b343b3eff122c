// The thirty factory presets chosen from the preset box: the values a user gets, as the host
// hears them.

#include "PresetTestSupport.h"

#include "FactoryPresets.h"
#include "FactorySettings.h"
#include "PresetActions.h"
#include "PresetMenuModel.h"

namespace morva::test
{

// Walks every factory row in menu order, loads it through the preset box's choice and checks each
// plain value against the written table, expecting the default for any parameter the row does not
// list.
TEST_F (PresetTest, EachFactoryPresetGivesItsSettingsAndDefaultsElsewhereInGestures)
{
    PresetActions actions (*processor);
    juce::String locks = "untouched";
    actions.onPresetLocks = [&] (const juce::String& l) { locks = l; };
    actions.rebuildMenu();
    HostEars host (*processor);

    ASSERT_EQ (factory::settings.size(), (size_t) numFactoryPresets);
    for (int row = 0; row < numFactoryPresets; ++row)
    {
        const auto& [name, list] = factory::settings[(size_t) row];
        SCOPED_TRACE (name);
        // Moving every parameter and turning the voice lock on first makes a parameter the load
        // skips, or a lock it leaves on, show up as a mismatch. Clearing the host's record keeps
        // only this load's notifications.
        moveEveryParameter();
        processor->setStateProperty ("voiceLock", true);
        host.clear();

        actions.choose (PresetMenuModel::firstFactoryId + row);

        const auto settings = factory::parseSettings (list);
        for (const auto& [id, value] : plainValues())
        {
            const auto given = settings.find (id);
            const float expected = given != settings.end() ? given->second : defaultOf (id);
            // Listed values must match within 0.0005. Unlisted ones must match the default within
            // 1e-4, scaled by the default once it is above 1: a default of 20000 allows 2.0, and
            // one of 0.5 allows 1e-4.
            const float tolerance = given != settings.end() ? 0.0005f : 1.0e-4f * std::max (1.0f, std::abs (expected));
            EXPECT_NEAR (value, expected, tolerance) << id;
            EXPECT_EQ (host.of (id), "[v]") << id << " did not change inside one gesture";
        }

        EXPECT_EQ (stateProperty ("presetName"), juce::String (name));
        EXPECT_EQ (stateProperty ("dravikOrigin"), juce::String (name));
        EXPECT_EQ (stateProperty ("voiceLock"), juce::String ("0"));
        // locks is never reset between rows, so every row must hand on its locks: after
        // Filter_Open's "gp,air", the next row passes only if it hands on an empty string.
        EXPECT_EQ (locks, juce::String (juce::String (name) == "[FX]_Filter_Open" ? "gp,air" : ""));
        EXPECT_EQ (processor->undoManager.getUndoDescription(), "Preset: " + juce::String (name));
    }
}

// Re-serialising each stored text with LF line ends must give it back byte for byte, so every
// stored text is exactly what the framework writes.
TEST (FactoryPresetTexts, AreTheDocumentsTheFrameworkWritesWithLfLineEnds)
{
    juce::XmlElement::TextFormat format;
    format.newLineChars = "\n";
    for (const auto& preset : factoryPresets)
    {
        SCOPED_TRACE (preset.name);
        const auto xml = juce::parseXML (juce::String::fromUTF8 (preset.text));
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->toString (format), juce::String::fromUTF8 (preset.text));
        EXPECT_EQ (xml->getStringAttribute ("presetName"), juce::String (preset.name));
    }
}

} // namespace morva::test
