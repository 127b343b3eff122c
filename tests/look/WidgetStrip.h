/*
 * Builds one of each widget kind the rack look draws and paints them offscreen, so a test can get
 * an image per theme. The constructor attaches a LookAndFeelRack and configures every widget. The
 * plain TextButtons and ToggleButtons differ only by component ID, text and toggle state. paint
 * lays down the window colour, plates, a header gradient and a control panel under matching widget
 * positions. render applies a theme to the global palette, pushes it into the look, refreshes the
 * children and paints the whole tree into a new ARGB image.
 */
#pragma once

// A strip of the rack's widget kinds, painted without a window: knobs, the depth fader, plate,
// step-arrow, icon, text-label and eraser buttons, rocker and LCD toggles, a combo box, LCD text
// and CJK labels.

#include "ui/look/LookAndFeelRack.h"
#include "ui/look/TextFunctions.h"
#include "ui/look/ThemePalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace morva::test
{
/** Paints drawLcdText into its bounds. */
struct LcdReadout : juce::Component
{
    // Handed to drawLcdText with the readout's full bounds.
    juce::String text;
    bool lit = true;

    void paint (juce::Graphics& g) override { drawLcdText (g, getLocalBounds().toFloat(), text, lit, 0.6f); }
};

class WidgetStrip : public juce::Component
{
public:
    // Used both for the component's size and for the image render paints into.
    static constexpr int width = 980, height = 200;

    WidgetStrip()
    {
        setLookAndFeel (&lookAndFeel);

        // Both knobs get the same range and value 0.62, so the only difference between them is the
        // "dim" property set below.
        for (auto* k : { &knob, &dimKnob })
        {
            k->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            k->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            k->setRange (0.0, 1.0);
            k->setValue (0.62);
            addAndMakeVisible (*k);
        }
        dimKnob.getProperties().set ("dim", true);

        fader.setSliderStyle (juce::Slider::LinearHorizontal);
        fader.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        fader.setRange (0.0, 100.0);
        fader.setValue (22.0);
        addAndMakeVisible (fader);

        plate.setButtonText ("RESET");
        // These IDs are all that separate these TextButtons from the plain "RESET" plate button.
        stepUp.setComponentID ("steparrow");
        stepUp.setButtonText ("up");
        stepDown.setComponentID ("steparrow");
        stepDown.setButtonText ("down");
        undo.setComponentID ("iconbtn");
        undo.setButtonText ("undo");
        redo.setComponentID ("iconbtn");
        redo.setButtonText ("redo");
        label.setComponentID ("textlabel");
        label.setButtonText ("LOW");
        eraser.setComponentID ("eraseicon");
        for (auto* b : { &plate, &stepUp, &stepDown, &undo, &redo, &label, &eraser })
            addAndMakeVisible (*b);

        // rockerOff keeps the default off state, so the pair shows both positions.
        rockerOn.setToggleState (true, juce::dontSendNotification);
        lcdOn.setComponentID ("lcdbutton");
        lcdOn.setButtonText ("SMART");
        lcdOn.setToggleState (true, juce::dontSendNotification);
        lcdOff.setComponentID ("lcdbutton");
        lcdOff.setButtonText ("SOFT");
        lcdGrey.setComponentID ("lcdbutton");
        lcdGrey.setButtonText ("GREY");
        lcdGrey.setToggleState (true, juce::dontSendNotification);
        // A grey tick colour on a lit LCD toggle, set apart from the palette colours the look
        // applies.
        lcdGrey.setColour (juce::ToggleButton::tickColourId, juce::Colour (0xffa0a0a0));
        for (auto* t : { &rockerOff, &rockerOn, &lcdOn, &lcdOff, &lcdGrey })
            addAndMakeVisible (*t);

        // Item IDs start at 1, so setSelectedId (1) shows the first entry.
        combo.addItemList ({ "DRAVIK/[Anime] Bright", "Ballad" }, 1);
        combo.setSelectedId (1, juce::dontSendNotification);
        addAndMakeVisible (combo);

        litLcd.text = "-12.5 dB";
        dimLcd.text = "OFF";
        // Unlit, so the strip carries both states of drawLcdText.
        dimLcd.lit = false;
        addAndMakeVisible (litLcd);
        addAndMakeVisible (dimLcd);

        cjk.setText (juce::String::fromUTF8 ("\xe8\xa6\x8b\xe3\x81\x9f\xe7\x9b\xae \xed\x95\x9c\xea\xb5\xad\xec\x96\xb4 \xe4\xb8\xad\xe6\x96\x87"),
                     juce::dontSendNotification);
        cjk.setFont (morva::look::sansFont (18.0f, true));
        addAndMakeVisible (cjk);

        // Setting the size calls resized, which places every child.
        setSize (width, height);
    }

    ~WidgetStrip() override { setLookAndFeel (nullptr); }

    // The positions sit on the backgrounds painted in paint. The fader spans x 160 to 380 inside
    // the plate at 155 to 385. The step arrows and icons sit within the header band at x 700 to
    // 970, y 8 to 60.
    void resized() override
    {
        knob.setBounds (10, 10, 64, 64);
        dimKnob.setBounds (84, 10, 64, 64);
        fader.setBounds (160, 14, 220, 64);
        plate.setBounds (405, 20, 70, 24);
        label.setBounds (490, 20, 70, 24);
        eraser.setBounds (580, 18, 30, 30);
        stepUp.setBounds (720, 14, 24, 18);
        stepDown.setBounds (720, 36, 24, 18);
        undo.setBounds (760, 20, 26, 26);
        redo.setBounds (790, 20, 26, 26);
        rockerOff.setBounds (10, 90, 60, 104);
        rockerOn.setBounds (80, 90, 60, 104);
        lcdOn.setBounds (160, 100, 70, 26);
        lcdOff.setBounds (240, 100, 70, 26);
        lcdGrey.setBounds (320, 100, 70, 26);
        combo.setBounds (160, 140, 230, 26);
        litLcd.setBounds (410, 100, 110, 28);
        dimLcd.setBounds (530, 100, 80, 28);
        cjk.setBounds (410, 140, 300, 30);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (ThemePalette::windowBackground);

        // Plates behind the fader and the buttons that print on plates.
        g.setColour (ThemePalette::plateFace);
        g.fillRoundedRectangle (155.0f, 8.0f, 230.0f, 74.0f, 4.0f);
        g.fillRoundedRectangle (395.0f, 8.0f, 295.0f, 52.0f, 4.0f);

        // A header band behind the step arrows and the undo and redo icons.
        g.setGradientFill (juce::ColourGradient (ThemePalette::panelGradientTop, 0.0f, 8.0f,
                                                 ThemePalette::panelGradientBottom, 0.0f, 60.0f, false));
        // Filled as a rectangle so the gradient, anchored at y 8 and y 60, covers the band edge to
        // edge.
        g.fillRect (700, 8, 270, 52);

        g.setColour (ThemePalette::controlFace);
        // The panel under cjkOnPanel's text, all of which starts at x 710 within it.
        g.fillRoundedRectangle (700.0f, 66.0f, 270.0f, 126.0f, 4.0f);
        // Painted last, so the text lies over the panel.
        cjkOnPanel (g);
    }

    /** The same CJK text drawn straight into the graphics with the look's font. */
    void cjkOnPanel (juce::Graphics& g) const
    {
        g.setColour (ThemePalette::textPrimary);
        g.setFont (morva::look::sansFont (16.0f));
        g.drawText (juce::String::fromUTF8 ("\xe3\x83\x86\xe3\x83\xbc\xe3\x83\x9e\xe3\x81\xae\xe5\xa4\x89\xe6\x9b\xb4"),
                    710, 76, 250, 24, juce::Justification::centredLeft);
        g.drawText (juce::String::fromUTF8 ("\xed\x85\x8c\xeb\xa7\x88 \xeb\xb3\x80\xea\xb2\xbd"), 710, 106, 250, 24, juce::Justification::centredLeft);
        g.drawText (juce::String::fromUTF8 ("\xe4\xb8\xbb\xe9\xa2\x98\xe5\x8f\x98\xe6\x9b\xb4"), 710, 136, 250, 24, juce::Justification::centredLeft);
        // The theme number in the image identifies which palette an artefact shows.
        g.drawText ("Theme " + juce::String (loadedTheme), 710, 162, 250, 24, juce::Justification::centredLeft);
    }

    /** Paints the strip in the palette of a theme into a new image, the way the editor
        refreshes after a theme change. */
    juce::Image render (int theme)
    {
        // Set before painting, so cjkOnPanel prints the theme being rendered.
        loadedTheme = theme;
        applyThemePalette (theme);
        // The look copies the new global palette into its colours, and sendLookAndFeelChange then
        // lets each child pick them up. The Label's text colour is set on the component itself, so
        // it is refreshed by hand.
        lookAndFeel.applyPaletteColours();
        sendLookAndFeelChange();
        cjk.setColour (juce::Label::textColourId, ThemePalette::textPrimary);
        // A cleared image, so any area the paint skips stays transparent.
        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        paintEntireComponent (g, true);
        return image;
    }

    // Declared before the widgets, so it is destroyed after them; the destructor also detaches it
    // from the strip first.
    LookAndFeelRack lookAndFeel;
    juce::Slider knob, dimKnob, fader;
    juce::TextButton plate, stepUp, stepDown, undo, redo, label, eraser;
    juce::ToggleButton rockerOff, rockerOn, lcdOn, lcdOff, lcdGrey;
    juce::ComboBox combo;
    LcdReadout litLcd, dimLcd;
    juce::Label cjk;
    // Only read by cjkOnPanel.
    int loadedTheme = 0;
};
} // namespace morva::test
