// The factory presets through the built bundle, as a user at a DAW meets them: the editor's
// preset arrow clicked with the real pointer on the private X server, row after row, and the
// parameters as the host reads them back, each change inside a gesture.

#include "EditorWindow.h"
#include "HostFixture.h"
#include "MessagePump.h"
#include "ScopedEnv.h"
#include "ScopedSettingsFolder.h"
#include "XDesktop.h"
#include "presets/FactorySettings.h"

#include <cmath>
#include <map>
#include <string>

using morva::host::EditorWindow;
using morva::host::ParameterEvent;
using morva::test::settleUntil;

namespace
{
/** A home folder of the test's own, set before the plug-in is loaded: its preset folders are
    the test's, empty. */
class ScopedHome
{
public:
    ScopedHome() { folder.createDirectory(); }
    ~ScopedHome() { folder.deleteRecursively(); }

private:
    const juce::File folder = juce::File::createTempFile ("home");
    const morva::test::ScopedEnv home { "HOME", folder.getFullPathName().toRawUTF8() };
};

class FactoryPresetTest : public morva::test::HostTest
{
protected:
    juce::AudioProcessorParameter& parameter (std::string_view id) const
    {
        auto* p = host->findParameter (juce::String (id.data(), id.size()));
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    /** The value as a user reads it: a switch or a choice by index, a number in its units. */
    float plainValue (std::string_view id) const
    {
        auto& p = parameter (id);
        if (p.isDiscrete())
            return (float) juce::roundToInt (p.getValue() * (float) (p.getNumSteps() - 1));
        return p.getCurrentValueAsText().getFloatValue();
    }

    /** How far a value read from its text may lie from the value set: half its last digit. */
    float readingPrecision (std::string_view id) const
    {
        const auto text = parameter (id).getCurrentValueAsText();
        const int decimals = text.containsChar ('.') ? text.fromLastOccurrenceOf (".", false, false).length() : 0;
        return juce::jmax (0.0005f, 0.5f * std::pow (10.0f, (float) -decimals) + 1.0e-4f);
    }

    /** Every parameter well away from its default, as automation would leave them. */
    void moveEveryParameter()
    {
        for (const auto id : morva::parameterIds)
        {
            auto& p = parameter (id);
            p.setValueNotifyingHost (p.getDefaultValue() < 0.5f ? 0.81f : 0.19f);
        }
        morva::test::deliverPostedMessages();
        host->takeEvents();
    }

    /** What the host heard of each parameter since the last call: '[' gesture begins, 'v'
        changes, ']' gesture ends. */
    std::map<int, std::string> heardByIndex()
    {
        for (const auto& e : host->takeEvents())
            heard[e.index] += e.kind == ParameterEvent::Kind::gestureBegin ? '[' : e.kind == ParameterEvent::Kind::change ? 'v' : ']';
        return heard;
    }

    bool everyGestureEnded()
    {
        const auto sequences = heardByIndex();
        for (const auto id : morva::parameterIds)
            if (const auto s = sequences.find (parameter (id).getParameterIndex()); s == sequences.end() || s->second.back() != ']')
                return false;
        return true;
    }

    ScopedHome home;
    morva::test::ScopedSettingsFolder settingsFolder;
    std::map<int, std::string> heard;
};
} // namespace

TEST_F (FactoryPresetTest, TheArrowGoesThroughEveryFactoryRowAndTheHostHearsEachChangeInAGesture)
{
    auto window = EditorWindow::open (host->instance());
    ASSERT_NE (window, nullptr);
    settleUntil ([&] { return window->getEditor()->isShowing(); });
    // The down arrow beside the preset box, in the header (the window at zoom 1).
    const auto downArrow = window->getEditor()->getScreenPosition() + juce::Point<int> (958, 32);

    for (const auto& [name, list] : morva::test::factory::settings)
    {
        SCOPED_TRACE (name);
        moveEveryParameter();
        heard.clear();

        morva::test::clickOnDesktop (downArrow);
        ASSERT_TRUE (settleUntil ([this] { return everyGestureEnded(); })) << "the preset did not load";
        // Anything the editor would send late comes in while it keeps ticking.
        morva::host::PluginHost::pumpMessages (50);

        const auto settings = morva::test::factory::parseSettings (list);
        const auto sequences = heardByIndex();
        for (const auto id : morva::parameterIds)
        {
            const juce::String key (id.data(), id.size());
            auto& p = parameter (id);
            if (const auto given = settings.find (key); given != settings.end())
                EXPECT_NEAR (plainValue (id), given->second, readingPrecision (id)) << key;
            else
                EXPECT_NEAR (p.getValue(), p.getDefaultValue(), 1.0e-5f) << key << " is not back at its default";

            const auto& s = sequences.at (p.getParameterIndex());
            EXPECT_TRUE (s.size() >= 3 && s.front() == '[' && s.back() == ']' && s.find_first_not_of ('v', 1) == s.size() - 1)
                << key << " heard " << s << ": a change outside one gesture";
        }
    }

    window.reset();
}
