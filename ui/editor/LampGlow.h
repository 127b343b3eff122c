#pragma once

#include "AutoLamp.h"

/** The glow of an AUTO lamp while its listener runs: it pulses with the peaks of a meter above
    that meter's slow running level, quick to rise and slow to fall. */
class LampGlow
{
public:
    /** What showing changed on the lamp. */
    struct Change
    {
        bool glowUpdated = false;
        bool litChanged = false;
    };

    /** Moves the running level 5 % of the way to a peak. */
    void followLevel (float peakDb) noexcept { levelAverage += (peakDb - levelAverage) * 0.05f; }
    float getLevelAverage() const noexcept { return levelAverage; }

    /** Eases the glow toward the target of a peak against a running level: none unless lit and
        the peak is above -55 dB. */
    void ease (bool lit, float peakDb, float averageDb) noexcept;
    /** Lights the lamp and hands it the glow when that moved by more than 0.02; repaints what
        changed. */
    Change show (AutoLamp&, bool lit) const;

private:
    float levelAverage = -60.0f;
    float glow = 0.0f;
};
