#include "GameEvents.h"

#include "PreferenceFiles.h"

namespace morva::game
{

void GameEvents::send (const Hook& hook, bool suspended, int code, float value) const
{
    if (wantsRumble (hook, suspended))
        hook (code, value);
}

void GameEvents::setEnabled (bool on, const Hook& hook, bool suspended, const juce::File& file, bool writesAllowed)
{
    enabled = on;
    if (hook)
        hook (switchChanged, on ? 1.0f : 0.0f);

    // The file records the switch only for a host that listens.
    if (hook && writesAllowed && file != juce::File())
        prefs::writePreferenceText (file, on ? "1\r\n" : "0\r\n");

    if (on && hook && ! suspended)
        hook (vibrationOn, 0.0f);
}

} // namespace morva::game
