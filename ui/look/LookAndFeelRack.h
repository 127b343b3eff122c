#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The editor's look-and-feel: knobs, the depth fader, plate and LCD buttons, rocker switches,
    combo boxes and popup menus drawn from the theme palette at paint time.

    Button looks are picked by component ID: "steparrow", "iconbtn", "textlabel" and "eraseicon"
    for buttons, "lcdbutton" for toggle buttons; anything else is a plate button or a rocker
    switch. A rotary slider whose property "dim" is true gets a disabled-looking veil.

    A horizontal fader's values run along its drawn scale, not along its whole box: the
    slider's position of a value, where it takes a press and where the cap is drawn, is that
    value's mark on the scale. What a press does there is the slider's: RackFader, which every
    fader of the editor is, holds its cap when the press is on the drawn cap and takes the value
    under the pointer anywhere else; a plain juce::Slider drawn by this look jumps to the
    pointer wherever it is pressed.
*/
class LookAndFeelRack : public juce::LookAndFeel_V4
{
public:
    LookAndFeelRack();

    /** Copies the palette into the framework colour ids that components read themselves
        (popup menus, combo box text, bubbles, slider text boxes). Call after a theme change. */
    void applyPaletteColours();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    juce::Font getPopupMenuFont() override;

    /** The fader's cap is this wide, centred on the slider's position of its value. */
    static constexpr float faderCapWidth = 20.0f;

    /** How opaque the fader's cap is drawn at the slider's value: fully up to 35 % of the range,
        fading out towards 90 %; 0 where no cap is drawn at all. */
    static float faderCapVisibility (const juce::Slider&);

    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

private:
    void drawLcdToggle (juce::Graphics&, juce::ToggleButton&, bool highlighted);
    void drawRockerSwitch (juce::Graphics&, juce::ToggleButton&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelRack)
};
