#include "GameRules.h"

#include <algorithm>

namespace morva::game
{

GameRules::GameRules (std::int64_t seed, int logoEffectMode) : rng (seed)
{
    state.logoEffectMode = std::clamp (logoEffectMode, 4, 6);
}

void GameRules::setPhase (BimsyPhase newPhase)
{
    state.phase = newPhase;
    state.phaseClock = 0.0f;
}

void GameRules::setPhaseClock (float seconds)
{
    state.phaseClock = seconds;
}

void GameRules::advanceGameClock (float dt)
{
    state.gameClock += dt;
}

void GameRules::tick (float dt)
{
    state.phaseClock += dt;

    // Effects age with the frame and leave at the end of their life, the rest keeping order.
    auto& effects = state.effects;
    for (auto& e : effects)
        e.age += dt;
    effects.erase (std::remove_if (effects.begin(), effects.end(), [] (const GameEffect& e) { return e.age >= e.life; }),
                   effects.end());
}

void GameRules::setStage (int stage, bool quickStart)
{
    state.stageNumber = stage;
    state.quickStart = quickStart;
}

void GameRules::seedForTimeAttackStage (int stage)
{
    rng.setSeed ((std::int64_t) stage + 26092900);
}

void GameRules::setResumeStage (int stage)
{
    records.resumeStage = std::clamp (stage, 0, 2 * ProgressRecords::stagesPerLap);
}

void GameRules::addEffect (GameEffect effect)
{
    state.effects.push_back (std::move (effect));
}

void GameRules::pressPointer (float x, float y)
{
    state.pointerX = x;
    state.pointerY = y;
    state.pointerDown = true;
}

void GameRules::releasePointer()
{
    state.pointerDown = false;
}

bool GameRules::isHolding() const noexcept
{
    return state.heldPiece >= 0 || state.heldStack >= 0 || state.kingHeld;
}

void GameRules::restoreProgress (const ProgressRecords& loaded)
{
    records = loaded;
}

int GameRules::getShownStageNumber() const noexcept
{
    const bool finished = state.phase == BimsyPhase::clear || state.phase == BimsyPhase::results;
    if (! finished || state.timeUp)
        return state.stageNumber;
    if (state.stageNumber == ProgressRecords::stagesPerLap || state.stageNumber >= 2 * ProgressRecords::stagesPerLap)
        return 0;
    return state.stageNumber + 1;
}

int GameRules::getFirstUnclearedStage (bool endingReached) const noexcept
{
    const int first = endingReached ? ProgressRecords::stagesPerLap : 0;
    for (int i = first; i < first + ProgressRecords::stagesPerLap; ++i)
        if (records.stageStars[(size_t) i] <= 0)
            return i + 1;
    return first + ProgressRecords::stagesPerLap;
}

bool GameRules::hasFirstLapStar() const noexcept
{
    return std::any_of (records.stageStars.begin(), records.stageStars.begin() + ProgressRecords::stagesPerLap,
                        [] (std::int8_t stars) { return stars > 0; });
}

} // namespace morva::game
