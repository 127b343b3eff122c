#include "ChaserWaves.h"

#include <cmath>

namespace morva::game
{

ChaserWaves getChaserWaves (int stage) noexcept
{
    // Each stays 6 s; more often than that, several stand on the board at once.
    const int inLap = (stage - 1) % 256 + 1;
    ChaserWaves waves { 1, 4.0f, 8.0f, 6.0f };
    if (stage > 256)
        waves = inLap < 100 ? ChaserWaves { 2, 4.0f, 4.0f, 6.0f } : ChaserWaves { 3, 4.0f, 2.5f, 6.0f };
    else if (inLap >= 150)
        waves = { 3, 4.0f, 2.5f, 6.0f };
    else if (inLap >= 50)
        waves = { 2, 4.0f, 5.0f, 6.0f };
    return waves;
}

bool isChaserEntryDue (const ChaserWaves& waves, float from, float to) noexcept
{
    if (waves.most <= 0 || waves.every <= 0.0f || to < waves.first || to <= from)
        return false;
    // The count of entry times passed by each end of the frame.
    const auto passed = [&waves] (float t) { return t < waves.first ? -1.0f : std::floor ((t - waves.first) / waves.every); };
    return passed (to) > passed (from);
}

} // namespace morva::game
