#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class EditorClock;
class EditorParameters;
class MORVAProcessor;
class RowFolding;

/** The unit titles at the top of each row and the reset they offer: a press on a unit's header
    arms it ("RESET ?"), a second press within 4 s puts the unit back to its clean settings, one
    gesture per parameter, with a white flash over the row and "CLEAN" beside the title. */
class UnitHeaders
{
public:
    UnitHeaders (juce::Component& editor, MORVAProcessor&, EditorParameters&, const RowFolding&, const EditorClock&);

    /** A press in the rack (design coordinates) that nothing else took: arms or resets the unit
        whose header it hits, disarms elsewhere. */
    void press (juce::Point<int> designPoint);
    /** Puts unit 1..5 (trim, tone stage, compressor, stereo stage, limiter) back to its clean
        settings. */
    void resetUnit (int unit);

    /** The unit armed for a reset (1..5), else 0. */
    int getArmedUnit() const noexcept { return armedUnit; }
    /** The unit reset last while its flash lasts (1..5), else 0. */
    int getFlashingUnit() const noexcept { return flashingUnit; }

    /** The refresh tick's step: ends the reset flash after 950 ms. */
    void tick();

    /** A unit's spaced title at a design y, with the RESET ? pill while armed or the fading
        CLEAN after a reset. */
    void paintTitle (juce::Graphics&, int y, const juce::String& title) const;
    /** The white flash over the row of a unit just reset. */
    void paintResetFlash (juce::Graphics&) const;

private:
    juce::Component& editor;
    MORVAProcessor& processor;
    EditorParameters& parameters;
    const RowFolding& folding;
    const EditorClock& clock;

    int armedUnit = 0;
    juce::uint32 armedMs = 0;
    int flashingUnit = 0;
    juce::uint32 flashStartMs = 0;
};
