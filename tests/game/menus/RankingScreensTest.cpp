// The ranking table and the name entry as the player sees them: rows growing in, the player
// below the first eight, "--" and "YOU", the END key's colour. (The pictures of both screens
// for review come from a game, in MenusAndModesTest.)

#include "game/ScreenFixture.h"

#include "game/menus/RankingPainter.h"
#include "game/menus/MenuPainters.h"
#include "game/paint/PixelFonts.h"
#include "game/paint/ScoreFooter.h"

#include "support/Artefacts.h"

#include <gtest/gtest.h>

namespace morva::game::testing
{
namespace
{
using morva::test::countColour;

// Colours compared by exact ARGB value: ink is the dark text and the dark row band, light the text
// drawn on the player's dark row.
constexpr juce::uint32 ink = 0xff111111, light = 0xfff7f7f7;

RankingLook lookOf (const RankingViewState& view)
{
    // Gives the view followed by fixed values for every other field of RankingLook; each test then
    // sets only the rows, selfIndex or ownName it checks.
    return { view, {}, -1, {}, 2, false, false, false, 0.0f, 0.0f, false, 0.0f, 0.0f, 1 };
}

juce::Image paint (const RankingLook& look, bool nameEntry)
{
    // Static, so the glyphs are built once and shared by every paint in the file.
    static GlyphFont glyphs;
    juce::Image frame (juce::Image::ARGB, 320, 480, true, juce::SoftwareImageType());
    juce::Graphics g (frame);
    // The white fill means any ink or light pixel counted afterwards came from the painter.
    g.fillAll (juce::Colours::white);
    nameEntry ? drawNameEntry (g, morva::test::storedSprites(), glyphs, look)
              : drawRankingTable (g, morva::test::storedSprites(), glyphs, look);
    return frame;
}

/** The ink of a 5 x 7 text alone on white at the same place. */
int inkOfText (const juce::String& text, int x, int y, int align, juce::Rectangle<int> area, int scale = 2)
{
    juce::Image frame (juce::Image::ARGB, 320, 480, true, juce::SoftwareImageType());
    juce::Graphics g (frame);
    g.fillAll (juce::Colours::white);
    drawSmallText (g, text, x, y, scale, ink, align, 0);
    // Counting over the same rectangle as the check on the painted screen lets the two counts be
    // compared for equality: equal counts mean that text, and nothing else, stands there.
    return countColour (frame, area, ink);
}

/** Ten world rows ranked 1..10, the player's the last. */
std::vector<RankingRow> tenRows (int selfValue)
{
    std::vector<RankingRow> rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back ({ 900000 - 1000 * i, 0, i == 9, i + 1, i < 8 ? i : -1 });
    // Only the player's value changes, so the row's rank stays 10 whatever value is given.
    rows.back().value = selfValue;
    return rows;
}
} // namespace

TEST (RankingScreens, RowsGrowInAndThePlayerBelowEightTakesTheLastRow)
{
    struct Reveal { float clock; int rows; };
    // Cases from the shown numbers: nothing before 0.1 s, the first row at 0.1 s, three rows at
    // 0.22 s and eight rows at 0.52 s.
    for (const auto& r : { Reveal { 0.0f, 0 }, Reveal { 0.099f, 0 }, Reveal { 0.1f, 1 }, Reveal { 0.22f, 3 }, Reveal { 0.52f, 8 } })
        EXPECT_EQ (RankingView::rowsRevealed (r.clock), r.rows) << r.clock;

    // The player's entry 9 lies past the first eight, so row 7 shows it. With the player at 3, or
    // for row 6, a row shows its own entry. Row 5 of five entries with no player gives -1.
    EXPECT_EQ (getShownRankingEntry (7, 9, 10), 9);
    EXPECT_EQ (getShownRankingEntry (7, 3, 10), 7);
    EXPECT_EQ (getShownRankingEntry (6, 9, 10), 6);
    EXPECT_EQ (getShownRankingEntry (5, -1, 5), -1);

    RankingViewState view;
    view.open = true;
    auto look = lookOf (view);
    look.rows = tenRows (1234);
    look.selfIndex = 9;
    // 0.05 s reveals no row, 0.22 s reveals three, and 9.0 s reveals all of them, capped at the
    // eight shown.
    for (const float clock : { 0.05f, 0.22f, 9.0f })
    {
        view.clock = clock;
        const auto frame = paint (look, false);
        const int rows = std::min (8, RankingView::rowsRevealed (clock));
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ (countColour (frame, { 108, 36 * i + 84, 60, 14 }, ink) + countColour (frame, { 108, 36 * i + 84, 60, 14 }, light) > 0,
                       i < rows)
                << "row " << i << " at " << clock;
    }
    const auto frame = paint (look, false);
    // The band from y 326 is the eighth row. More than 4000 ink pixels there mark the player's
    // dark row.
    EXPECT_GT (countColour (frame, { 8, 36 * 7 + 74, 304, 36 }, ink), 4000) << "the player's dark row is the eighth";
    // The rank drawn is "10", right-aligned at x 60, and not the 8 of the row it sits in.
    EXPECT_EQ (countColour (frame, { 36, 36 * 7 + 84, 26, 14 }, light), inkOfText ("10", 60, 36 * 7 + 84, alignRight, { 36, 36 * 7 + 84, 26, 14 }))
        << "with the true rank";
}

TEST (RankingScreens, DashesForNoRankOrValueAndYouForNoName)
{
    RankingViewState view;
    view.open = true;
    view.clock = 5.0f;
    auto look = lookOf (view);
    look.rows = { { 500, 0, false, 0, 0 }, { 0, 0, true, 2, -1 } }; // a rival without a rank; the player without a value
    look.selfIndex = 1;
    const auto frame = paint (look, false);

    // Row 0's rank area. The rival here has rank 0, which is drawn as "--".
    const juce::Rectangle<int> rank0 { 30, 84, 32, 14 };
    EXPECT_EQ (countColour (frame, rank0, ink), inkOfText ("--", 60, 84, alignRight, rank0)) << "no rank";
    const juce::Rectangle<int> value1 { 200, 36 + 84, 108, 14 };
    // Row 1 is the player's, so its "--" is compared in light.
    EXPECT_EQ (countColour (frame, value1, light), inkOfText ("--", 306, 36 + 84, alignRight, value1)) << "no value";
    const juce::Rectangle<int> name1 { 106, 36 + 84, 60, 14 };
    EXPECT_EQ (countColour (frame, name1, light), inkOfText ("YOU", 108, 36 + 84, alignLeft, name1));

    // Once a name is set it replaces "YOU" in the same place.
    look.ownName = "ABC";
    const auto named = paint (look, false);
    EXPECT_EQ (countColour (named, name1, light), inkOfText ("ABC", 108, 36 + 84, alignLeft, name1));
}

TEST (RankingScreens, RankNameAndValueKeepToTheirColumnsForEveryValue)
{
    // A world entry's row: its rank, its cast (68..100), its three letters and its value, each
    // in its own columns with nothing drawn between them or past the row's ends.
    const juce::Range<int> rankColumn { 10, 61 }, nameColumn { 108, 143 }, valueColumn { 150, 307 };
    // board becomes the view's page. The value and rank run out to the int64 and int32 limits to
    // push the text width to its widest.
    struct Case { int board; std::int64_t value; int rank; const char* name; };
    const Case cases[] {
        { 0, 1, 1, "WWW" },
        { 0, 999999, 9999, "MMM" },
        { 0, 1000000000000, 10000, "WWW" },
        { 0, 9999999999999, 99999999, "MMM" },
        { 0, 10000000000000, 100000000, "WWW" },
        { 0, INT64_MAX, INT32_MAX, "WWW" },
        { 0, INT64_MIN, 1, "MMM" },
        { 1, 1, 2, "WWW" },
        { 1, 99999, 3, "MMM" },
        { 1, INT64_MAX, INT32_MAX, "WWW" },
    };
    for (const auto& c : cases)
    {
        RankingViewState view;
        view.open = true;
        view.clock = 5.0f;
        view.page = c.board;
        auto look = lookOf (view);
        look.rows = { { c.value, packRankName (c.name, 3), false, c.rank, -1 } };
        const auto frame = paint (look, false);
        const auto what = juce::String (c.board) + " " + juce::String (c.value) + " rank " + juce::String (c.rank);

        // Scans row 0's band pixel by pixel; any ink outside the three columns means one field
        // overran into another or past the row.
        for (int y = 76; y < 110; ++y)
            for (int x = 0; x < 320; ++x)
            {
                if (x >= 68 && x < 100)
                    continue; // the cast
                if (frame.getPixelAt (x, y).getARGB() != ink)
                    continue;
                EXPECT_TRUE (rankColumn.contains (x) || nameColumn.contains (x) || valueColumn.contains (x))
                    << what << ": ink at " << x << ", " << y;
            }

        EXPECT_EQ (countColour (frame, { 108, 84, 35, 14 }, ink), inkOfText (c.name, 108, 84, alignLeft, { 108, 84, 35, 14 }))
            << what << ": the name stands whole and alone";

        // The value is there whole, at scale 2 or (too long for its column) at scale 1.
        const auto value = c.board == 1 ? formatRecordTime (c.value) : formatScoreDigits ((double) c.value);
        const juce::Rectangle<int> valueArea { 150, 80, 157, 22 };
        const int drawn = countColour (frame, valueArea, ink);
        // Either scale passes, but the whole value must be drawn at one of them: a cut or mixed
        // value matches neither count.
        EXPECT_TRUE (drawn == inkOfText (value, 306, 84, alignRight, valueArea, 2) || drawn == inkOfText (value, 306, 88, alignRight, valueArea, 1))
            << what << ": " << value;
        EXPECT_GT (drawn, 0) << what;
        EXPECT_GT (countColour (frame, { 10, 80, 51, 22 }, ink), 0) << what << ": a rank";
    }
}

TEST (RankingScreens, TheEndKeyTurnsRedWithTheFirstLetter)
{
    RankingViewState view;
    view.open = true;
    view.nameEntryOpen = true;
    const juce::Rectangle<int> endKey { 260, 344, 40, 40 };
    // An empty name leaves the key pale. One letter, or three, turn it red with no pale left.
    for (const auto& [name, pale, red] : { std::tuple { "", 20, 0 }, std::tuple { "Q", 0, 20 }, std::tuple { "QRS", 0, 20 } })
    {
        view.nameEditText = name;
        const auto frame = paint (lookOf (view), true);
        EXPECT_EQ (countColour (frame, endKey, 0xffcccccc) > 0, pale > 0) << "'" << name << "'";
        EXPECT_EQ (countColour (frame, endKey, 0xffdd2222) > 0, red > 0) << "'" << name << "'";
    }
}

} // namespace morva::game::testing
