// The texts of the rack's buttons and readouts, in every state and every theme, keep at least
// 3:1 against the face they are drawn on: measured on the pixels the editor paints, with the
// contrast measure of the tests' own (WCAG 2 relative luminance). AUTO lamps draw no text.

#include "Artefacts.h"
#include "MessagePump.h"
#include "ScopedSettingsFolder.h"

#include "../look/WcagContrast.h"

#include "engine/MORVAProcessor.h"
#include "ui/editor/LayoutTable.h"
#include "ui/editor/MORVAEditor.h"
#include "ui/editor/StereoSlotMemories.h"
#include "ui/look/FlagButton.h"
#include "ui/look/ThemePalette.h"
#include "ui/look/ValueLCD.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace
{
constexpr float zoom = 2.0f;
constexpr double required = 3.0;

/** The strongest contrast of a pixel of the area against the face of its own row. A text is
    read against what lies around it on its line: each row's face is the colour most of the
    row's pixels have, the glyphs being the few that differ. */
double textContrast (const juce::Image& image, juce::Rectangle<int> area)
{
    double best = 1.0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        std::map<juce::uint32, int> counts;
        for (int x = area.getX(); x < area.getRight(); ++x)
            ++counts[image.getPixelAt (x, y).getARGB()];
        juce::uint32 face = 0;
        int most = 0;
        for (const auto& [argb, n] : counts)
            if (n > most)
                std::tie (face, most) = std::tie (argb, n);
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = std::max (best, morva::test::wcagContrast (image.getPixelAt (x, y), juce::Colour (face)));
    }
    return best;
}

class ControlContrastTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        editor = std::make_unique<MORVAEditor> (processor);
        editor->stopTimer();
        editor->getClock().hold();
    }

    void TearDown() override
    {
        editor.reset();
        applyThemePalette (0);
    }

    void setPlain (const char* id, float value)
    {
        auto* p = processor.parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    void useTheme (int index)
    {
        applyThemePalette (index);
        editor->creditThemeChanged();
    }

    /** The editor's pixels over a control, zoomed, and the contrast of its text area (the
        control's bounds less an inset, or an area inside them). */
    void expectReadable (juce::Component& control, juce::Rectangle<int> textArea, const juce::String& what)
    {
        expectAreaReadable (editor->getLocalArea (control.getParentComponent(), control.getBounds()), textArea, what);
    }

    /** A readout the editor paints itself: an area of the editor, and its text area inside. */
    void expectAreaReadable (juce::Rectangle<int> inEditor, juce::Rectangle<int> textArea, const juce::String& what)
    {
        const auto image = editor->createComponentSnapshot (inEditor, true, zoom);
        const auto area = (textArea.toFloat() * zoom).toNearestInt();
        const double c = textContrast (image, area.getIntersection (image.getBounds()));
        EXPECT_GE (c, required) << what << " in theme " << theme << ": " << c << ":1";
        if (c < required)
            morva::test::keepArtefact (image, "contrast/theme" + juce::String (theme) + "_" + juce::File::createLegalFileName (what) + ".png");
        weakest = std::min (weakest, c);
    }

    /** A button in each of its states: off and on, resting, under the pointer and pressed. */
    void expectButtonReadable (juce::Button& b, juce::Rectangle<int> textArea, const juce::String& what)
    {
        const bool toggled = b.getToggleState();
        for (const bool on : { false, true })
        {
            b.setToggleState (on, juce::dontSendNotification);
            for (const auto state : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
            {
                b.setState (state);
                const char* stateName = state == juce::Button::buttonNormal ? "resting" : state == juce::Button::buttonOver ? "hovered" : "pressed";
                expectReadable (b, textArea, what + (on ? " on, " : " off, ") + stateName);
            }
            b.setState (juce::Button::buttonNormal);
        }
        b.setToggleState (toggled, juce::dontSendNotification);
    }

    morva::test::ScopedSettingsFolder settingsFolder;
    MORVAProcessor processor;
    std::unique_ptr<MORVAEditor> editor;
    int theme = 0;
    double weakest = 21.0;
};
} // namespace

// One test a theme: each is a whole editor's worth of snapshots, and its timeout is there to
// catch a hang, not to bound sixteen themes on a slow (or instrumented) build.
TEST_P (ControlContrastTest, EveryButtonAndReadoutTextReadsInEveryState)
{
    theme = GetParam();
    useTheme (theme);
    auto& stereo = editor->getStereoRow();
    auto& tone = editor->getToneRow();

    // The stereo buttons, each with its own tint, and the memory slots in their place.
    stereo.setMemoryPage (false);
    std::vector<std::pair<juce::Button*, juce::String>> lcdButtons { { &stereo.getThruButton(), "THRU" },
                                                                     { &stereo.getMasterButton(), "MASTER" },
                                                                     { &stereo.getMonoButton(), "MONO" } };
    for (int i = 0; i < 5; ++i)
        lcdButtons.emplace_back (&stereo.getVoicingButton (i), stereo.getVoicingButton (i).getButtonText());
    for (auto& [button, name] : lcdButtons)
        expectButtonReadable (*button, button->getLocalBounds().reduced (4), name);

    stereo.setMemoryPage (true);
    for (int s = 0; s < 8; ++s)
    {
        auto& slot = stereo.getMemories().getButton (s);
        expectButtonReadable (slot, slot.getLocalBounds().reduced (4), "memory slot " + juce::String (s + 1));
    }
    stereo.setMemoryPage (false);

    // The tone stage's caption buttons, AIR and HI CUT both.
    expectButtonReadable (tone.getLowCutButton(), tone.getLowCutButton().getLocalBounds(), "LOW CUT");
    for (const bool hiCut : { false, true })
    {
        tone.getAirBandButton().setMode (hiCut, false);
        expectButtonReadable (tone.getAirBandButton(), tone.getAirBandButton().getLocalBounds(), hiCut ? "HI CUT" : "AIR");
    }
    tone.getAirBandButton().setMode (false, false);

    // The power switches: the I on the upper half, the O on the lower, raised or sunk.
    for (UnitRow* row : { static_cast<UnitRow*> (&editor->getTrimRow()), static_cast<UnitRow*> (&tone),
                          static_cast<UnitRow*> (&editor->getCompressorRow()), static_cast<UnitRow*> (&stereo),
                          static_cast<UnitRow*> (&editor->getLimiterRow()) })
    {
        auto& power = row->getPowerButton();
        const int w = power.getWidth(), h = power.getHeight();
        const int s = std::min (66, h - 22);
        const juce::Rectangle<int> upper (w / 2 - 9, h / 2 - s / 2 + 4, 18, s / 2 - 7);
        const juce::Rectangle<int> lower (w / 2 - 9, h / 2 + 4, 18, s / 2 - 8);
        expectButtonReadable (power, upper, "power switch I");
        expectButtonReadable (power, lower, "power switch O");
    }

    // The readouts: lit, unlit with their unit switched off, and dimmed for a muted band.
    std::vector<ValueLCD*> readouts { &editor->getTrimRow().getReadout(), &tone.getFrequencyReadout(), &tone.getAirGainReadout(),
                                      &editor->getCompressorRow().getDepthReadout(), &stereo.getFocusReadout(),
                                      &stereo.getWidthReadout(), &editor->getLimiterRow().getGainReadout(),
                                      &editor->getLimiterRow().getCeilingReadout() };
    for (int band = 0; band < 3; ++band)
        readouts.push_back (&editor->getCompressorRow().getGainReadout (band));
    for (const bool unitsOn : { true, false })
    {
        for (const char* id : { "trim_on", "eq_on", "comp_on", "st_on", "lim_on" })
            setPlain (id, unitsOn ? 1.0f : 0.0f);
        for (auto* lcd : readouts)
        {
            if (! lcd->isVisible())
                continue;
            const auto text = lcd->getDisplayText();
            expectReadable (*lcd, lcd->getLocalBounds().reduced (3), text + (lcd->isLit() ? " lit" : " unlit"));
            lcd->dim = true;
            expectReadable (*lcd, lcd->getLocalBounds().reduced (3), text + " dimmed");
            lcd->dim = false;
        }
    }
    for (const char* id : { "trim_on", "eq_on", "comp_on", "st_on", "lim_on" })
        setPlain (id, 1.0f);

    // Readouts the rows paint themselves: the trim's LCD, the voicing's name under the dial,
    // the limiter's levels and its held gain reduction, with the units on and off.
    auto& limiter = editor->getLimiterRow();
    for (const bool unitsOn : { true, false })
    {
        setPlain ("trim_on", unitsOn ? 1.0f : 0.0f);
        setPlain ("lim_on", unitsOn ? 1.0f : 0.0f);
        const auto state = juce::String (unitsOn ? " on" : " off");
        const auto trimLcd = morva::layout::rectOf ("trimLcdPanel");
        expectAreaReadable (trimLcd, trimLcd.withZeroOrigin().reduced (6), "trim LCD" + state);
        const auto name = StereoRow::getVoicingNameArea();
        expectAreaReadable (name, name.withZeroOrigin().reduced (3), "voicing name" + state);
        for (const bool reducing : { false, true })
        {
            processor.published.limiterGainDb.store (reducing ? -6.0f : 0.0f);
            for (int i = 0; i < 30; ++i)
                limiter.tickMeters (std::nullopt, false);
            for (const char* readout : { "limValIn", "limValGr", "limValOut" })
            {
                const auto area = morva::layout::rectOf (readout);
                expectAreaReadable (area, area.withZeroOrigin(), juce::String (readout) + state + (reducing ? ", reducing" : ""));
            }
        }
    }
    setPlain ("trim_on", 1.0f);
    setPlain ("lim_on", 1.0f);

    // The language buttons on the settings page's panel.
    morva::FlagButton flag ("English");
    flag.setBounds (0, 0, 120, 32);
    for (const auto state : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
    {
        flag.setState (state);
        juce::Image image (juce::Image::ARGB, 240, 64, true);
        {
            juce::Graphics g (image);
            g.fillAll (ThemePalette::dialogBackground);
            g.addTransform (juce::AffineTransform::scale (zoom));
            flag.paintEntireComponent (g, false);
        }
        const double c = textContrast (image, image.getBounds().reduced (4));
        EXPECT_GE (c, required) << "language button, state " << (int) state << ", theme " << theme << ": " << c << ":1";
    }
    std::cout << "weakest text contrast of a button or readout in theme " << theme << ": " << weakest << ":1\n";
}

INSTANTIATE_TEST_SUITE_P (EveryTheme, ControlContrastTest, ::testing::Range (0, ThemePalette::numThemes),
                          [] (const ::testing::TestParamInfo<int>& param) { return "theme" + std::to_string (param.param); });
