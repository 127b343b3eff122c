// The editor's looks, pixel for pixel: four themes, each with its own state of the rack (units
// switched off, rows folded, muted bands, meters and flames), drawn at two zooms and compared
// with reference renders kept in tests/editor/references/ (see the README there).
//
// The scene is built only from what the editor reads (parameters, published values, the two
// sample rings, the rack mask) and from its refresh tick, so any code that draws the same rack
// must give the same pixels. Nothing in it depends on the time: no AUTO listener (their chips
// blink with the clock), no compare, no pointer, and the scope's sparks, which are random by
// design, are cleared before drawing.
//
// MORVA_WRITE_EDITOR_REFERENCES=1 writes the renders as the new references instead of
// comparing; only for a change that is meant to change the looks.

#include "MessagePump.h"
#include "ScopedSettingsFolder.h"

#include "engine/MORVAProcessor.h"
#include "ui/editor/MORVAEditor.h"
#include "ui/look/ScopeDisplay.h"
#include "ui/look/ThemePalette.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
struct Scene
{
    int theme;
    int rackMask;
    std::vector<std::pair<const char*, float>> settings;
};

const Scene scenes[] {
    { 0, 63, { { "st_focus", 0.0f }, { "st_width", -100.0f }, { "depth", 62.0f }, { "lim_gain", 3.0f } } },
    { 5, 63, { { "eq_on", 0.0f }, { "mute_h", 1.0f }, { "st_mode", 5.0f }, { "st_width", 80.5f }, { "depth", 30.0f } } },
    { 7, 63 & ~1, { { "lim_on", 0.0f }, { "st_mode", 1.0f }, { "st_focus", -70.0f }, { "st_width", 46.0f }, { "eq_lc_on", 0.0f } } },
    { 13, 63 & ~(1 << 5), { { "st_on", 0.0f }, { "comp_on", 0.0f }, { "eq_freq", 120.0f }, { "eq_air_gain", 3.5f } } },
};

constexpr float zooms[] { 1.0f, 1.5f };

juce::File referenceFolder() { return juce::File (morva::test::pathFromEnvironment ("MORVA_EDITOR_REFERENCE_DIR")); }

juce::String referenceName (int theme, float zoom)
{
    return juce::String::formatted ("editor_theme%02d_zoom%.1f.png", theme, zoom);
}

void setPlain (MORVAProcessor& processor, const char* id, float value)
{
    auto* p = processor.parameters.getParameter (id);
    ASSERT_NE (p, nullptr) << id;
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

/** What the audio thread would have published for one tick of a busy programme. */
void publishTick (MORVAProcessor& processor, int tick)
{
    auto& pv = processor.published;
    const float wobble = 0.01f * (float) tick;
    pv.compBandGainDb[0].store (-3.0f);
    pv.compBandGainDb[1].store (-6.5f);
    pv.compBandGainDb[2].store (-1.5f);
    pv.compBandPeakDb[0].store (-12.0f);
    pv.compBandPeakDb[1].store (-8.0f);
    pv.compBandPeakDb[2].store (-21.0f);
    pv.midPowerDb.store (-18.0f);
    pv.trimTotalDb.store (2.5f);
    pv.inputPeakDb.store (-7.0f);
    pv.outputGainDb.store (-0.1f);
    pv.preLimiterPeakDb.store (-4.0f - wobble);
    pv.limiterGainDb.store (-3.5f);
    pv.outputPeakDb.store (-1.2f);
    // New activity on every tick, so that the flames burn when the rack is drawn.
    pv.bandActivity[0].store (8.0f + wobble);
    pv.bandActivity[1].store (1.2f + wobble);
    pv.bandActivity[2].store (0.3f);
    pv.limiterMaxReductionDb.store (5.5f);
    pv.limiterMeterCounter.fetch_add (1);
    for (int i = 0; i < morva::PublishedValues::numFieldPositions; ++i)
    {
        pv.stereoFieldSlowDb[(size_t) i].store (-24.0f - 0.9f * (float) std::abs (i - 45));
        pv.stereoFieldFastDb[(size_t) i].store (-120.0f);
    }

    // 33 ms of a low tone and a high one into both spectrum rings.
    std::vector<float> samples (1584);
    for (size_t n = 0; n < samples.size(); ++n)
    {
        const double t = (double) ((size_t) tick * samples.size() + n) / 48000.0;
        samples[n] = (float) (0.5 * std::sin (juce::MathConstants<double>::twoPi * 90.0 * t)
                              + 0.2 * std::sin (juce::MathConstants<double>::twoPi * 3100.0 * t));
    }
    processor.getTrimFifo().push (samples.data(), (int) samples.size());
    for (auto& s : samples)
        s *= 0.7f;
    processor.getToneFifo().push (samples.data(), (int) samples.size());
}

template <typename Type>
Type* findChild (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<Type*> (child))
            return found;
        if (auto* found = findChild<Type> (*child))
            return found;
    }
    return nullptr;
}

juce::Image render (MORVAEditor& editor, float zoom)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) editor.getWidth() * zoom),
                       juce::roundToInt ((float) editor.getHeight() * zoom), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (zoom));
    editor.paintEntireComponent (g, true);
    return image;
}

/** Differing pixels, with a picture of where they are (red on a dimmed copy of the reference). */
struct Difference
{
    int pixels = 0;
    juce::Rectangle<int> area;
    juce::Image picture;
};

Difference compare (const juce::Image& reference, const juce::Image& actual)
{
    Difference d;
    d.picture = reference.createCopy();
    for (int y = 0; y < reference.getHeight(); ++y)
        for (int x = 0; x < reference.getWidth(); ++x)
        {
            const bool differs = reference.getPixelAt (x, y).getARGB() != actual.getPixelAt (x, y).getARGB();
            d.picture.setPixelAt (x, y, differs ? juce::Colours::red : reference.getPixelAt (x, y).withMultipliedBrightness (0.3f));
            if (differs)
            {
                ++d.pixels;
                d.area = d.area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : d.area.getUnion ({ x, y, 1, 1 });
            }
        }
    return d;
}

void writePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
    juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace

TEST (EditorLooks, EveryThemeAndZoomDrawsTheReferencePixels)
{
    const bool writeReferences = std::getenv ("MORVA_WRITE_EDITOR_REFERENCES") != nullptr;
    const auto mismatches = juce::File (morva::test::pathFromEnvironment ("MORVA_ARTEFACT_DIR")).getChildFile ("editor/reference-mismatch");
    mismatches.deleteRecursively();

    for (const auto& scene : scenes)
    {
        SCOPED_TRACE ("theme " + std::to_string (scene.theme));
        morva::test::ScopedSettingsFolder settings;
        settings.file ("theme.txt").replaceWithText (juce::String (scene.theme));
        settings.file ("language.txt").replaceWithText ("en");
        applyThemePalette (scene.theme);

        MORVAProcessor processor;
        for (const auto& [id, value] : scene.settings)
            setPlain (processor, id, value);
        processor.setStateProperty ("rackMask", scene.rackMask);
        // The parameter tree takes the new values on a timer of its own, which adds them as undo
        // steps whenever it happens to fire: take them now and start without history, so the undo
        // button is the same however the machine's load moves that timer.
        processor.parameters.copyState();
        processor.undoManager.clearUndoHistory();

        auto editor = std::make_unique<MORVAEditor> (processor);
        editor->stopTimer();
        // The ticks come a millisecond apart whatever the machine's load: a loaded machine must not
        // reach the 300 ms after which the meters rest.
        editor->getClock().hold();
        juce::Component window;
        window.setOpaque (true);
        window.setBounds (8, 8, 980, 845);
        window.addToDesktop (0);
        window.setVisible (true);
        window.addAndMakeVisible (*editor);
        editor->setTopLeftPosition (0, 0);
        morva::test::deliverPostedMessages();

        for (int tick = 0; tick < 40; ++tick)
        {
            publishTick (processor, tick);
            editor->getClock().advance (1.0);
            editor->timerCallback();
        }

        auto* scope = findChild<ScopeDisplay> (*editor);
        ASSERT_NE (scope, nullptr);
        scope->particles.clear();

        for (float zoom : zooms)
        {
            SCOPED_TRACE ("zoom " + juce::String (zoom, 1).toStdString());
            const auto image = render (*editor, zoom);
            const auto file = referenceFolder().getChildFile (referenceName (scene.theme, zoom));
            if (writeReferences)
            {
                writePng (image, file);
                continue;
            }

            const auto reference = juce::ImageFileFormat::loadFrom (file);
            ASSERT_TRUE (reference.isValid()) << "no reference render " << file.getFullPathName();
            ASSERT_EQ (reference.getBounds(), image.getBounds());
            const auto difference = compare (reference, image);
            EXPECT_EQ (difference.pixels, 0) << "differing pixels within " << difference.area.toString();
            if (difference.pixels != 0)
            {
                writePng (image, mismatches.getChildFile (referenceName (scene.theme, zoom)));
                writePng (difference.picture, mismatches.getChildFile ("diff_" + referenceName (scene.theme, zoom)));
            }
        }

        window.removeChildComponent (editor.get());
        editor.reset();
        morva::test::deliverPostedMessages();
    }
    applyThemePalette (0);
}
