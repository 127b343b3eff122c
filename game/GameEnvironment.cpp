/*
 * Builds the two environments the game can run in. fromSystem fills every field from the running
 * system: JUCE's clocks, a system-random seed, the user's languages, the data folder, the current
 * local time, the pictures folder and a file-revealing callback. makeIsolated takes its clock,
 * seed, languages and folder from the caller and marks the game isolated.
 */
#include "GameEnvironment.h"

#include "files/GameDataFolder.h"
#include "share/Screenshot.h"
#include "story/GameLanguage.h"

namespace morva::game
{

double SystemGameClock::getHiResMs() const
{
    return juce::Time::getMillisecondCounterHiRes();
}

std::uint32_t SystemGameClock::getMs() const
{
    return juce::Time::getMillisecondCounter();
}

GameEnvironment GameEnvironment::fromSystem()
{
    GameEnvironment env;
    env.clock = std::make_shared<SystemGameClock>();
    env.seed = juce::Random::getSystemRandom().nextInt64();
    env.preferredLanguages = readPreferredLanguageCodes();
    env.dataFolder = getGameDataFolder();
    env.localTime = [] { return juce::Time::getCurrentTime(); };
    env.picturesFolder = findUserPicturesFolder();
    env.revealFile = [] (const juce::File& file) { file.revealToUser(); };
    return env;
}

GameEnvironment GameEnvironment::makeIsolated (std::shared_ptr<const GameClock> clock, std::int64_t seed,
                                               juce::StringArray preferredLanguages, juce::File dataFolder)
{
    GameEnvironment env;
    // A null clock becomes a ManualGameClock. The local time is pinned to one fixed moment, and
    // picturesFolder and revealFile stay unset.
    env.clock = clock != nullptr ? std::move (clock) : std::make_shared<ManualGameClock>();
    env.seed = seed;
    env.preferredLanguages = std::move (preferredLanguages);
    env.dataFolder = std::move (dataFolder);
    env.isolated = true;
    env.localTime = [] { return juce::Time (2026, 11, 12, 13, 45, 1, 0, true); };
    return env;
}

} // namespace morva::game
