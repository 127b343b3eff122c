/*
 * The ranking rules: a fixed table of eight rivals, three-letter names and their 64-bit packed
 * form, the top cast kind from the rescue tallies, and the ranked rows a board shows.
 * buildRankingList takes either the world cache that takeWorldBoardReply fills or the rivals, adds
 * the player's row packed from the own name and top cast kind, sorts keeping equal values in
 * order, then numbers the ranks; getRankOf reads the player's rank back out of that same list.
 */
#include "Rankings.h"

#include "ListOrderings.h"

#include <algorithm>
#include <span>

namespace morva::game
{
namespace
{
// Each row: three letters, a cast kind, the value shown on the score board and the time shown on
// the time board.
constexpr std::array<RivalEntry, rivalCount> rivals { {
    { "KEL", 7, 300000, 14000 },
    { "ZAR", 6, 200000, 12500 },
    { "PID", 1, 150000, 11000 },
    { "TES", 3, 100000, 10000 },
    { "MOS", 2, 70000, 8000 },
    { "RUM", 0, 50000, 9000 },
    { "QUI", 5, 30000, 7000 },
    { "VEY", 4, 10000, 6000 },
} };

// unpackRankName tests packed >> 56 == 1, so any set bit above 56 also fails the mark.
constexpr std::uint64_t validNameMark = std::uint64_t (1) << 56;
} // namespace

const RivalEntry& getRivalEntry (int i) noexcept
{
    return rivals[(size_t) std::clamp (i, 0, rivalCount - 1)];
}

std::string sanitizeRankName (const std::string& text)
{
    std::string name;
    for (const char c : text)
    {
        // Lower case is lifted and every other character is dropped by the next test; the size
        // check runs after each character, so "a1b cd" gives "ABC".
        const char upper = (c >= 'a' && c <= 'z') ? (char) (c - 'a' + 'A') : c;
        if (upper >= 'A' && upper <= 'Z')
            name += upper;
        if (name.size() == 3)
            break;
    }
    return name;
}

std::uint64_t packRankName (const std::string& name, int topCastKind) noexcept
{
    std::uint64_t letters = 0;
    for (size_t i = 0; i < 3 && i < name.size(); ++i)
        if (name[i] >= 'A' && name[i] <= 'Z')
            letters |= (std::uint64_t) (name[i] - 64) << (5 * i);
    // The kind is clamped to -1..7 and stored plus one, so field 0 means no kind and 1..8 mean
    // kinds 0..7.
    const int kind = std::clamp (topCastKind, -1, 7);
    return letters | ((std::uint64_t) (kind + 1) << 15) | validNameMark;
}

void unpackRankName (std::uint64_t packed, std::string& name, int& castKind)
{
    name.clear();
    castKind = -1;
    if ((packed >> 56) != 1)
    {
        name = "???";
        return;
    }
    for (int i = 0; i < 3; ++i)
        if (const auto field = (int) ((packed >> (5 * i)) & 31); field >= 1 && field <= 26)
            name += (char) ('A' + field - 1);
    if (name.empty())
        name = "???";
    // A field of 0 or 9..15 leaves castKind at -1.
    if (const auto f = (int) ((packed >> 15) & 15); f >= 1 && f <= 8)
        castKind = f - 1;
}

int getTopCastKind (const std::array<std::int64_t, ProgressRecords::castKinds>& tallies) noexcept
{
    std::int64_t best = 0;
    // Starts at kind 7 with best 0; kind 0 is taken only when positive, and later kinds need
    // strictly more, so ties keep the lower kind and all zeros give 7.
    int kind = 7;
    if (tallies[0] > 0)
    {
        best = tallies[0];
        kind = 0;
    }
    for (int k = 1; k < ProgressRecords::castKinds; ++k)
        if (tallies[(size_t) k] > best)
        {
            best = tallies[(size_t) k];
            kind = k;
        }
    return kind;
}

std::vector<RankingRow> buildRankingList (const ProgressRecords& records, int board, std::int64_t value,
                                          bool worldReady, int& selfIndex)
{
    board = std::clamp (board, 0, 1);
    selfIndex = -1;
    std::vector<RankingRow> rows;
    const auto& cache = records.worldBoards[(size_t) board];

    if (worldReady)
    {
        for (const auto& e : cache.entries)
            rows.push_back ({ e.value, e.packedName, false, 0, -1 });
    }
    else
    {
        for (int i = 0; i < rivalCount; ++i)
            rows.push_back ({ board == scoreBoard ? rivals[(size_t) i].score : rivals[(size_t) i].time, 0, false, 0, i });
    }

    // Only a positive value joins the sort; the row is packed from the own name as it stands,
    // possibly empty.
    if (value > 0)
        rows.push_back ({ value, packRankName (records.ownName, getTopCastKind (records.rescueTallies)), true, 0, -1 });

    // Both forms keep rows of equal value in order, so the player's row, appended last, ranks
    // below every row it ties with.
    if (rows.size() <= 32)
        insertionSortRanking (std::span<RankingRow> (rows), board);
    else
        stableSortRanking (std::span<RankingRow> (rows), board);

    for (size_t i = 0; i < rows.size(); ++i)
    {
        auto& row = rows[i];
        // Ranks follow position, so tied values still get distinct ranks in their stable order.
        row.rank = (int) i + 1;
        if (! row.isSelf)
            continue;
        // With 50 rows received of 1000 players and the player's row at index 50, its rank becomes
        // selfRank when the cached self value equals value, else 0.
        selfIndex = (int) i;
        // Below the received part of a bigger board the player's true place is unknown unless
        // the service told it.
        if (worldReady && (int) i >= cache.entriesReceived && cache.entriesReceived < cache.totalPlayers)
            row.rank = cache.hasSelf && cache.selfValue == value ? cache.selfRank : 0;
    }

    if (value <= 0)
    {
        // A value of 0 or less was kept out of the sort, so this row lands after it with rank 0,
        // last and unranked.
        selfIndex = (int) rows.size();
        rows.push_back ({ 0, packRankName (records.ownName, getTopCastKind (records.rescueTallies)), true, 0, -1 });
    }
    return rows;
}

int getRankOf (const ProgressRecords& records, int board, std::int64_t value, bool worldReady)
{
    int selfIndex = -1;
    const auto rows = buildRankingList (records, board, value, worldReady, selfIndex);
    // 0 when selfIndex is out of range; an unranked own row also yields 0 through its rank.
    return selfIndex >= 0 && selfIndex < (int) rows.size() ? rows[(size_t) selfIndex].rank : 0;
}

void takeWorldBoardReply (WorldBoardCache& cache, const WrBoard& reply)
{
    // Without a self row all four self fields are zeroed, not left from an earlier reply.
    cache.hasSelf = reply.hasSelf;
    cache.selfRank = reply.hasSelf ? reply.selfRank : 0;
    cache.selfValue = reply.hasSelf ? reply.selfValue : 0;
    cache.selfPackedName = reply.hasSelf ? reply.selfPackedName : 0;

    cache.entries.clear();
    for (const auto& e : reply.entries)
    {
        if ((int) cache.entries.size() >= WorldBoardCache::maxEntries)
            break;
        // An entry with the self row's rank and value is skipped, so the player appears once,
        // through the row buildRankingList adds.
        if (reply.hasSelf && e.rank == reply.selfRank && e.value == reply.selfValue)
            continue;
        cache.entries.push_back ({ e.rank, e.value, e.packedName });
    }

    const int most = WorldBoardCache::maxEntries + (reply.hasSelf ? 1 : 0);
    // The received count includes the skipped self entry, so with a self row it may reach
    // maxEntries + 1 while the cache holds at most maxEntries.
    cache.entriesReceived = (int) std::min<size_t> (reply.entries.size(), (size_t) most);
    // totalPlayers never falls below entriesReceived, even when the reply's total is smaller or 0.
    cache.totalPlayers = std::max (cache.entriesReceived, reply.totalPlayers);
    cache.live = true;
}

} // namespace morva::game
