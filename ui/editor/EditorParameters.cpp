#include "EditorParameters.h"

#include "MORVAProcessor.h"
#include "ui/look/ParameterValues.h"

EditorParameters::EditorParameters (MORVAProcessor& p) : processor (p), openGestures (p) {}

juce::RangedAudioParameter* EditorParameters::find (const char* id) const
{
    return processor.parameters.getParameter (id);
}

float EditorParameters::raw (const char* id) const
{
    auto* v = processor.parameters.getRawParameterValue (id);
    return v != nullptr ? v->load() : 0.0f;
}

bool EditorParameters::isOn (const char* id) const
{
    return raw (id) > 0.5f;
}

void EditorParameters::write (const char* id, float plainValue)
{
    auto* p = processor.parameters.getParameter (id);
    if (p == nullptr)
        return;

    // A take-over from a knob being grabbed joins the gesture that knob has just opened; a
    // second gesture inside it would end the knob's own for the host.
    if (openGestures.isOpen (*p))
        morva::setPlainValue (p, plainValue);
    else
        morva::setPlainValueAsGesture (p, plainValue);
}
