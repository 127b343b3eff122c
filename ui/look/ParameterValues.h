#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace morva
{
/** The plain value a parameter stands at, snapped to its range; fallback when there is none. */
inline float plainValueOf (const juce::RangedAudioParameter* p, float fallback) noexcept
{
    if (p == nullptr)
        return fallback;
    const auto& range = p->getNormalisableRange();
    return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, p->getValue())));
}

/** Writes a plain value, snapped to the parameter's range, and tells the host. */
inline void setPlainValue (juce::RangedAudioParameter* p, float value)
{
    if (p == nullptr)
        return;
    const auto& range = p->getNormalisableRange();
    p->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (value)));
}

/** The same as one whole gesture, so that a host records it as one edit. */
inline void setPlainValueAsGesture (juce::RangedAudioParameter* p, float value)
{
    if (p == nullptr)
        return;
    p->beginChangeGesture();
    setPlainValue (p, value);
    p->endChangeGesture();
}
} // namespace morva
