/*
 * Keeps the ranking screen's state in one RankingViewState, changed only through these methods and
 * read by the painters through state(). Input works in two phases: press records the control or
 * name key under the pointer, and a release acts only when it lands inside that same control, so
 * sliding off cancels. When the name entry is open it takes every press. The result panel hides
 * the tabs, start and the own row. update advances the page clock that reveals rows every 0.06 s
 * and returns sound cues for the rows and the result panel's count-up.
 */
#include "RankingView.h"

#include "core/Rankings.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace morva::game
{
namespace
{
// Half-open box: left and top are inside, right and bottom are not, so two boxes sharing an edge
// never both claim a point.
bool inBox (int x, int y, int left, int top, int right, int bottom) noexcept
{
    return x >= left && x < right && y >= top && y < bottom;
}

// A 64 x 64 box at the bottom left, used both as the page's back control and as the name entry's
// backKey.
bool onBackButton (int x, int y) noexcept
{
    return inBox (x, y, 32, 408, 96, 472);
}

// The same size of box on the right, shared by again (result panel) and start (time page);
// isInArea keeps the two apart with result.open.
bool onRightButton (int x, int y) noexcept
{
    return inBox (x, y, 224, 408, 288, 472);
}
} // namespace

// The clock restarts so the rows reveal again, and any press, name entry or result panel is
// dropped; the page is kept, so the view reopens on the last page shown.
void RankingView::open() noexcept
{
    s.open = true;
    s.clock = 0.0f;
    s.pressed = -1;
    s.nameEntryOpen = false;
    s.nameEntryKey = -1;
    s.result.open = false;
}

void RankingView::close() noexcept
{
    s.open = false;
    s.nameEntryOpen = false;
    s.result.open = false;
    s.pressed = -1;
    s.nameEntryKey = -1;
}

bool RankingView::showPage (int page) noexcept
{
    // Any page outside 0..1 is clamped, so showPage (5) while on page 1 returns false and leaves
    // the clock running.
    page = std::clamp (page, 0, 1);
    if (page == s.page)
        return false;
    s.page = page;
    s.clock = 0.0f;
    return true;
}

void RankingView::openNameEntry (const std::string& currentName)
{
    s.nameEntryOpen = true;
    s.nameEditText = currentName;
    s.nameEntryKey = -1;
    s.nameShakeTimer = 0.0f;
}

void RankingView::closeNameEntry() noexcept
{
    s.nameEntryOpen = false;
    s.nameEntryKey = -1;
    s.clock = 0.0f;
}

RankingView::KeyResult RankingView::pressNameKey (int key)
{
    // A fifth key such as backKey falls through to the last branch, which closes the entry without
    // touching the text; nameEditText keeps whatever was typed.
    auto& text = s.nameEditText;
    if (key >= 0 && key < 26)
    {
        // The fourth letter is refused with a 0.4 s shake and the text stays at three letters.
        if (text.size() >= 3)
        {
            s.nameShakeTimer = 0.4f;
            return KeyResult::full;
        }
        text += (char) ('A' + key);
        return KeyResult::letterAdded;
    }
    if (key == deleteKey)
    {
        if (text.empty())
            return KeyResult::nothingToDelete;
        text.pop_back();
        return KeyResult::deleted;
    }
    if (key == endKey)
    {
        // The entry only finishes when sanitizeRankName leaves something of the text; otherwise it
        // shakes and stays open.
        if (sanitizeRankName (text).empty())
        {
            s.nameShakeTimer = 0.4f;
            return KeyResult::emptyName;
        }
        closeNameEntry();
        return KeyResult::finished;
    }
    closeNameEntry();
    return KeyResult::back;
}

int RankingView::getNameEntryKeyAt (int x, int y) noexcept
{
    // Seven columns by four rows of 40-pixel keys starting at (20, 224); key k sits at column k %
    // 7, row k / 7, so delete (26) is column 5, row 3, covering x 220..260 and y 344..384.
    for (int k = 0; k < 28; ++k)
    {
        const int column = k % 7, row = k / 7;
        if (inBox (x, y, 20 + 40 * column, 224 + 40 * row, 60 + 40 * column, 264 + 40 * row))
            return k;
    }
    return -1;
}

void RankingView::openResult (bool cleared, int stageReached, float time, bool newRecord, int rank, bool worldRankShown) noexcept
{
    s.open = true;
    s.page = 1;
    s.clock = 0.0f;
    s.pressed = -1;
    s.nameEntryOpen = false;
    s.nameEntryKey = -1;
    // The braces follow Result's member order: open, cleared, newRecord, worldRankShown, time,
    // clock, stage, rank.
    s.result = { true, cleared, newRecord, worldRankShown, time, 0.0f, stageReached, rank };
}

void RankingView::closeResult() noexcept
{
    s.result.open = false;
    s.clock = 0.0f;
}

int RankingView::rowsRevealed (float clock) noexcept
{
    // For example, at clock 0.25 this gives 1 + floor (0.15 / 0.06) = 3 rows. There is no upper
    // cap; callers limit it to the rows they have.
    return clock < 0.1f ? 0 : 1 + (int) std::floor ((clock - 0.1f) / 0.06f);
}

//==============================================================================
bool RankingView::isInArea (int control, int x, int y, int ownRowY) const noexcept
{
    // back is always live. again waits 0.3 s into the result panel, start needs the time page, and
    // the panel hides the tabs and the own row.
    switch (control)
    {
        case back: return onBackButton (x, y);
        case again: return s.result.open && s.result.clock >= 0.3f && onRightButton (x, y);
        case start: return s.page == 1 && ! s.result.open && onRightButton (x, y);
        case scoreTab: return ! s.result.open && inBox (x, y, 8, 30, 156, 66);
        case timeTab: return ! s.result.open && inBox (x, y, 164, 30, 312, 66);
        case ownRow: return ! s.result.open && inBox (x, y, 8, ownRowY - 2, 312, ownRowY + 34);
        default: return false;
    }
}

void RankingView::press (int x, int y, int ownRowY, bool ownRowShown) noexcept
{
    if (s.nameEntryOpen)
    {
        s.nameEntryKey = onBackButton (x, y) ? backKey : getNameEntryKeyAt (x, y);
        return;
    }
    s.pressed = -1;
    // The first control whose area holds the point wins; ownRow is skipped until its row has
    // appeared.
    for (const int control : { back, again, start, scoreTab, timeTab, ownRow })
    {
        if (control == ownRow && ! ownRowShown)
            continue;
        if (isInArea (control, x, y, ownRowY))
        {
            s.pressed = control;
            return;
        }
    }
}

int RankingView::releaseControl (int x, int y, int ownRowY) noexcept
{
    // std::exchange clears the press whatever happens, so one press yields at most one action, and
    // the area is tested again at release.
    const int control = std::exchange (s.pressed, -1);
    return control >= 0 && isInArea (control, x, y, ownRowY) ? control : -1;
}

int RankingView::releaseNameKey (int x, int y) noexcept
{
    const int key = std::exchange (s.nameEntryKey, -1);
    if (key < 0)
        return -1;
    const int under = onBackButton (x, y) ? (int) backKey : getNameEntryKeyAt (x, y);
    return under == key ? key : -1;
}

//==============================================================================
std::vector<RankingView::Cue> RankingView::update (float dt, int rowCount)
{
    std::vector<Cue> cues;
    const int before = rowsRevealed (s.clock);
    s.clock += dt;
    const int after = rowsRevealed (s.clock);
    // At most one cursor blip per frame, and only while fewer than min (rowCount, 8) rows had been
    // shown. With 3 rows there are blips at 1, 2 and 3 rows, then none.
    if (! s.nameEntryOpen && ! s.result.open && after > before && before < std::min (rowCount, 8))
        cues.push_back ({ Cue::cursor });
    s.nameShakeTimer = std::max (0.0f, s.nameShakeTimer - dt);

    auto& r = s.result;
    if (! r.open)
        return cues;
    // The panel clock runs even for a failed run, so again still unlocks after 0.3 s; only a
    // cleared run sounds cues.
    const float previous = r.clock;
    r.clock += dt;
    if (! r.cleared)
        return cues;

    if (r.clock < 0.9f)
    {
        // One tick per frame whenever the 0.06 s step index changes during the first 0.9 s; the
        // value is that step.
        if (const int step = (int) std::floor (r.clock / 0.06f); step != (int) std::floor (previous / 0.06f))
            cues.push_back ({ Cue::countUpTick, step });
    }
    // True only in the frame whose interval crosses the mark, so each of success (0.9 s), fanfare
    // (1.25 s, new record only) and chime (1.6 s, ranked only) sounds once.
    const auto passed = [previous, &r] (float mark) { return previous < mark && r.clock >= mark; };
    if (passed (0.9f))
        cues.push_back ({ Cue::success });
    if (r.newRecord && passed (1.25f))
        cues.push_back ({ Cue::fanfare });
    if (r.rank > 0 && passed (1.6f))
        cues.push_back ({ Cue::endingChime });
    return cues;
}

} // namespace morva::game
