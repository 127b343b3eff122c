// The cost of one full repaint of the rack, software renderer, into an image.

#include "engine/MORVAProcessor.h"
#include "ui/editor/MORVAEditor.h"

#include <benchmark/benchmark.h>

namespace
{
void Editor_FullRepaint (benchmark::State& state)
{
    // The argument is the zoom in tenths: 10 paints at 1.0, 20 at 2.0.
    const float zoom = (float) state.range (0) / 10.0f;
    juce::ScopedJuceInitialiser_GUI juce;
    MORVAProcessor processor;
    MORVAEditor editor (processor);

    // The image is the editor's 980 x 845 scaled by the zoom (1960 x 1690 at argument 20), cleared
    // first and of the software image type, so the software renderer does the painting.
    juce::Image image (juce::Image::ARGB, juce::roundToInt (980 * zoom), juce::roundToInt (845 * zoom), true,
                       juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (zoom));
        editor.paintEntireComponent (g, true);
        // Reading one pixel through DoNotOptimize keeps each repaint from being dropped as unused.
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
}
BENCHMARK (Editor_FullRepaint)->Arg (10)->Arg (20)->Unit (benchmark::kMillisecond);
} // namespace
