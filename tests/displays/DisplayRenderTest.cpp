// Renders the displays, fed by real audio through the processor, as the editor places them, in a
// few themes; the PNGs land in artefacts/displays/ for a look by eye.

#include "displays/DisplayTestSupport.h"
#include "dsp/support/Signals.h"
#include "ui/look/BandStrip.h"
#include "ui/look/ScopeDisplay.h"
#include "ui/look/SpectrumDisplay.h"
#include "ui/look/ThemePalette.h"
#include "ui/look/ThresholdBar.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

namespace
{
/** The part of the editor that holds the displays, at the editor's design positions. */
class RackSlice : public juce::Component
{
public:
    explicit RackSlice (MORVAProcessor& p)
        : spectrum (p, clock), scope (p, clock), barLow (p, "thresh_l", 0), barMid (p, "thresh_m", 1), barHigh (p, "thresh_h", 2), strip (p)
    {
        setSize (980, 700);
        for (juce::Component* c : { (juce::Component*) &spectrum, (juce::Component*) &scope, (juce::Component*) &barLow,
                                    (juce::Component*) &barMid, (juce::Component*) &barHigh, (juce::Component*) &strip })
            addAndMakeVisible (c);
        strip.setName ("bandStrip");
        spectrum.setBounds (134, 232, 571, 109);
        strip.setBounds (133, 381, 576, 16);
        barLow.setBounds (162, 404, 134, 14);
        barMid.setBounds (354, 404, 134, 14);
        barHigh.setBounds (546, 404, 134, 14);
        scope.setBounds (132, 542, 220, 122);
    }

    void paint (juce::Graphics& g) override { g.fillAll (ThemePalette::windowBackground); }

    /** One refresh tick, as the editor's timer drives the displays. */
    void tick (MORVAProcessor& p)
    {
        spectrum.refreshPresetLocks();
        spectrum.refreshGpLock();
        spectrum.pullFromProcessor();
        scope.feed();
        const bool compOn = p.parameters.getRawParameterValue ("comp_on")->load() > 0.5f;
        const char* mutes[] { "mute_l", "mute_m", "mute_h" };
        ThresholdBar* bars[] { &barLow, &barMid, &barHigh };
        for (int k = 0; k < 3; ++k)
        {
            bars[k]->active = compOn && p.parameters.getRawParameterValue (mutes[k])->load() <= 0.5f;
            bars[k]->peakDb = p.published.compBandPeakDb[(size_t) k].load();
        }
    }

    EditorClock clock = morva::test::heldClock();
    SpectrumDisplay spectrum;
    ScopeDisplay scope;
    ThresholdBar barLow, barMid, barHigh;
    BandStrip strip;
};

struct Scene
{
    int theme;
    bool hiCut, bandListen, muteLow;
};

/** Program-like material: a bass line, a chord with harmonics, pink noise; wider in the highs. */
std::function<float (int64_t, int)> material()
{
    auto noiseL = std::make_shared<morva::test::PinkNoise> (0.05, 3);
    auto noiseR = std::make_shared<morva::test::PinkNoise> (0.05, 4);
    return [noiseL, noiseR] (int64_t i, int ch) {
        const double fs = 48000.0;
        const double bass = morva::test::harmonicToneAt (i, 55.0, fs, { 0.3, 0.1, 0.05 });
        const double chord = morva::test::harmonicToneAt (i, 220.0, fs, { 0.12, 0.06, 0.04, 0.03, 0.02 })
                             + morva::test::harmonicToneAt (i, 277.2, fs, { 0.1, 0.05, 0.03 })
                             + morva::test::sineAt (i, 1760.0, fs, ch == 0 ? 0.05 : 0.02);
        const double noise = ch == 0 ? noiseL->next() : noiseR->next();
        return (float) (bass + chord * (ch == 0 ? 1.0 : 0.7) + noise);
    };
}
} // namespace

TEST (DisplayRender, DisplaysFedByRealAudioPaintInSeveralThemes)
{
    const juce::File folder (morva::test::pathFromEnvironment ("MORVA_DISPLAYS_ARTEFACT_DIR"));
    ASSERT_TRUE (folder.createDirectory());

    for (const auto& scene : { Scene { 0, false, false, false }, Scene { 5, true, true, true }, Scene { 11, false, false, false },
                               Scene { 14, true, false, false } })
    {
        SCOPED_TRACE ("theme " + std::to_string (scene.theme));
        applyThemePalette (scene.theme);

        MORVAProcessor processor;
        morva::test::prepare (processor, 48000.0);
        using morva::test::setPlain;
        setPlain (processor, "eq_freq", 90.0f);
        setPlain (processor, "eq_air_freq", scene.hiCut ? 7000.0f : 5000.0f);
        setPlain (processor, "eq_air_gain", scene.hiCut ? -8.0f : 4.0f);
        setPlain (processor, "eq_air_slope", scene.hiCut ? 0.7f : 0.0f);
        setPlain (processor, "gp_on", 1.0f);
        setPlain (processor, "gp_freq", 900.0f);
        setPlain (processor, "gp_gain", scene.hiCut ? -5.0f : 5.0f);
        setPlain (processor, "gp_q", 1.6f);
        setPlain (processor, "st_width", scene.hiCut ? 46.0f : 30.0f);
        setPlain (processor, "st_focus", scene.hiCut ? 0.0f : -20.0f);
        setPlain (processor, "mute_l", scene.muteLow ? 1.0f : 0.0f);
        if (scene.bandListen)
        {
            processor.published.bandListenFreq.store (900.0f);
            processor.published.bandListenQ.store (1.6f);
            processor.published.bandListenOn.store (true);
        }

        RackSlice slice (processor);
        slice.spectrum.setPresetLocks (scene.hiCut ? "lc" : "");
        int block = 0;
        morva::test::play (processor, 48000.0, 2.0, material(), [&] {
            if (++block % 3 == 0)
            {
                slice.clock.advance (3 * 512 / 48.0); // the three blocks' time
                slice.tick (processor);
            }
        });
        slice.tick (processor);
        if (scene.hiCut)
        {
            // A voicing's shape: half drawn on in one theme, complete in the other.
            slice.scope.setModeIndex (scene.bandListen ? 1 : 3);
            slice.clock.advance (scene.bandListen ? 350.0 : 1000.0);
        }

        const auto image = morva::test::render (slice, 2.0f).getClippedImage ({ 240, 440, 1220, 900 });
        const auto file = folder.getChildFile ("displays_theme" + juce::String (scene.theme).paddedLeft ('0', 2) + ".png");
        ASSERT_TRUE (morva::test::writePng (image, file));
        EXPECT_GT (file.getSize(), 5000);

        // Each display leaves real content over its own background.
        struct Region
        {
            const char* name;
            juce::Component* c;
            juce::Colour background;
            double minInk;
            size_t minColours;
        };
        for (const auto& r : { Region { "spectrum", &slice.spectrum, ThemePalette::displayBackground, 0.15, 200 },
                               Region { "scope", &slice.scope, ThemePalette::scopeBackground, 0.1, 200 },
                               Region { "threshold bar", &slice.barMid, ThemePalette::meterBackground, 0.3, 12 },
                               Region { "band strip", &slice.strip, ThemePalette::windowBackground, 0.1, 40 } })
        {
            SCOPED_TRACE (r.name);
            const auto own = morva::test::render (*r.c, 2.0f, ThemePalette::windowBackground);
            const auto ink = morva::test::measureInk (own, r.background);
            EXPECT_GT (ink.fraction, r.minInk);
            EXPECT_GT (ink.colours, r.minColours);
        }

        // The analyser shows the bass line's band well above the floor.
        EXPECT_GT (*std::max_element (slice.spectrum.preAnalyser.bands.begin(), slice.spectrum.preAnalyser.bands.begin() + 20), -30.0f);
        EXPECT_GT (slice.scope.slowLevels[45], -60.0f);

        processor.published.bandListenOn.store (false);
    }

    applyThemePalette (0);
}
