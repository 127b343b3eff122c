/*
 * Turns a meter's peak above its running level into a glow from 0 to 1. It hands that glow to an
 * AutoLamp and repaints only when the glow or the lit state changed.
 */
#include "LampGlow.h"

void LampGlow::ease (bool lit, float peakDb, float averageDb) noexcept
{
    // Each dB of peak over the level, plus 2, adds 0.125: a peak 4 dB above gives (4 + 2) × 0.125
    // = 0.75.
    const float target = ! lit || peakDb < -55.0f ? 0.0f : juce::jlimit (0.0f, 1.0f, (peakDb - averageDb + 2.0f) * 0.125f);
    // Moves 70 % of the gap when rising and 22 % when falling.
    glow += (target - glow) * (target > glow ? 0.7f : 0.22f);
}

LampGlow::Change LampGlow::show (AutoLamp& lamp, bool lit) const
{
    Change change;
    change.litChanged = lamp.active != lit;
    lamp.active = lit;
    if (std::abs (glow - lamp.level) > 0.02f)
    {
        lamp.level = glow;
        change.glowUpdated = true;
        lamp.repaint();
    }
    else if (change.litChanged)
    {
        lamp.repaint();
    }
    return change;
}
