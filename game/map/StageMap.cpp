/*
 * Derives the map's view of the player's progress and turns touches on the map into MapTap
 * requests. MapProgress reads stars and roulette-opened stages, and the free functions build the
 * next stage, playability and arrow markers from it. StageMap keeps the cursor, popup, page and
 * slide state. tap tries the open popup, the bottom buttons, the slide, the page arrows and then
 * the stage cells, and the first that answers wins. Stage indexes count from 0 within a page,
 * while unlockedStages holds stage numbers, hence the ±1 conversions.
 */
#include "StageMap.h"

#include "core/ProgressRules.h"
#include "paint/PixelDrawing.h"
#include "screen/ScreenPoint.h"

#include <algorithm>
#include <utility>

namespace morva::game
{
namespace
{
constexpr int lapLength = ProgressRecords::stagesPerLap;

bool inside (int x, int y, int left, int top, int right, int bottom) noexcept
{
    return x >= left && x <= right && y >= top && y <= bottom;
}
} // namespace

//==============================================================================
int MapProgress::stars (int index, int lap) const noexcept
{
    if (index < 0 || index >= lapLength)
        return 0;
    // Both laps share stageStars: lap 2 is offset by lapLength, and any other lap reads the first
    // lap's slots.
    return records.stageStars[(size_t) ((lap == 2 ? lapLength : 0) + index)];
}

bool MapProgress::isUnlocked (int stage) const noexcept
{
    return std::find (unlockedStages.begin(), unlockedStages.end(), stage) != unlockedStages.end();
}

bool MapProgress::isOpen (int index, int lap) const
{
    return isStageOpen (records, index, lap, endingReached, unlockedStages);
}

int MapProgress::firstUncleared (int lap) const noexcept
{
    // Stops before the last index, so lapLength - 1 comes back both when only the last stage lacks
    // a star and when every stage has one.
    for (int i = 0; i < lapLength - 1; ++i)
        if (stars (i, lap) <= 0)
            return i;
    return lapLength - 1;
}

bool isRouletteStageAhead (const MapProgress& progress, int stage)
{
    // stage is a number from 2 to lapLength, and its index must lie past the first uncleared
    // first-lap index. With index 10 uncleared, unlocked stage 50 (index 49) counts.
    return stage >= 2 && stage <= lapLength && progress.isUnlocked (stage) && stage - 1 > progress.firstUncleared (1);
}

bool isStagePlayable (const MapProgress& progress, int index, int page)
{
    const int lap = page == 1 ? 2 : 1;
    if (index < 0 || index >= lapLength || (lap == 2 && ! progress.endingReached))
        return false;
    // A stage beyond the first one without a star opens only when the roulette opened it.
    if (index > 0 && progress.stars (index, lap) <= 0 && index > progress.firstUncleared (lap))
        return lap == 1 && progress.isUnlocked (index + 1);
    return true;
}

int getNextStageOnMapPage (const MapProgress& progress, int page)
{
    if (progress.endingSeen[(size_t) std::clamp (page, 0, 1)] || (page == 1 && ! progress.endingReached))
        return -1;
    const int lap = page == 1 ? 2 : 1;
    // Index 0 qualifies whenever it has no star; stars 3, 1, 0, 0 give index 2.
    for (int i = 0; i < lapLength; ++i)
        if (progress.stars (i, lap) == 0 && (i == 0 || progress.stars (i - 1, lap) > 0))
            return i;
    return -1;
}

std::vector<int> getArrowStages (const MapProgress& progress, const MapGeometry& map, int page)
{
    std::vector<int> arrows;
    const int next = getNextStageOnMapPage (progress, page);
    if (map.isStage (next))
        arrows.push_back (next);
    // Roulette-opened stages get arrows only on page 0, and only before its ending has been seen.
    if (page != 0 || progress.endingSeen[0])
        return arrows;
    // Converts each number to an index, skips the next stage already added, and keeps only
    // first-lap stages without a star.
    for (int stage : progress.unlockedStages)
        if (const int index = stage - 1; index != next && map.isStage (index) && progress.stars (index, 1) <= 0)
            arrows.push_back (index);
    return arrows;
}

int getArrowStageAt (const MapProgress& progress, const MapGeometry& map, int page, float x, float y)
{
    for (int index : getArrowStages (progress, map, page))
    {
        const auto cell = map.cellOf (index);
        const float left = (float) (map.left() + MapGeometry::cell * cell.x);
        const float bottom = (float) (MapGeometry::cell * cell.y);
        // The band runs from 2 pixels left of the cell's left edge to 16 pixels right of it, and
        // from 12 above to 4 below the computed bottom. The first marked stage in getArrowStages
        // order wins.
        if (x >= left - 2.0f && x < left + 16.0f && y >= bottom - 12.0f && y < bottom + 4.0f)
            return index;
    }
    return -1;
}

//==============================================================================
void StageMap::open (int page) noexcept
{
    s.open = true;
    s.page = std::clamp (page, 0, 1);
    s.pressedButton = -1;
    s.cursor = -1;
    s.pageTurnedAt = -1.0f;
}

void StageMap::close() noexcept
{
    s.open = false;
    s.cursor = s.selection = -1;
}

bool StageMap::isSliding (float clock) const noexcept
{
    // A negative pageTurnedAt means no slide; otherwise the slide lasts from the turn until 0.32 s
    // later, that end excluded.
    return s.pageTurnedAt >= 0.0f && clock >= s.pageTurnedAt && clock < s.pageTurnedAt + slideSeconds;
}

void StageMap::turnPage (int page, float clock) noexcept
{
    s.previousPage = s.page;
    s.pageTurnedAt = clock;
    s.page = std::clamp (page, 0, 1);
    s.cursor = s.selection = -1;
}

void StageMap::showFirstPageStill() noexcept
{
    s.cursor = -1;
    s.page = 0;
    s.pageTurnedAt = -1.0f;
}

void StageMap::openPopup (int index, bool withPreview, juce::Image picture, float clock)
{
    s.popupWithoutPreview = ! withPreview;
    // Without a preview the stored picture is left as it was; popupWithoutPreview tells readers
    // which case holds.
    if (withPreview)
        preview = std::move (picture);
    s.selection = index;
    s.popupOpenedAt = clock;
}

int StageMap::takePressedButton() noexcept
{
    return std::exchange (s.pressedButton, -1);
}

//==============================================================================
MapTap StageMap::tap (float x, float y, const MapProgress& progress, const MapGeometry& map, float clock, bool canTurnPage)
{
    // The popup and page-arrow boxes are tested on whole screen pixels, while the stage and button
    // lookups get the raw point.
    const int xi = toScreenPixel (x), yi = toScreenPixel (y);
    if (s.selection >= 0)
        return tapPopup (xi, yi, progress, clock);

    if (const int button = getSceneButtonAt (x, y); button >= 0)
    {
        s.pressedButton = button;
        return {};
    }
    if (isSliding (clock))
        return {};
    if (canTurnPage)
        if (const auto turn = tapPageArrows (xi, yi); turn.action != MapTap::Action::none)
            return turn;

    const int index = map.stageAt (x, y);
    if (progress.endingSeen[(size_t) s.page])
        return tapFinishedPage (index, x, clock);
    return tapPage (index, x, y, progress, map);
}

MapTap StageMap::tapPopup (int x, int y, const MapProgress& progress, float clock)
{
    const int p = s.selection;
    if (inside (x, y, 228, 40, 271, 79))
    {
        s.selection = -1;
        return { MapTap::Action::tapCue };
    }
    if (inside (x, y, 112, 342, 207, 399))
    {
        // Taps in the first 0.25 s after opening are ignored, and the popup stays open.
        if (clock - s.popupOpenedAt < playButtonDelay)
            return {};
        s.selection = -1;
        if (! isStagePlayable (progress, p, s.page))
            return { MapTap::Action::refuse, -1, s.page };
        // The popup closes before the playability check whether the stage plays or not. A page 1
        // tap on index 4 sends stage number lapLength + 5.
        return { MapTap::Action::play, p + lapLength * s.page + 1, s.page };
    }
    // Taps outside the panel close it; other taps inside it do nothing.
    if (x < 48 || y < 40 || x >= 272 || y >= 400)
        s.selection = -1;
    return {};
}

MapTap StageMap::tapPageArrows (int x, int y) const
{
    // Both arrows share the band y 146..211; page 0 has only the right one and page 1 only the
    // left.
    if (y < 146 || y > 211)
        return {};
    if (s.page == 0 && x >= 260 && x <= 319)
        return { MapTap::Action::turnPage, -1, 1 };
    if (s.page == 1 && x >= 0 && x <= 59)
        return { MapTap::Action::turnPage, -1, 0 };
    return {};
}

MapTap StageMap::tapFinishedPage (int index, float x, float clock)
{
    // One tap picks a stage (the picture's cell hops), a second one at least 0.4 s later opens it.
    if (index < 0)
        return {};
    if (index != s.cursor)
    {
        s.cursorSetAt = clock;
        s.cursor = index;
        MapTap note { MapTap::Action::cursorNote, index, s.page };
        note.x = x;
        return note;
    }
    // A repeat tap that comes too soon is ignored, keeping the cursor and its time.
    if (clock - s.cursorSetAt < secondTapDelay)
        return {};
    return { MapTap::Action::openPopup, index, s.page, true };
}

MapTap StageMap::tapPage (int index, float x, float y, const MapProgress& progress, const MapGeometry& map)
{
    const int lap = s.page + 1;
    int target = -1;
    // The order of preference is an open stage under the touch, then an arrow band, then a locked
    // stage under the touch so it can be refused. The cursor moves even on a refusal.
    if (index >= 0 && progress.isOpen (index, lap))
        target = index;
    else if (const int arrow = getArrowStageAt (progress, map, s.page, x, y); arrow >= 0)
        target = arrow;
    else if (index >= 0)
        target = index;
    if (target < 0)
        return {};

    s.cursor = target;
    if (! progress.isOpen (target, lap))
        return { MapTap::Action::refuse, target };
    // Starred stages, and roulette-opened ones on page 0, get withPreview; the others get the
    // new-stage question.
    const bool known = progress.stars (target, lap) > 0 || (s.page == 0 && progress.isUnlocked (target + 1));
    return { MapTap::Action::openPopup, target, s.page, known };
}

} // namespace morva::game
