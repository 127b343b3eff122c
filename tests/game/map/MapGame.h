#pragma once

#include "game/ClockedGame.h"
#include "game/files/SaveFileFormats.h"
#include "game/story/ScenePlayer.h"

#include "support/Artefacts.h"

#include <gtest/gtest.h>

/*  A whole game whose records a test writes first (stars of both laps, the scenes seen, the
    stages the roulette opened), on a clock the test moves, with taps on its screen.
*/

namespace morva::test
{
struct MapRecords
{
    game::savefile::LapStars lap1 {}, lap2 {};
    juce::StringArray seen;
    std::vector<int> unlocked;
    int resumeStage = 0;

    /** Stars on stages first..last (numbers) of a lap. */
    MapRecords& star (int first, int last, int count = 1, int lap = 1)
    {
        for (int stage = first; stage <= last; ++stage)
            (lap == 1 ? lap1 : lap2)[(size_t) stage - 1] = (std::int8_t) count;
        return *this;
    }
};

class MapGame : public ClockedGame
{
public:
    explicit MapGame (const MapRecords& records = {}, std::int64_t seed = 7, const juce::String& language = "en")
        : ClockedGame (1000.0 / 60.0), folder (juce::File::createTempFile ("bimsy_map"))
    {
        folder.createDirectory();
        using namespace game::savefile;
        folder.getChildFile (game::GameSaveFiles::starsFileName).replaceWithText (formatStars (records.lap1));
        folder.getChildFile (game::GameSaveFiles::stars2FileName).replaceWithText (formatStars (records.lap2));
        folder.getChildFile (game::GameSaveFiles::storyFileName)
            .replaceWithText (formatStoryProgress ({ records.seen, records.unlocked, {}, records.resumeStage }));
        start (game::GameEnvironment::makeIsolated (clock, seed, { language }, folder));
        game->openOnTitle();
        game->returnToTitle();
        frames (30); // past the title's tap lock
    }

    ~MapGame()
    {
        game.reset();
        folder.deleteRecursively();
    }

    const game::StageMapState& map() const { return game->getStageMap(); }
    const game::RouletteState& roulette() const { return game->getRoulette(); }
    const game::PlayState& play() const { return game->getPlayState(); }

    void seconds (double s) { frames ((int) std::ceil (s * 60.0)); }

    /** The centre of a stage's cell on the screen. */
    juce::Point<float> cellCentre (int index) const
    {
        const auto cell = game->getSprites().mapPiecePoints()[(size_t) index];
        return { 20.0f + 14.0f * (float) cell.x + 7.0f, 4.0f + 14.0f * (float) cell.y + 7.0f };
    }
    void tapStage (int index)
    {
        const auto p = cellCentre (index);
        tap (p.x, p.y);
    }

    juce::File folder;
};
} // namespace morva::test
