#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace morva::game
{

/** The game's outward signals for a host that vibrates: numbered events through the host's
    hook and the vibration switch that gates them. Nothing reaches anybody while no host sets
    the hook. (The stop the play owes a rumbling host is the rules' own: rumbleStopOwed.) */
class GameEvents
{
public:
    using Hook = std::function<void (int code, float value)>;

    static constexpr int vibrationOn = 34, switchChanged = 35, stop = 36;
    static constexpr const char* fileName = "bimsy_haptics.txt";

    /** Sends (code, value) when vibration is on, a hook is set and the game is not suspended. */
    void send (const Hook& hook, bool suspended, int code, float value) const;
    /** Whether the held King should rumble: the same three conditions. */
    bool wantsRumble (const Hook& hook, bool suspended) const noexcept { return enabled && hook && ! suspended; }

    /** The vibration switch after any stop was sent: the change, the file written (while a hook
        is set and writes are allowed; "1" or "0" and CR LF, the whole file replaced), then
        "on" when turning on. Every game starts with vibration on; the file is never read. */
    void setEnabled (bool on, const Hook& hook, bool suspended, const juce::File& file, bool writesAllowed);
    bool isEnabled() const noexcept { return enabled; }

private:
    bool enabled = true;
};

} // namespace morva::game
