#pragma once

#include "GestureTracker.h"

class MORVAProcessor;

/** The editor's own access to the processor's parameters, by id: their raw values, and writes
    that reach the host as complete gestures. An id that names no parameter reads as 0 and is
    never written. */
class EditorParameters
{
public:
    explicit EditorParameters (MORVAProcessor&);

    /** The parameter of an id; nullptr when the id names none. */
    juce::RangedAudioParameter* find (const char* id) const;
    /** The raw value; 0 when the id names no parameter. */
    float raw (const char* id) const;
    /** The raw value is above 0.5 (a switch that is on). */
    bool isOn (const char* id) const;
    /** Sets the plain value, snapped to the range: a gesture of its own, or, when a control
        holds a gesture open on that parameter right now, a value inside it. */
    void write (const char* id, float plainValue);

private:
    MORVAProcessor& processor;
    GestureTracker openGestures;

    JUCE_DECLARE_NON_COPYABLE (EditorParameters)
};
