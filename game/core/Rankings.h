#pragma once

#include "PlayState.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

/*  The rankings' rules: the built-in rivals, the three-letter names and their packed form, the
    player's top cast kind, the list a board shows and what a world board's reply does to its
    cache. Plain functions over the records, so the rules, the save files, the painters and
    the tests share one answer. */

namespace morva::game
{

/** A world board as a host's fetch replies it. */
struct WrBoard
{
    struct Entry
    {
        int rank = 0;
        std::int64_t value = 0;
        std::uint64_t packedName = 0;
    };

    bool ok = false;
    int totalPlayers = 0;
    std::vector<Entry> entries;
    bool hasSelf = false;
    int selfRank = 0;
    std::int64_t selfValue = 0;
    std::uint64_t selfPackedName = 0;
};

/** One row of a shown ranking list. */
struct RankingRow
{
    std::int64_t value = 0;
    std::uint64_t packedName = 0; ///< 0 for rivals
    bool isSelf = false;
    int rank = 0;                 ///< 0: no rank shown
    int rivalIndex = -1;          ///< 0..7, -1 for world and own rows
};

/** A built-in rival: three letters, a cast kind, a best score and a best time attack. */
struct RivalEntry
{
    const char* name;
    int castKind;
    std::int64_t score;
    std::int64_t time; ///< hundredths of a second
};

inline constexpr int rivalCount = 8;
inline constexpr int scoreBoard = 0, timeBoard = 1;

/** Rival row i, clamped to 0..7. */
const RivalEntry& getRivalEntry (int i) noexcept;

/** Upper case, letters A..Z only, at most three. */
std::string sanitizeRankName (const std::string& text);

/** Letters in bits 0..14 (1..26 each, 0 none), the top cast kind + 1 in bits 15..18, bit 56
    set as the mark of a valid name. */
std::uint64_t packRankName (const std::string& name, int topCastKind) noexcept;
/** A packed name's letters ("???" without the mark or without a letter) and cast kind
    (-1 none). */
void unpackRankName (std::uint64_t packed, std::string& name, int& castKind);

/** The kind with the most friends saved; ties keep the lower kind, no friend at all gives 7. */
int getTopCastKind (const std::array<std::int64_t, ProgressRecords::castKinds>& tallies) noexcept;

/** The list a board shows for a value of the player's: the world board's cached rows when
    worldReady, else the eight rivals; the player's row among them, ranked (board 0 higher is
    better, board 1 lower). A value of 0 or less puts an unranked row of the player's last.
    selfIndex: the player's row. */
std::vector<RankingRow> buildRankingList (const ProgressRecords& records, int board, std::int64_t value,
                                          bool worldReady, int& selfIndex);

/** The rank the player's value takes on a board's list, 0 when none. */
int getRankOf (const ProgressRecords& records, int board, std::int64_t value, bool worldReady);

/** A board's reply laid into its cache: the player's own row left out, at most 50 entries,
    the totals, and the board live. */
void takeWorldBoardReply (WorldBoardCache& cache, const WrBoard& reply);

} // namespace morva::game
