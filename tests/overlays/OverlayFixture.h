#pragma once

// The editor in a real window on the tests' private X server, over a real processor that is fed
// real audio. The pointer is synthetic (events into the window's peer), the host is an
// AudioProcessorListener that logs every value change and gesture, and renders of the editor
// land in artefacts/overlays/ of the build folder.

#include "MessagePump.h"
#include "ScopedSettingsFolder.h"
#include "Pixels.h"
#include "DrawnFader.h"

#include "../dsp/support/Signals.h"
#include "../widgets/support/FakePointer.h"

#include "engine/MORVAProcessor.h"
#include "ui/editor/MORVAEditor.h"
#include "ui/guide/TutorialOverlay.h"
#include "ui/look/PreferenceFiles.h"
#include "ui/look/ThemePalette.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace morva::test
{
/** What a host hears of the plug-in's parameters: value changes and gesture starts and ends. */
struct GestureLog : juce::AudioProcessorListener
{
    struct Event
    {
        char kind; // '[' begin, 'v' value, ']' end
        int index;
        float value;
    };
    std::vector<Event> events;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { events.push_back ({ 'v', index, value }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { events.push_back ({ '[', index, 0.0f }); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events.push_back ({ ']', index, 0.0f }); }

    void clear() { events.clear(); }

    /** Parameters that changed while no gesture of their own was open, or whose gestures do
        not nest as begin ... end. */
    std::set<int> writtenOutsideGestures() const
    {
        std::map<int, int> open;
        std::set<int> bad;
        for (const auto& e : events)
        {
            auto& depth = open[e.index];
            if (e.kind == '[')
                ++depth;
            else if (e.kind == ']' && --depth < 0)
                bad.insert (e.index);
            else if (e.kind == 'v' && depth <= 0)
                bad.insert (e.index);
        }
        for (const auto& [index, depth] : open)
            if (depth != 0)
                bad.insert (index);
        return bad;
    }

    std::set<int> changedParameters() const
    {
        std::set<int> changed;
        for (const auto& e : events)
            if (e.kind == 'v')
                changed.insert (e.index);
        return changed;
    }

    int countChanges (int index) const
    {
        int n = 0;
        for (const auto& e : events)
            n += e.kind == 'v' && e.index == index ? 1 : 0;
        return n;
    }
};

inline std::string describe (MORVAProcessor& p, const std::set<int>& indexes)
{
    std::string s;
    const auto& params = p.getParameters();
    for (int i : indexes)
        s += (i >= 0 && i < params.size() ? params[i]->getName (64).toStdString() : std::to_string (i)) + " ";
    return s;
}

class OverlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings().getChildFile ("language.txt").replaceWithText ("en");
        settings().getChildFile ("theme.txt").replaceWithText ("0");
        applyThemePalette (0);

        processor = std::make_unique<MORVAProcessor>();
        processor->prepareToPlay (48000.0, 512);
        window = std::make_unique<TestWindow> (980, 845);
        editor = std::make_unique<MORVAEditor> (*processor);
        window->place (*editor, { 0, 0, 980, 845 });
        // The tests step the refresh tick and the editor's time themselves.
        editor->stopTimer();
        editor->getClock().hold();
        deliverPostedMessages();
        pointer = std::make_unique<FakePointer> (*window);
        processor->addListener (&log);
    }

    void TearDown() override
    {
        processor->removeListener (&log);
        pointer.reset();
        editor.reset();
        window.reset();
        deliverPostedMessages();
        processor.reset();
    }

    juce::File settings() const { return settingsFolder.folder(); }

    /** Moves the editor's clock. */
    void advance (double ms) { editor->getClock().advance (ms); }
    juce::uint32 nowMs() const { return editor->getClock().wallMs(); }

    juce::RangedAudioParameter& param (const char* id) { return *processor->parameters.getParameter (id); }
    float plain (const char* id) { return processor->parameters.getRawParameterValue (id)->load(); }
    int indexOf (const char* id) { return param (id).getParameterIndex(); }

    /** Sets a parameter as a user at the host would, without gestures of the editor's. */
    void setPlain (const char* id, float value)
    {
        auto& p = param (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    /** Plays drum hits over pink noise in blocks of 512, letting the message thread handle what
        the blocks post, as the real message loop would. With a condition, stops at the first
        block after minSeconds at which it holds (within the length given). */
    void play (double seconds, double peak, std::uint32_t seed = 5, std::function<bool()> until = {}, double minSeconds = 0.0)
    {
        const double fs = 48000.0;
        const int n = (int) (seconds * fs);
        const auto drums = makeDrumHits (n, fs, 1.0, seed);
        const auto pink = makePinkNoise (n, 0.15, seed + 1);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int pos = 0; pos + 512 <= n; pos += 512)
        {
            for (int i = 0; i < 512; ++i)
            {
                const auto x = (float) (peak * (0.6 * drums[(size_t) (pos + i)] + pink[(size_t) (pos + i)]));
                buffer.setSample (0, i, x);
                buffer.setSample (1, i, 0.8f * x);
            }
            processor->processBlock (buffer, midi);
            processor->handleUpdateNowIfNeeded();
            if (until && pos >= (int) (minSeconds * fs) && until())
                return;
        }
    }

    /** The centre of a child of the editor, in the window's coordinates. */
    juce::Point<float> centreOf (juce::Component& c)
    {
        return window->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
    }

    /** The editor as it paints, children and overlays included. */
    juce::Image render() { return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f); }

    /** The editor as it paints, but for the flame overlay: the fire it puts above a deep fader
        is the overlay's, not the fader's (the flames have tests of their own). */
    juce::Image renderWithoutFlames()
    {
        auto& flames = editor->getFlameOverlay();
        flames.setVisible (false);
        auto image = render();
        flames.setVisible (true);
        return image;
    }

    /** A fader's drawn scale, found by its pixels: the editor with the fader as it is drawn now
        (pass one with no cap, at the top of its range) against the editor without it. */
    std::optional<DrawnScale> findScaleOf (juce::Slider& fader, const juce::Image& withoutCap)
    {
        fader.setVisible (false);
        const auto without = renderWithoutFlames();
        fader.setVisible (true);
        return findDrawnScale (withoutCap, without, fader.getBounds());
    }

    static void saveArtefact (const juce::Image& image, const char* name)
    {
        const auto folder = juce::File (morva::test::pathFromEnvironment ("MORVA_OVERLAY_ARTEFACT_DIR"));
        folder.createDirectory();
        const auto file = folder.getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    /** Moves the editor's clock into the wanted half of the AUTO chips' blink. */
    void moveToChipPhase (bool on)
    {
        while (MORVAEditor::FlameOverlay::isChipPhaseOn (nowMs()) != on)
            advance (550.0 - (double) (nowMs() % 550));
    }

    morva::test::ScopedSettingsFolder settingsFolder;
    std::unique_ptr<MORVAProcessor> processor;
    std::unique_ptr<TestWindow> window;
    std::unique_ptr<MORVAEditor> editor;
    std::unique_ptr<FakePointer> pointer;
    GestureLog log;
};
} // namespace morva::test
