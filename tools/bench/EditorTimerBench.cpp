// The work of one refresh tick of the editor on screen, with every row open, the AUTO lamps
// lit and a programme playing (the audio between ticks is not timed). Repaints are only asked
// for here; painting is the paint benchmark's.

#include "ScopedSettingsFolder.h"

#include "engine/MORVAProcessor.h"
#include "ui/editor/MORVAEditor.h"
#include "ui/look/ThemePalette.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
void setPlain (MORVAProcessor& processor, const char* id, float value)
{
    // The value is given in the parameter's own units and converted to 0..1 before the host is
    // notified; an id with no parameter sets nothing.
    if (auto* p = processor.parameters.getParameter (id))
        p->setValueNotifyingHost (p->convertTo0to1 (value));
}

void Editor_TimerTick (benchmark::State& state)
{
    // As in the paint benchmark, the argument is the zoom in tenths; it is written to scale.txt
    // with three decimals before the editor is constructed.
    const float zoom = (float) state.range (0) / 10.0f;
    const morva::test::ScopedSettingsFolder settings;
    settings.file ("scale.txt").replaceWithText (juce::String (zoom, 3));

    {
        // This inner scope ends before the settings folder's, so the processor, editor, window and
        // JUCE itself are all gone while that folder still exists.
        juce::ScopedJuceInitialiser_GUI juce;
        applyThemePalette (0);

        constexpr double sampleRate = 48000.0;
        // At 48 kHz, 3 x 528 = 1584 samples is 33 ms of audio, one refresh tick's worth.
        constexpr int blockSize = 528; // three blocks per 33 ms tick
        MORVAProcessor processor;
        processor.prepareToPlay (sampleRate, blockSize);
        setPlain (processor, "trim_mode", 0.0f);
        setPlain (processor, "lim_gain", 6.0f);
        setPlain (processor, "depth", 50.0f);
        processor.setLimAuto (true);

        MORVAEditor editor (processor);
        // Stopping the editor's own timer means the benchmark's explicit timerCallback() calls are
        // the only ticks that run.
        editor.stopTimer();
        juce::Component window;
        window.setBounds (0, 0, juce::roundToInt (980 * zoom), juce::roundToInt (845 * zoom));
        // The editor is put into a real desktop window so that it is on screen, which needs the X
        // server the bench main starts.
        window.addToDesktop (0);
        window.setVisible (true);
        window.addAndMakeVisible (editor);
        editor.setTopLeftPosition (0, 0);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random noise (3);
        juce::int64 sample = 0;
        auto playTick = [&]
        {
            for (int b = 0; b < 3; ++b)
            {
                for (int i = 0; i < blockSize; ++i, ++sample)
                {
                    // Each channel gets a 110 Hz sine at 0.4 plus its own noise within ±0.1.
                    const float tone = (float) std::sin (juce::MathConstants<double>::twoPi * 110.0 * (double) sample / sampleRate);
                    buffer.setSample (0, i, 0.4f * tone + 0.2f * (noise.nextFloat() - 0.5f));
                    buffer.setSample (1, i, 0.4f * tone + 0.2f * (noise.nextFloat() - 0.5f));
                }
                processor.processBlock (buffer, midi);
            }
        };

        // Sixty untimed ticks, about 2 s of audio, come first so that meters and lamps have
        // settled before measuring.
        for (int i = 0; i < 60; ++i)
        {
            playTick();
            editor.timerCallback();
        }

        for (auto _ : state)
        {
            // Making the audio between ticks is excluded from the time; only the editor's tick is
            // counted.
            state.PauseTiming();
            playTick();
            state.ResumeTiming();
            editor.timerCallback();
        }

        // The window is declared after the editor and so is destroyed first; the editor is taken
        // out of it beforehand.
        window.removeChildComponent (&editor);
    }
}
BENCHMARK (Editor_TimerTick)->Arg (10)->Arg (20)->Unit (benchmark::kMicrosecond);
} // namespace
