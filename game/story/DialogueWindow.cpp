/*
 * Chooses the dialogue window's top y from the play record and the map's cells.
 */
#include "DialogueWindow.h"

namespace morva::game
{

int getDialogueWindowY (const ScenePlayState& play, const std::vector<juce::Point<int>>& mapCells)
{
    if (play.cast.gather())
        return 328;
    if (play.rouletteMode != 2)
        return 128;
    if (play.rouletteStage < 0 || play.rouletteStage >= (int) mapCells.size())
        return 210;
    const int row = mapCells[(size_t) play.rouletteStage].y;
    // For example, row 14 gives 14·14 + 18 = 214 > 206, so 8.
    return 14 * row + 18 > 206 ? 8 : 210;
}

} // namespace morva::game
