#pragma once

// The whole editor in a real window on the tests' private X server, fed by a processor that
// runs audio blocks on demand, with a recorder of what a host hears of the parameters.

#include "FakePointer.h"
#include "MessagePump.h"
#include "ScopedSettingsFolder.h"

#include "engine/MORVAProcessor.h"
#include "ui/editor/MORVAEditor.h"
#include "ui/look/ThemePalette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace morva::test
{
/** What a host hears of the processor's parameters, as a DAW's listener: per parameter id, in
    order, gesture starts '[', value changes 'v' and gesture ends ']'. */
class HostRecorder : private juce::AudioProcessorListener
{
public:
    explicit HostRecorder (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostRecorder() override { processor.removeListener (this); }

    std::string of (const juce::String& id) const
    {
        const auto it = sequences.find (id);
        return it == sequences.end() ? std::string() : it->second;
    }

    /** Ids that heard anything. */
    std::set<juce::String> touched() const
    {
        std::set<juce::String> ids;
        for (const auto& [id, sequence] : sequences)
            ids.insert (id);
        return ids;
    }

    /** Exactly one gesture with at least one value inside it, and nothing outside it. */
    bool isOneGesture (const juce::String& id) const
    {
        const auto s = of (id);
        return s.size() >= 3 && s.front() == '[' && s.back() == ']' && s.find_first_not_of ('v', 1) == s.size() - 1;
    }

    void clear() { sequences.clear(); }

private:
    juce::String idOf (int index) const
    {
        if (auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]))
            return p->paramID;
        return juce::String (index);
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { sequences[idOf (index)] += 'v'; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { sequences[idOf (index)] += '['; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { sequences[idOf (index)] += ']'; }

    juce::AudioProcessor& processor;
    std::map<juce::String, std::string> sequences;
};

/** A settings folder of its own (zoom, theme, the tutorial seen), a processor prepared for
    48 kHz stereo, and the editor at the top-left of the screen in a window of its own. The
    editor's timer is stopped and its clock held: the tests tick it and move its time
    themselves, so every step is deterministic. */
class LiveEditorTest : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 480;

    void SetUp() override { openEditor (1.0f, 0); }

    void TearDown() override
    {
        closeEditor();
    }

    void openEditor (float newZoom, int theme)
    {
        closeEditor();
        if (! prepared)
        {
            processor.prepareToPlay (sampleRate, blockSize);
            prepared = true;
        }
        settings ("scale.txt").replaceWithText (juce::String (newZoom, 3));
        settings ("theme.txt").replaceWithText (juce::String (theme));
        applyThemePalette (theme);

        editor = std::make_unique<MORVAEditor> (processor);
        editor->stopTimer();
        editor->getClock().hold();
        const int w = juce::roundToInt (980.0f * newZoom), h = juce::roundToInt ((float) editor->getHeight() * newZoom);
        window = std::make_unique<TestWindow> (w, h);
        window->addAndMakeVisible (*editor);
        editor->setTopLeftPosition (0, 0);
        deliverPostedMessages();
        pointer = std::make_unique<FakePointer> (*window);
        zoom = newZoom;
    }

    void closeEditor()
    {
        pointer.reset();
        if (editor != nullptr && window != nullptr)
            window->removeChildComponent (editor.get());
        editor.reset();
        window.reset();
        deliverPostedMessages();
    }

    juce::File settings (const char* name) const { return settingsFolder.file (name); }

    juce::RangedAudioParameter& param (const char* id)
    {
        auto* p = processor.parameters.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    void setPlain (const char* id, float value)
    {
        auto& p = param (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    float plain (const char* id) { return param (id).convertFrom0to1 (param (id).getValue()); }

    /** Moves the editor's clock; now() reads its animation time. */
    void advance (double ms) { editor->getClock().advance (ms); }
    double now() const { return editor->getClock().animationMs(); }

    void tick (int n = 1)
    {
        for (int i = 0; i < n; ++i)
            editor->timerCallback();
    }

    /** A design point of the editor as the window's peer sees it. */
    juce::Point<float> at (juce::Point<int> design) const { return design.toFloat() * zoom; }
    juce::Point<float> centreOf (const juce::Component& c) const { return at (c.getBounds().getCentre()); }

    /** Runs audio through the processor: a stereo programme of a low tone, a swept tone and noise
        at `levelDb` peak, one refresh tick per 33 ms of audio. */
    void play (double seconds, float levelDb = -3.0f)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        const float gain = std::pow (10.0f, levelDb / 20.0f);
        const int blocks = (int) std::ceil (seconds * sampleRate / blockSize);
        double samplesSinceTick = 0.0;
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const double t = (double) (playedSamples++) / sampleRate;
                const double sweep = 200.0 * std::pow (2.0, 5.0 * std::fmod (t, 4.0) / 4.0);
                sweepPhase += juce::MathConstants<double>::twoPi * sweep / sampleRate;
                const float low = (float) std::sin (juce::MathConstants<double>::twoPi * 82.0 * t);
                const float swept = (float) std::sin (sweepPhase);
                const float n1 = noise.nextFloat() * 2.0f - 1.0f, n2 = noise.nextFloat() * 2.0f - 1.0f;
                buffer.setSample (0, i, gain * (0.45f * low + 0.35f * swept + 0.2f * n1));
                buffer.setSample (1, i, gain * (0.45f * low + 0.25f * swept + 0.2f * n2));
            }
            processor.processBlock (buffer, midi);
            samplesSinceTick += blockSize;
            if (samplesSinceTick >= 0.033 * sampleRate)
            {
                samplesSinceTick -= 0.033 * sampleRate;
                deliverPostedMessages();
                tick();
            }
        }
    }

    ScopedSettingsFolder settingsFolder;
    MORVAProcessor processor;
    bool prepared = false;
    std::unique_ptr<MORVAEditor> editor;
    std::unique_ptr<TestWindow> window;
    std::unique_ptr<FakePointer> pointer;
    float zoom = 1.0f;
    juce::Random noise { 7 };
    juce::int64 playedSamples = 0;
    double sweepPhase = 0.0;
};
} // namespace morva::test
