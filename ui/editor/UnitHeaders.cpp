/*
 * Handles the two-press unit reset from the header titles. press arms a unit on a first hit, and
 * on a second hit on the same unit within 4 s it calls resetUnit and starts a flash. paintTitle
 * draws the RESET ? pill or the fading CLEAN from armedUnit and flashingUnit. tick ends the flash
 * and repaints while it lasts. paintResetFlash draws the white wash over the row, and all timing
 * comes from the shared EditorClock.
 */
#include "UnitHeaders.h"

#include "EditorClock.h"
#include "EditorFunctions.h"
#include "EditorParameters.h"
#include "MORVAProcessor.h"
#include "PaintCache.h"
#include "RackRows.h"
#include "RowFolding.h"
#include "TextFunctions.h"
#include "ThemePalette.h"

namespace
{
// These are the design y of each unit's header, indexed by unit - 1.
constexpr int unitHeaderY[] { 70, 206, 356, 518, 675 };

// The stereo unit's memory page button sits in its row but belongs to no header.
const juce::Rectangle<int> stereoSlotD { 584, 621, 96, 32 };

constexpr juce::uint32 unitResetWindowMs = 4000;
constexpr juce::uint32 resetFlashMs = 950;
} // namespace

UnitHeaders::UnitHeaders (juce::Component& e, MORVAProcessor& p, EditorParameters& params, const RowFolding& f,
                          const EditorClock& c)
    : editor (e), processor (p), parameters (params), folding (f), clock (c)
{
}

void UnitHeaders::press (juce::Point<int> p)
{
    // A press on the stereo memory button disarms and resets nothing.
    if (stereoSlotD.contains (p))
    {
        armedUnit = 0;
        return;
    }

    const int unit = hitUnitHeader (p);
    // A result of 0 means no header was hit, so a press elsewhere disarms.
    if (unit == 0)
    {
        armedUnit = 0;
    }
    else
    {
        const auto now = clock.wallMs();
        // The unsigned subtraction stays right across clock wraparound. Armed at 10000 ms, a press
        // at 13500 resets, while one at 14200 re-arms from 14200.
        if (unit == armedUnit && now - armedMs < unitResetWindowMs)
        {
            resetUnit (unit);
            flashingUnit = unit;
            flashStartMs = now;
            armedUnit = 0;
        }
        else
        {
            armedMs = now;
            armedUnit = unit;
        }
    }
    // The whole editor is repainted so the pill appears or vanishes.
    editor.repaint();
}

void UnitHeaders::resetUnit (int unit)
{
    auto write = [this] (const char* id, float value) { parameters.write (id, value); };
    // The parameter's normalised default is converted to a plain value, because write takes plain
    // values such as 2000 Hz. An id with no parameter is skipped.
    auto writeDefault = [this] (const char* id)
    {
        if (auto* p = processor.parameters.getParameter (id))
            parameters.write (id, p->convertFrom0to1 (p->getDefaultValue()));
    };

    switch (unit)
    {
        case 1:
            write ("trim_gain", 0.0f);
            // The automatic trim is restarted after the gain is zeroed.
            processor.restartAutoTrim();
            break;

        case 2:
            for (const auto& [id, value] : { std::pair { "eq_freq", 20.0f }, { "eq_q", 1.2f }, { "eq_air_gain", 0.0f },
                                             { "eq_air_freq", 2000.0f }, { "eq_air_slope", 0.0f }, { "eq_lc_on", 1.0f },
                                             { "eq_air_on", 1.0f } })
                write (id, value);
            for (const char* id : { "gp_on", "gp_mute", "gp_freq", "gp_gain", "gp_q" })
                writeDefault (id);
            // exchange stores false in the published flag.
            processor.published.bandListenOn.exchange (false);
            break;

        case 3:
            for (const auto& [id, value] : { std::pair { "depth", 0.0f }, { "gain_l", 0.0f }, { "gain_m", 0.0f },
                                             { "gain_h", 0.0f }, { "thresh_l", -28.0f }, { "thresh_m", -25.0f },
                                             { "thresh_h", -30.0f }, { "xover_lo", 88.3f }, { "xover_hi", 2500.0f },
                                             { "mute_l", 0.0f }, { "mute_m", 0.0f }, { "mute_h", 0.0f } })
                write (id, value);
            break;

        case 4:
            write ("st_width", 0.0f);
            write ("st_focus", 0.0f);
            processor.published.stereoFieldClear.exchange (true);
            break;

        case 5:
            for (const auto& [id, value] : { std::pair { "lim_gain", 0.0f }, { "out_gain", -0.1f }, { "lim_ceil", -0.1f },
                                             { "lim_tp", 1.0f } })
                write (id, value);
            break;

        default:
            break;
    }
}

void UnitHeaders::tick()
{
    if (flashingUnit == 0)
        return;
    // After 950 ms the flash ends. The repaint still happens on that tick, so the last frame
    // clears it.
    if (clock.wallMs() - flashStartMs > resetFlashMs)
        flashingUnit = 0;
    editor.repaint();
}

void UnitHeaders::paintTitle (juce::Graphics& g, int y, const juce::String& title) const
{
    const auto text = spaceLetters (title);
    const auto font = morva::look::sansFont (15.0f, true);
    g.setColour (ThemePalette::textAccent);
    g.setFont (font);
    g.drawText (text, juce::Rectangle<int> (134, y, 400, 18), juce::Justification::centredLeft, true);

    auto belongsTo = [y] (int unit)
    {
        // Unit 0 and out-of-range units match no header, so nothing is drawn.
        if (unit < 1 || unit > 5)
            return false;
        const int header = unitHeaderY[unit - 1];
        // A title counts for a unit if y lies from 3 above to 22 below the unit's header: unit 2,
        // at 206, matches y 203..228.
        return header - 3 <= y && y <= header + 22;
    };

    const float width = morva::rackdraw::cachedStringWidth (font, text);
    // The pill starts 12 px past the end of the spaced title.
    const juce::Rectangle<float> pill (134.0f + width + 12.0f, (float) y + 1.0f, 62.0f, 16.0f);
    const juce::Colour prompt (0xFFE0503C);

    // Armed takes precedence over the flash.
    if (belongsTo (armedUnit))
    {
        g.setColour (ThemePalette::displayBackground);
        g.fillRoundedRectangle (pill, 3.0f);
        g.setColour (prompt);
        g.drawRoundedRectangle (pill, 3.0f, 1.0f);
        g.setFont (morva::look::sansFont (10.0f, true));
        g.drawText ("RESET ?", pill, juce::Justification::centred, false);
    }
    else if (belongsTo (flashingUnit))
    {
        const auto elapsed = clock.wallMs() - flashStartMs;
        if (elapsed < 900)
        {
            // CLEAN stays fully opaque for 500 ms, then fades linearly to zero at 900 ms: at 700
            // ms the alpha is 0.5.
            const float fade = elapsed < 500 ? 1.0f : 1.0f - (float) (elapsed - 500) / 400.0f;
            g.setColour (ThemePalette::lcdText.withAlpha (fade));
            g.setFont (morva::look::sansFont (10.0f, true));
            g.drawText ("CLEAN", pill, juce::Justification::centred, false);
        }
    }
}

void UnitHeaders::paintResetFlash (juce::Graphics& g) const
{
    const auto now = clock.wallMs();
    if (flashingUnit < 1 || flashingUnit > 5 || now - flashStartMs >= 420)
        return;

    // The alpha falls from 0.3 to 0 over 420 ms: at 210 ms it is 0.15.
    g.setColour (juce::Colours::white.withAlpha ((1.0f - (float) (now - flashStartMs) / 420.0f) * 0.3f));
    // rowOfUnit gives the unit's rack row, and placeInRack shifts it to the row's folded position.
    g.fillRect (folding.placeInRack (rackRowRect (morva::rack::rowOfUnit[(size_t) flashingUnit - 1])));
}
