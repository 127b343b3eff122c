// The rankings' rules: names packed and unpacked, the list a board shows with the rivals or a
// world board, and a world reply laid into its cache.

#include "core/Rankings.h"

#include <gtest/gtest.h>

using namespace morva::game;

TEST (Rankings, NamesPackAndUnpack)
{
    struct Case { const char* what; std::string name; int kind; std::uint64_t packed; std::string back; int backKind; };
    const Case cases[] {
        { "AB with kelp", "AB", 7, 1 | 2 << 5 | std::uint64_t (8) << 15 | std::uint64_t (1) << 56, "AB", 7 },
        { "three letters, no kind", "ZZA", -1, 26 | 26 << 5 | 1 << 10 | std::uint64_t (1) << 56, "ZZA", -1 },
        { "no name", "", 0, std::uint64_t (1) << 15 | std::uint64_t (1) << 56, "???", 0 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (packRankName (c.name, c.kind), c.packed) << c.what;
        std::string name;
        // kind starts at 99, so every row shows that unpackRankName writes it.
        int kind = 99;
        unpackRankName (c.packed, name, kind);
        EXPECT_EQ (name, c.back) << c.what;
        EXPECT_EQ (kind, c.backKind) << c.what;
    }

    std::string name;
    int kind = 0;
    unpackRankName (1 | 2 << 5, name, kind);
    EXPECT_EQ (name, "???") << "without the mark";
    EXPECT_EQ (kind, -1);

    // Names are uppercased, everything that is not a letter is dropped (multi-byte sequences and
    // digits included), and only the first three letters are kept.
    EXPECT_EQ (sanitizeRankName ("a-b"), "AB");
    EXPECT_EQ (sanitizeRankName ("abcd"), "ABC");
    EXPECT_EQ (sanitizeRankName ("\xe3\x83\xab" "1x"), "X");
}

TEST (Rankings, TheTopKindHasTheMostFriendsSaved)
{
    EXPECT_EQ (getTopCastKind ({}), 7) << "nobody saved yet";
    // An empty tally gives kind 7. Kinds 1 and 2 both have 9 saved, and the lower index wins.
    EXPECT_EQ (getTopCastKind ({ 5, 9, 9, 0, 0, 0, 0, 0 }), 1) << "a tie keeps the lower kind";
    EXPECT_EQ (getTopCastKind ({ 5, 0, 0, 0, 0, 0, 0, 0 }), 0);
}

TEST (Rankings, AgainstTheRivals)
{
    ProgressRecords records;
    struct Case { const char* what; int board; std::int64_t value; int rank, selfIndex, rows; };
    // Each list has nine rows, the eight rivals and the player, and a ranked player stands at
    // index rank - 1. A tie puts the player after the rival (rank 4 at index 3). A time of 0
    // stands last at index 8 with rank 0.
    const Case cases[] {
        { "75.00 s among the rivals' times", timeBoard, 7500, 3, 2, 9 },
        { "a tie with PID's 150000 ranks after PID", scoreBoard, 150000, 4, 3, 9 },
        { "the best score of all", scoreBoard, 999999, 1, 0, 9 },
        { "a tie with the slowest rival's time", timeBoard, 14000, 9, 8, 9 },
        { "no time yet: last, without a rank", timeBoard, 0, 0, 8, 9 },
    };
    for (const auto& c : cases)
    {
        int self = -1;
        const auto rows = buildRankingList (records, c.board, c.value, false, self);
        ASSERT_EQ ((int) rows.size(), c.rows) << c.what;
        EXPECT_EQ (self, c.selfIndex) << c.what;
        EXPECT_EQ (rows[(size_t) self].rank, c.rank) << c.what;
        // getRankOf gives the same rank that the list shows.
        EXPECT_EQ (getRankOf (records, c.board, c.value, false), c.rank) << c.what;
    }

    int self = -1;
    const auto times = buildRankingList (records, timeBoard, 0, false, self);
    // With the player unranked, the eight rivals keep ranks 1 to 8, and the fastest is named VEY.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (times[(size_t) i].rank, i + 1) << "the rivals keep their ranks";
    EXPECT_EQ (std::string (getRivalEntry (times[0].rivalIndex).name), "VEY");
}

TEST (Rankings, AWorldBoardAndItsReply)
{
    ProgressRecords records;
    WrBoard reply;
    reply.ok = true;
    reply.totalPlayers = 1000;
    reply.hasSelf = true;
    reply.selfRank = 3;
    reply.selfValue = 500;
    for (int i = 1; i <= 60; ++i)
        reply.entries.push_back ({ i, 1000 - 10 * i, packRankName ("ZZZ", 1) });
    reply.entries[2].value = 500; // the player's own row, left out of the cache

    auto& cache = records.worldBoards[scoreBoard];
    takeWorldBoardReply (cache, reply);
    EXPECT_TRUE (cache.live);
    // Fifty of the rows are kept. With rank 3 dropped as the player's, entries[2] is the rank 4
    // row.
    EXPECT_EQ (cache.entries.size(), 50u);
    EXPECT_EQ (cache.entries[2].rank, 4) << "rank 3 was the player's";
    EXPECT_EQ (cache.entriesReceived, 51);
    EXPECT_EQ (cache.totalPlayers, 1000);

    // Below every received row of a bigger board the player's place is the one the service
    // told for the same value, else none is shown.
    reply.hasSelf = false;
    takeWorldBoardReply (cache, reply);
    ASSERT_EQ (cache.entriesReceived, 50);
    int self = -1;
    // Value 1 lies below every received row. Without a self row its rank is 0; once the cache's
    // own value is 1, it shows the 777 the service told.
    auto rows = buildRankingList (records, scoreBoard, 1, true, self);
    EXPECT_EQ (rows[(size_t) self].rank, 0);
    cache.hasSelf = true;
    cache.selfValue = 1;
    cache.selfRank = 777;
    rows = buildRankingList (records, scoreBoard, 1, true, self);
    EXPECT_EQ (rows[(size_t) self].rank, 777);
    // 995 beats the top row's 990, so it ranks 1.
    rows = buildRankingList (records, scoreBoard, 995, true, self);
    EXPECT_EQ (rows[(size_t) self].rank, 1) << "within the received rows, its place in the list";
}
