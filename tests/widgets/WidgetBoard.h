/*
 * Builds one board with the rack's buttons, lamps and readouts, sets each into various visual
 * states, and paints it into a 900 x 430 image for each theme. The constructor creates and
 * configures every widget and adds it as a child; resized places them at fixed coordinates; paint
 * fills the background, the plates and three lamps drawn directly. Callers construct the board
 * with a processor, call setUpParameters to give the readouts their values, then call render for
 * each theme. widgets() lists the children for per-widget checks. The air captions share a held
 * clock, which render advances so their slide is always painted at the same moment.
 */
#pragma once

// Every widget of the rack's buttons, lamps and readouts in its states, on themed plates,
// painted without a window.

#include "HeldClock.h"
#include "engine/MORVAProcessor.h"
#include "ui/look/AirBandButton.h"
#include "ui/look/AutoLamp.h"
#include "ui/look/FlagButton.h"
#include "ui/look/LookAndFeelRack.h"
#include "ui/look/MemButton.h"
#include "ui/look/NavIconButton.h"
#include "ui/look/PowerButton.h"
#include "ui/look/ThemePalette.h"
#include "ui/look/ValueLCD.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

namespace morva::test
{
class WidgetBoard : public juce::Component
{
public:
    // Every widget fits inside: the lowest LCD row ends at y = 312 and the flags reach x = 876.
    static constexpr int width = 900, height = 430;

    explicit WidgetBoard (MORVAProcessor& processorToShow)
        : processor (processorToShow)
    {
        // Children without a look-and-feel of their own use the board's; the destructor clears it
        // before the lookAndFeel member is destroyed.
        setLookAndFeel (&lookAndFeel);

        powerOn.setToggleState (true, juce::dontSendNotification);
        for (auto* b : { &powerOff, &powerOn })
            add (*b);

        // Four lamps in four states: plain, hovered, active, and active at full level.
        lamps[1].setState (juce::Button::buttonOver);
        lamps[2].active = true;
        lamps[3].active = true;
        lamps[3].level = 1.0f;
        for (auto& l : lamps)
            add (l);

        const char* memTexts[] = { "THRU", "MASTER", "MONO", "VOX" };
        for (size_t i = 0; i < mems.size(); ++i)
        {
            mems[i].setComponentID ("lcdbutton");
            mems[i].setButtonText (memTexts[i]);
            add (mems[i]);
        }
        // Memory button 1 shows the toggled-on state and button 3 the hover state.
        mems[1].setToggleState (true, juce::dontSendNotification);
        mems[3].setState (juce::Button::buttonOver);

        for (auto& a : airButtons)
        {
            a.setComponentID ("textlabel");
            a.setClickingTogglesState (true);
            a.setToggleState (true, juce::dontSendNotification);
            add (a);
        }
        // Caption 1 is switched into another mode and caption 3 is off, so the four captions
        // differ.
        airButtons[1].setMode (true, false);
        airButtons[3].setToggleState (false, juce::dontSendNotification);

        // Six nav buttons are built from these kind numbers; 3 to 5 get different glow, pulse and
        // flash levels, 5 is disabled and 1 is hovered.
        for (int kind : { 0, 1, 2, 1, 1, 0 })
            navs.push_back (std::make_unique<morva::NavIconButton> (kind));
        navs[3]->glow = 1.0f;
        navs[3]->pulse = 1.0f;
        navs[4]->flash = 0.5f;
        navs[4]->pulse = 0.6f;
        navs[5]->glow = 1.0f;
        navs[5]->setEnabled (false);
        navs[1]->setState (juce::Button::buttonOver);
        for (auto& n : navs)
            add (*n);

        // The labels are written as UTF-8 bytes and converted with fromUTF8, so non-Latin text is
        // painted too; flag 1 is hovered and flag 2 pressed.
        const char* languages[] = { "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", "English", "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4",
                                    "\xe7\xae\x80\xe4\xbd\x93\xe4\xb8\xad\xe6\x96\x87", "Espa\xc3\xb1ol" };
        for (auto* text : languages)
            flags.push_back (std::make_unique<morva::FlagButton> (juce::String::fromUTF8 (text)));
        flags[1]->setState (juce::Button::buttonOver);
        flags[2]->setState (juce::Button::buttonDown);
        for (auto& f : flags)
            add (*f);

        // Each readout gets its parameter, unit, plus-sign flag and power switch ID; lim_ceil has
        // no switch.
        struct LcdSetup { const char* id; const char* unit; bool plus; const char* power; };
        const LcdSetup setups[] = {
            { "trim_gain", " dB", false, "trim_on" }, { "gain_m", " dB", false, "comp_on" },
            { "gain_l", " dB", false, "comp_on" },    { "eq_freq", " Hz", false, "eq_on" },
            { "st_width", " %", true, "st_on" },      { "lim_ceil", " dB", false, nullptr },
            { "eq_air_gain", " dB", true, "eq_on" },  { "depth", " %", false, "comp_on" },
        };
        for (const auto& s : setups)
        {
            lcds.push_back (std::make_unique<ValueLCD> (processor, s.id, s.unit, s.plus, s.power));
            add (*lcds.back());
        }
        lcds[2]->dim = true;                                   // a muted band
        // The live source overrides the parameter, so this lim_ceil readout always shows the
        // minus-infinity text.
        lcds[5]->valueSource = [] { return -std::numeric_limits<float>::infinity(); };

        setSize (width, height);
    }

    ~WidgetBoard() override { setLookAndFeel (nullptr); }

    /** Sets the parameters the readouts show. */
    void setUpParameters()
    {
        // -15 dB for gain_m and 20 Hz for eq_freq are range floors, so they read as the
        // minus-infinity text and 0.0 Hz; st_width at 0 with the plus flag reads +0.0 %.
        setPlain ("trim_gain", -3.5f);
        setPlain ("gain_m", -15.0f);
        setPlain ("gain_l", 4.2f);
        setPlain ("eq_freq", 20.0f);
        setPlain ("st_width", 0.0f);
        setPlain ("eq_air_gain", -2.0f);
        setPlain ("depth", 42.0f);
        setPlain ("eq_on", 0.0f); // the EQ readouts show unlit
        setPlain ("comp_on", 1.0f);
        setPlain ("trim_on", 1.0f);
    }

    void resized() override
    {
        // The rack's sizes: power switches 58 x 96, lamps 26, LCDs 110 x 22, the air caption 96 x 22.
        powerOff.setBounds (20, 30, 58, 96);
        powerOn.setBounds (90, 30, 58, 96);

        // Lamps sit 40 px apart starting at x = 180, so lamp 3 is at x = 300.
        for (int i = 0; i < 4; ++i)
            lamps[(size_t) i].setBounds (180 + i * 40, 40, 26, 26);

        for (int i = 0; i < 4; ++i)
            mems[(size_t) i].setBounds (180 + i * 82, 100, 76, 26);

        // The captions form a 2 x 2 grid: i = 3 goes to x = 530 + 110 = 640 and y = 30 + 34 = 64,
        // inside the plate painted at (520, 22) with size 230 x 76.
        for (int i = 0; i < 4; ++i)
            airButtons[(size_t) i].setBounds (530 + (i % 2) * 110, 30 + (i / 2) * 34, 96, 22);

        for (size_t i = 0; i < navs.size(); ++i)
            navs[i]->setBounds (20 + (int) i * 78, 160, 68, 60);

        // Three flags per row, 128 px apart; flag 4 starts the second row at (628, 196).
        for (size_t i = 0; i < flags.size(); ++i)
            flags[i]->setBounds (500 + (int) (i % 3) * 128, 160 + (int) (i / 3) * 36, 120, 30);

        // Four LCDs per row, 140 px apart, with rows 40 px apart: lcd 5 goes to (160, 290).
        for (size_t i = 0; i < lcds.size(); ++i)
            lcds[i]->setBounds (20 + (int) (i % 4) * 140, 250 + (int) (i / 4) * 40, 110, 22);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (ThemePalette::windowBackground);

        // Plates behind the air captions, as on the tone unit.
        g.setColour (ThemePalette::plateFace);
        g.fillRoundedRectangle (520.0f, 22.0f, 230.0f, 76.0f, 4.0f);

        // The tour's panel behind its buttons.
        g.setColour (ThemePalette::dialogBackground);
        g.fillRoundedRectangle (10.0f, 150.0f, 880.0f, 84.0f, 6.0f);

        // The header's own lamp colours, full and half opacity.
        const juce::Colour glint (0xffc4f0ff), deep (0xff1f7fa8), bright (0xff5fd4ff);
        // All three lamps use the same three colours; the first two differ in one flag and in
        // opacity (1.0 against 0.5), and the third passes false with a 0 level.
        drawAutoLamp (g, { 780.0f, 30.0f, 20.0f, 20.0f }, true, 0.8f, false, glint, deep, bright, 1.0f);
        drawAutoLamp (g, { 810.0f, 30.0f, 20.0f, 20.0f }, true, 0.8f, true, glint, deep, bright, 0.5f);
        drawAutoLamp (g, { 840.0f, 30.0f, 20.0f, 20.0f }, false, 0.0f, true, glint, deep, bright, 1.0f);
    }

    /** Paints the board in a theme into a new image; one LCD shows its open number field. */
    juce::Image render (int theme)
    {
        // The palette is applied first, then the look-and-feel takes its colours, then the board
        // and its children are told of the change, so they paint in the new theme.
        applyThemePalette (theme);
        lookAndFeel.applyPaletteColours();
        sendLookAndFeelChange();

        // The slide of caption 2 is 40 ms into its 180 ms at paint time.
        airButtons[2].setMode (false, false);
        airButtons[2].setMode (true, true);
        clock.advance (40.0);

        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        // The Graphics context draws into the image; paintEntireComponent paints the board and
        // then its children.
        juce::Graphics g (image);
        paintEntireComponent (g, true);
        return image;
    }

    /** Every widget, for per-widget checks. */
    std::vector<juce::Component*> widgets()
    {
        // The children come back in the order they were added: power switches, lamps, memory
        // buttons, captions, nav buttons, flags, then LCDs, 33 in all.
        std::vector<juce::Component*> all;
        for (int i = 0; i < getNumChildComponents(); ++i)
            all.push_back (getChildComponent (i));
        return all;
    }

    MORVAProcessor& processor;
    LookAndFeelRack lookAndFeel;
    PowerButton powerOff, powerOn;
    std::array<AutoLamp, 4> lamps;
    std::array<MemButton, 4> mems;
    // Declared before airButtons so it is built first, because each caption is constructed with a
    // reference to it.
    EditorClock clock = heldClock();
    std::array<AirBandButton, 4> airButtons { AirBandButton (clock), AirBandButton (clock), AirBandButton (clock), AirBandButton (clock) };
    std::vector<std::unique_ptr<morva::NavIconButton>> navs;
    std::vector<std::unique_ptr<morva::FlagButton>> flags;
    std::vector<std::unique_ptr<ValueLCD>> lcds;

private:
    void add (juce::Component& c) { addAndMakeVisible (c); }

    // Unlike the test fixture's version, an unknown ID is skipped without any failure.
    void setPlain (const char* id, float value)
    {
        if (auto* p = processor.parameters.getParameter (id))
            p->setValueNotifyingHost (p->convertTo0to1 (value));
    }
};
} // namespace morva::test
