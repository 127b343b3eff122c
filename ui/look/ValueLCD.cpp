/*
 * Shows one parameter as LCD text and edits it by drag or by typing. Paint reads the value each
 * time through getDisplayText and isLit. The parameter pointer is looked up once in the
 * constructor. mouseDown records the start, mouseDrag opens a host gesture only after the
 * threshold and moves the normalized value, and mouseUp closes the gesture. A double-click opens a
 * child TextEditor. Return or loss of focus commits it and Escape closes it. Any commit is sent as
 * its own begin/set/end gesture. closeEditor defers the field's deletion until its own callback
 * has returned.
 */
#include "ValueLCD.h"

#include "ParameterValues.h"
#include "TextFunctions.h"
#include "ThemePalette.h"
#include "engine/MORVAProcessor.h"

#include <cmath>

namespace
{
constexpr float dragStartPixels = 3.0f;
// 0.005 per pixel covers the 0..1 range in 200 pixels; the fine rate needs 2000.
constexpr float dragPerPixel = 0.005f;
constexpr float fineDragPerPixel = 0.0005f;
// A gain_ parameter at or below this shows minus infinity.
constexpr float minusInfinityGainDb = -14.95f;
// An eq_freq at or below this reads 0, shown as off.
constexpr float lowCutOffHz = 20.05f;

const juce::String& minusInfinity()
{
    // Built once on first call and kept as a function static.
    static const auto text = juce::String::fromUTF8 ("-\xe2\x88\x9e");
    return text;
}
} // namespace

// A null parameterId leaves parameter null, and every handler then returns early.
ValueLCD::ValueLCD (MORVAProcessor& processorToUse, const char* parameterId, const juce::String& unitToShow,
                    bool showPlusSign, const char* powerId)
    : processor (&processorToUse),
      parameter (parameterId != nullptr ? processorToUse.parameters.getParameter (parameterId) : nullptr),
      unit (unitToShow),
      showPlus (showPlusSign),
      powerParameterId (powerId)
{
}

ValueLCD::~ValueLCD()
{
    // A window closed in the middle of a drag must not leave the host waiting for the gesture's end.
    if (dragging && parameter != nullptr)
        parameter->endChangeGesture();

    if (editor != nullptr)
    {
        // Its loss of focus while it goes must not commit into a half-destroyed LCD.
        editor->onReturnKey = nullptr;
        editor->onEscapeKey = nullptr;
        editor->onFocusLost = nullptr;
        editor.reset();
    }

    valueSource = nullptr;
}

float ValueLCD::currentPlainValue() const
{
    return morva::plainValueOf (parameter, 0.0f);
}

bool ValueLCD::isLit() const
{
    if (dim)
        return false;
    if (powerParameterId == nullptr)
        return true;

    // A switch id that names no parameter cannot turn the readout off.
    auto* power = processor->parameters.getParameter (powerParameterId);
    // Compares the switch's plain value, so any value above 0.5 counts as on.
    return power == nullptr || power->convertFrom0to1 (power->getValue()) > 0.5f;
}

juce::String ValueLCD::getDisplayText() const
{
    if (parameter == nullptr || editor != nullptr)
        return {};

    float value = currentPlainValue();

    if (valueSource)
        if (const float live = valueSource(); ! std::isnan (live))
            value = live;

    const auto& id = parameter->getParameterID();

    if (id == "eq_freq" && value <= lowCutOffHz)
        value = 0.0f;

    if ((id.startsWith ("gain_") && value <= minusInfinityGainDb) || std::isinf (value))
        return minusInfinity() + unit;

    // Values that round to zero read as zero, never "-0.0".
    const double scale = std::pow (10.0, decimals);
    // With 1 decimal, −0.04 scales to −0.4 and rounds to 0, so it prints "0.0" (or "+0.0" with
    // showPlus).
    if (std::llround ((double) value * scale) == 0)
        value = 0.0f;

    return (showPlus && value >= 0.0f ? "+" : "") + juce::String (value, decimals) + unit;
}

void ValueLCD::paint (juce::Graphics& g)
{
    if (parameter == nullptr)
        return;

    drawLcdText (g, getLocalBounds().toFloat(), getDisplayText(), isLit(), 0.6f);
}

void ValueLCD::resized()
{
    if (editor != nullptr)
        editor->setBounds (2, 2, juce::jmax (0, getWidth() - 4), juce::jmax (0, getHeight() - 4));
}

//==============================================================================
void ValueLCD::mouseDown (const juce::MouseEvent& e)
{
    if (parameter == nullptr || editor != nullptr)
        return;

    dragging = false;
    lastDragY = e.position.y;
    // The drag accumulates on the normalized 0..1 value, starting from the parameter's current
    // one.
    dragValue = parameter->getValue();
}

void ValueLCD::mouseDrag (const juce::MouseEvent& e)
{
    if (parameter == nullptr || editor != nullptr)
        return;

    if (! dragging)
    {
        // The offset is measured from the press point and rounded. A move of 2.6 pixels rounds to
        // 3 and starts the drag; 2.4 does not.
        if (std::abs (std::round (e.position.y - e.mouseDownPosition.y)) < dragStartPixels)
            return;

        dragging = true;
        parameter->beginChangeGesture();
    }

    const float perPixel = e.mods.isCtrlDown() ? fineDragPerPixel : dragPerPixel;
    // Screen y grows downward, so moving up raises the value: 10 pixels up adds 10·0.005 = 0.05,
    // clamped to 0..1.
    dragValue = juce::jlimit (0.0f, 1.0f, dragValue + (lastDragY - e.position.y) * perPixel);
    lastDragY = e.position.y;
    parameter->setValueNotifyingHost (dragValue);
}

void ValueLCD::mouseUp (const juce::MouseEvent&)
{
    // Only a drag that began a gesture ends one, so a plain click sends nothing.
    if (dragging && parameter != nullptr)
        parameter->endChangeGesture();

    dragging = false;
}

//==============================================================================
void ValueLCD::mouseDoubleClick (const juce::MouseEvent&)
{
    if (parameter == nullptr || editor != nullptr)
        return;

    openEditor();
}

void ValueLCD::openEditor()
{
    editor = std::make_unique<juce::TextEditor>();
    auto& field = *editor;

    field.setFont (morva::look::monoFont (0.58f * (float) getHeight(), true));
    field.setJustification (juce::Justification::centred);

    field.setColour (juce::TextEditor::backgroundColourId, ThemePalette::lcdBackground);
    field.setColour (juce::TextEditor::textColourId, ThemePalette::lcdText);
    field.setColour (juce::CaretComponent::caretColourId, ThemePalette::lcdText);
    field.setColour (juce::TextEditor::focusedOutlineColourId, ThemePalette::lcdText);
    field.setColour (juce::TextEditor::outlineColourId, ThemePalette::lcdText.withAlpha ((juce::uint8) 128));
    field.setColour (juce::TextEditor::highlightColourId, ThemePalette::lcdTextDim);

    // Allows at most 10 characters, digits and sign or point only.
    field.setInputRestrictions (10, "0123456789.+-");
    field.setText (juce::String (currentPlainValue(), decimals), false);

    field.onReturnKey = [this] { commitEdit(); };
    field.onFocusLost = [this] { commitEdit(); };
    field.onEscapeKey = [this] { closeEditor(); };

    addAndMakeVisible (field);
    field.setBounds (2, 2, juce::jmax (0, getWidth() - 4), juce::jmax (0, getHeight() - 4));
    field.selectAll();
    // Focus is grabbed only while on screen; an off-screen field waits for a click.
    if (isShowing())
        field.grabKeyboardFocus();
    repaint();
}

void ValueLCD::commitEdit()
{
    if (editor == nullptr || parameter == nullptr)
        return;

    // Text that is no number reads as 0; the snap also clamps into the range.
    const auto& range = parameter->getNormalisableRange();
    const float typed = editor->getText().getFloatValue();
    // In a 0..100 range, typing 250 snaps and clamps to 100.
    const float value = juce::jlimit (range.start, range.end, range.snapToLegalValue (typed));

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    parameter->endChangeGesture();

    closeEditor();
}

void ValueLCD::closeEditor()
{
    if (editor == nullptr)
        return;

    // Callbacks are cleared before removal so the removal's loss of focus cannot call commitEdit
    // again. The shared_ptr, copied into the queued lambda, keeps the field alive until that
    // message runs.
    std::shared_ptr<juce::TextEditor> field (editor.release());
    field->onReturnKey = nullptr;
    field->onEscapeKey = nullptr;
    field->onFocusLost = nullptr;
    removeChildComponent (field.get());

    // The callback that closes the field is still running inside it.
    juce::MessageManager::callAsync ([field] {});
    repaint();
}
