#pragma once

#include "core/GameClock.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace morva::game
{

/** The system's clocks: JUCE's high-resolution counter and its millisecond counter. */
class SystemGameClock final : public GameClock
{
public:
    double getHiResMs() const override;
    std::uint32_t getMs() const override;
};

/** Everything the game takes from the world around it, in one place, so that a test or a
    tool can hand it another world.

    fromSystem() is the plug-in's: the system clocks, a seed drawn from the system, the user's
    language settings and the game data folder. isolated() builds a game that opens no audio
    device, starts no server, writes no file and runs no timer; it only reads the folder it
    is given (none when empty) and moves on the clock it is given. */
struct GameEnvironment
{
    std::shared_ptr<const GameClock> clock;
    std::int64_t seed = 1;                  ///< of the game's random generator
    juce::StringArray preferredLanguages;   ///< locale codes, most wanted first
    juce::File dataFolder;                  ///< the game files; empty: none read or written
    bool isolated = false;
    bool phoneRemoteAllowed = false;        ///< an isolated game may still start the phone remote
    /** The local date and time: screenshot names and the share card's date. An isolated game
        stands on one fixed moment until a test or tool sets another. */
    std::function<juce::Time()> localTime;
    /** The pictures folder screenshots go under; empty: screenshots fail and nothing is written. */
    juce::File picturesFolder;
    /** Shows a saved picture to the user (the desktop's file browser); unset in an isolated game. */
    std::function<void (const juce::File&)> revealFile;

    static GameEnvironment fromSystem();
    static GameEnvironment makeIsolated (std::shared_ptr<const GameClock> clock, std::int64_t seed,
                                         juce::StringArray preferredLanguages, juce::File dataFolder = {});
};

} // namespace morva::game
