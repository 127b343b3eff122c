#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace morva::game
{

/** The game's outward signals for a host that vibrates: numbered events through the host's
    hook, the vibration switch that gates them, and the pending stop (event 36) the play can
    leave for the next frame. Nothing reaches anybody while no host sets the hook. */
class GameEvents
{
public:
    using Hook = std::function<void (int code, float value)>;

    static constexpr int vibrationOn = 34, switchChanged = 35, stop = 36;
    static constexpr const char* fileName = "bimsy_haptics.txt";

    /** Sends (code, value) when vibration is on, a hook is set and the game is not suspended. */
    void send (const Hook& hook, bool suspended, int code, float value) const;

    /** The vibration switch: a stop first when turning off, the change, the file written (while
        a hook is set and writes are allowed; "1" or "0" and CR LF, the whole file replaced), then
        "on" when turning on. Every game starts with vibration on; the file is never read. */
    void setEnabled (bool on, const Hook& hook, bool suspended, const juce::File& file, bool writesAllowed);
    bool isEnabled() const noexcept { return enabled; }

    /** The play asks for a stop at the next frame. */
    void markStopPending() noexcept { stopPending = true; }
    bool isStopPending() const noexcept { return stopPending; }
    /** Sends a stop now, whatever the switch says (pause menu, gulp, lesson start), and drops
        a pending one. */
    void flushStop (const Hook& hook);
    /** Each frame: a pending stop goes unless the King POS is still held in play with no menu
        open. */
    void tickPendingStop (const Hook& hook, bool kingHeldInPlayWithoutMenu);

private:
    bool enabled = true, stopPending = false;
};

} // namespace morva::game
