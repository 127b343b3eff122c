// The game's records: reading every game file at construction in its order, writing each when
// its data changes, the stage-open rule, and the world ranking's hooks for a host that has one.

#include "BimsyGame.h"

#include "core/ProgressRules.h"
#include "files/GameDataFolder.h"

namespace morva
{
using namespace game::savefile;

namespace
{
juce::File dataFile (const char* name)
{
    const auto folder = getGameDataFolder();
    // An empty File comes back when the data folder itself is the empty File, so no child path is
    // built from it.
    return folder == juce::File() ? juce::File() : folder.getChildFile (name);
}

// The first lap's stars fill stageStars[0..lapLength) and the second lap's the next lapLength
// entries.
constexpr int lapLength = game::ProgressRecords::stagesPerLap;
} // namespace

juce::int64 BimsyGame::loadHiScore()
{
    return game::GameSaveFiles::readHiScore (dataFile (game::GameSaveFiles::hiScoreFileName));
}

//==============================================================================
void BimsyGame::loadSavedGame()
{
    // The files' order: best score, rank, crown (the scenes are loaded by now), story
    // progress, stars (after the scenes: the King tip stage), times, volumes, then the tallies
    // (after the stars, from which a lost tally file is rebuilt).
    game::ProgressRecords records;
    records.hiScore = files.loadHiScore();
    const auto rank = files.loadRank();
    records.ownName = rank.ownName;
    records.bestTimeAttack = rank.bestTimeAttack;
    records.rankingOpened = rank.opened;
    records.worldBoards = rank.boards;
    records.crownEarned = files.hasCrown();

    auto progress = files.loadStoryProgress();
    records.resumeStage = progress.resumeStage;
    story.restoreProgress (std::move (progress.seen), std::move (progress.unlocked), std::move (progress.lastPooled));

    // Stars load before the tallies because a missing tally file is rebuilt from them.
    const bool starsToRewrite = loadStarsInto (records);
    records.bestTimes = files.loadBestTimes();

    // A tally file that loads is used as it stands.
    if (const auto tallies = files.loadRescue())
    {
        records.rescueTallies = *tallies;
    }
    else
    {
        records.rescueTallies = game::rebuildRescueTallies (records);
        // A rebuilt tally is marked dirty only when some first-lap stage has a star, so a game
        // with no stars writes nothing.
        records.rescueTalliesDirty = std::any_of (records.stageStars.begin(), records.stageStars.begin() + lapLength,
                                                  [] (std::int8_t s) { return s > 0; });
    }
    // Progress must be restored before saveStars, which reads the stars back from
    // rules.progress().
    rules.controls().progress.restoreProgress (records);
    if (starsToRewrite)
        saveStars();

    loadVolumes();
}

bool BimsyGame::loadStarsInto (game::ProgressRecords& records) const
{
    const auto first = files.loadStars (1);
    LapStars lap = first.stars;
    const int kingTip = story.findSceneStage ("tip_king");
    // The King tip stage comes from the scenes, with 9 used when findSceneStage gives 0 or less.
    // raised tells whether any first-lap star was changed.
    const bool raised = game::raiseStarsBeforeKingTip (lap, kingTip > 0 ? kingTip : 9);
    std::copy (lap.begin(), lap.end(), records.stageStars.begin());

    const auto second = files.loadStars (2);
    // The second lap is copied unchanged into the second half.
    std::copy (second.stars.begin(), second.stars.end(), records.stageStars.begin() + lapLength);

    // A file in the old scale is rewritten at once in the new one; a file that is neither
    // (cut short, edited by hand) keeps what it holds until a star is earned.
    return first.form == StarsForm::legacy || (raised && first.form == StarsForm::current);
}

void BimsyGame::loadVolumes()
{
    const auto levels = files.loadVolume();
    sound.setLevels (levels.music, levels.effects);
}

void BimsyGame::saveVolumes()
{
    // The file takes off-flags, so each on-state is inverted.
    files.saveVolume (sound.getMusicLevel(), ! sound.isMusicOn(), sound.getEffectsLevel(), ! sound.areEffectsOn());
}

void BimsyGame::saveStars()
{
    LapStars lap {};
    std::copy_n (rules.progress().stageStars.begin(), lapLength, lap.begin());
    files.saveStars (1, lap);
}

void BimsyGame::saveStars2()
{
    LapStars lap {};
    // Writes the second lap from the slice starting at lapLength.
    std::copy_n (rules.progress().stageStars.begin() + lapLength, lapLength, lap.begin());
    files.saveStars (2, lap);
}

void BimsyGame::saveBestTimes()
{
    files.saveBestTimes (rules.progress().bestTimes);
}

bool BimsyGame::saveRescueTallies()
{
    return files.saveRescue (rules.progress().rescueTallies);
}

void BimsyGame::saveRankFile()
{
    const auto& p = rules.progress();
    // The rank file bundles the name, best time, opened flag and world boards.
    files.saveRank ({ p.ownName, p.bestTimeAttack, p.rankingOpened, p.worldBoards });
}

void BimsyGame::saveHiScore (bool submitToWorldBoard)
{
    files.saveHiScore (rules.progress().hiScore);
    // Submits to board 0 only when asked, when the game is not suspended, a submit hook is set,
    // the player has a name and the ranking is connected.
    if (submitToWorldBoard && mayTalkToWorld() && onWorldSubmit != nullptr && ! rules.progress().ownName.empty()
        && worldRanking.getState() == game::WorldRanking::connected)
        onWorldSubmit (0, rules.progress().hiScore, (juce::int64) packRankName());
}

void BimsyGame::saveStoryProgress()
{
    files.saveStoryProgress ({ story.getSeenScenes(), story.getUnlockedStages(), story.getLastPooledScene(),
                               rules.progress().resumeStage });
}

bool BimsyGame::isEndingReached() const
{
    return story.hasSeen ("ending") || rules.progress().stageStars[256] > 0;
}

bool BimsyGame::isStageOpen (int index, int lap) const
{
    return game::isStageOpen (rules.progress(), index, lap, isEndingReached(), story.getUnlockedStages());
}

bool BimsyGame::hasClearedTenStages() const
{
    const auto& stars = rules.progress().stageStars;
    // Ten stages count as cleared when "story10" is seen or each of the first ten stars is above
    // 0.
    return story.hasSeen ("story10") || std::all_of (stars.begin(), stars.begin() + 10, [] (std::int8_t s) { return s > 0; });
}

//==============================================================================
// The world ranking: hooks a host may set; none of this plug-in's hosts does.

bool BimsyGame::mayTalkToWorld() const
{
    return ! suspended;
}

juce::uint64 BimsyGame::packRankName() const
{
    return game::packRankName (rules.progress().ownName, getTopCastKind());
}

int BimsyGame::getTopCastKind() const
{
    return game::getTopCastKind (rules.progress().rescueTallies);
}

bool BimsyGame::isWorldBoardReady (int board) const
{
    // The board index is clamped to 0..1 before indexing worldBoards.
    return onWorldConnect != nullptr && onWorldFetch != nullptr && ! suspended
        && rules.progress().worldBoards[(size_t) juce::jlimit (0, 1, board)].live;
}

bool BimsyGame::isRankingBusy() const
{
    const auto& boards = rules.progress().worldBoards;
    // Busy while connecting or while either board awaits a reply.
    return worldRanking.getState() == game::WorldRanking::connecting || boards[0].pending || boards[1].pending;
}

std::vector<game::RankingRow> BimsyGame::buildRankingList (int board, juce::int64 value, int& selfIndex) const
{
    return game::buildRankingList (rules.progress(), board, value, isWorldBoardReady (board), selfIndex);
}

int BimsyGame::getWorldRank (int board, juce::int64 value, bool& live) const
{
    // live reports whether the board is ready, and the same flag is passed to getRankOf.
    live = isWorldBoardReady (board);
    return game::getRankOf (rules.progress(), board, value, live);
}

void BimsyGame::syncWorldRanking()
{
    // Needs both hooks and no suspension. When connected it submits and fetches. While connecting
    // it waits. Otherwise it starts connecting and does both once the answer connects.
    if (onWorldFetch == nullptr || onWorldConnect == nullptr || ! mayTalkToWorld())
        return;
    if (worldRanking.getState() == game::WorldRanking::connected)
    {
        submitWorldScores();
        requestWorldBoards();
        return;
    }
    if (worldRanking.getState() == game::WorldRanking::connecting)
        return;

    worldRanking.beginConnecting();
    // Each callback returns without acting when self compares equal to nullptr.
    const Alive self { this };
    onWorldConnect (1, [self] (int status)
    {
        if (self == nullptr)
            return;
        // The repaint happens whether or not connectAnswered reports a connection.
        if (self->worldRanking.connectAnswered (status))
        {
            self->submitWorldScores();
            self->requestWorldBoards();
        }
        self->repaint();
    });
}

void BimsyGame::submitWorldScores()
{
    const auto& p = rules.progress();
    if (worldRanking.getState() != game::WorldRanking::connected || onWorldSubmit == nullptr || p.ownName.empty()
        || ! mayTalkToWorld())
        return;
    const auto packed = (juce::int64) packRankName();
    // The score is sent only when positive and the time only when at least 1, both tagged with the
    // packed name.
    if (p.hiScore > 0)
        onWorldSubmit (0, p.hiScore, packed);
    if (p.bestTimeAttack >= 1)
        onWorldSubmit (1, p.bestTimeAttack, packed);
}

void BimsyGame::requestWorldBoards()
{
    if (onWorldFetch == nullptr || onWorldConnect == nullptr || ! mayTalkToWorld()
        || worldRanking.getState() != game::WorldRanking::connected)
        return;
    // One serial tags both fetches. takeWorldReply drops any reply whose serial is no longer
    // current, so answers to an older request are ignored.
    const int serial = worldRanking.nextRequest();
    const Alive self { this };
    for (int board = 0; board < 2; ++board)
    {
        // The pending flag is set before each fetch, and only a current reply clears it.
        rules.controls().progress.setWorldBoardPending (board, true);
        onWorldFetch (board, 50, [self, board, serial] (const WrBoard& reply)
        {
            if (self != nullptr)
                self->takeWorldReply (board, serial, reply);
        });
    }
}

void BimsyGame::takeWorldReply (int board, int serial, const WrBoard& reply)
{
    if (! worldRanking.isCurrent (serial))
        return;
    // Pending is cleared even for a failed reply. Data is taken and files written only when the
    // reply is ok. A taken board that returns true saves the best score without submitting it
    // again.
    rules.controls().progress.setWorldBoardPending (board, false);
    if (reply.ok)
    {
        if (rules.controls().progress.takeWorldBoard (board, reply))
            saveHiScore (false);
        saveRankFile();
    }
    repaint();
}

} // namespace morva
