#pragma once

// A processor with its presets in a home folder of the tests' own, and what a host hears of its
// parameters.

#include "MORVAProcessor.h"
#include "UserDataFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include <sys/stat.h>

namespace morva::test
{
/** The tests' home folder, set once for the whole program before any processor exists: the
    processor's backup thread reads HOME, so it is never changed while one may run. */
inline juce::File testHome()
{
    static const juce::File home = []
    {
        auto folder = juce::File::createTempFile ("presethome");
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        unsetenv ("XDG_DOCUMENTS_DIR");
        std::atexit ([] { juce::File (std::getenv ("HOME")).deleteRecursively(); });
        return folder;
    }();
    return home;
}

/** What a host hears of the parameters, per parameter id in order: gesture starts '[', value
    changes 'v' and gesture ends ']'. */
class HostEars : private juce::AudioProcessorListener
{
public:
    explicit HostEars (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostEars() override { processor.removeListener (this); }

    std::string of (const juce::String& id) const
    {
        const auto it = heard.find (id);
        return it == heard.end() ? std::string() : it->second;
    }
    void clear() { heard.clear(); }

private:
    juce::String idOf (int index) const
    {
        if (auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]))
            return p->paramID;
        return juce::String (index);
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { heard[idOf (index)] += 'v'; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { heard[idOf (index)] += '['; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { heard[idOf (index)] += ']'; }

    juce::AudioProcessor& processor;
    std::map<juce::String, std::string> heard;
};

/** A fresh processor and an empty Documents folder for every test. */
class PresetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testHome().getChildFile ("Documents").deleteRecursively();
        scratch.deleteRecursively();
        scratch.createDirectory();
        processor = std::make_unique<MORVAProcessor>();
    }

    void TearDown() override
    {
        processor.reset();
        scratch.deleteRecursively();
    }

    static juce::File dataFolder() { return testHome().getChildFile ("Documents/DRAVIK/MORVA ENCORE"); }
    static juce::File userFolder() { return dataFolder().getChildFile ("User"); }

    /** A folder outside the user data folder, as a file's place before it is dropped. */
    const juce::File scratch = testHome().getChildFile ("scratch");

    static juce::File write (const juce::File& file, const std::string& bytes)
    {
        file.getParentDirectory().createDirectory();
        // The framework takes no bytes to replace with for a request to delete the file.
        if (bytes.empty())
        {
            file.deleteFile();
            file.create();
        }
        else
            file.replaceWithData (bytes.data(), bytes.size());
        return file;
    }

    juce::AudioProcessorValueTreeState& tree() { return processor->parameters; }
    juce::RangedAudioParameter& param (const juce::String& id) { return *tree().getParameter (id); }
    float plain (const juce::String& id) { return tree().getRawParameterValue (id)->load(); }
    float defaultOf (const juce::String& id) { return param (id).convertFrom0to1 (param (id).getDefaultValue()); }

    /** Every parameter well away from its default, as a host would leave them, then a fresh
        undo step. */
    void moveEveryParameter()
    {
        for (auto* p : processor->getParameters())
        {
            const float target = p->getDefaultValue() < 0.5f ? 0.81f : 0.19f;
            p->setValueNotifyingHost (target);
        }
        processor->closeUndoStep ("moved");
    }

    std::map<juce::String, float> plainValues()
    {
        std::map<juce::String, float> values;
        for (auto* p : processor->getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                values[ranged->getParameterID()] = plain (ranged->getParameterID());
        return values;
    }

    juce::String stateProperty (const char* name) const
    {
        return processor->parameters.state.getProperty (name).toString();
    }

    std::unique_ptr<MORVAProcessor> processor;
};

/** Plain values compared as the user reads them: within a tenth of a thousandth, relative to
    values above one. */
inline bool sameSetting (float a, float b)
{
    return std::abs (a - b) <= 1.0e-4f * std::max (1.0f, std::abs (b));
}
} // namespace morva::test
