/*
 * Paints the stage map screen from a MapLook, reading it and never writing it. paintMap fills the
 * screen white and builds one PageFacts per frame: the page, its lap, whether it is sliding, the
 * blink phase, the medal total, and the next and done stages. The draw steps share those facts and
 * run in a fixed order, so later layers cover earlier ones: the pages, the arrows, then either the
 * next marker, cursor and orange frames or the roulette cells, then the header, page arrow,
 * buttons, best score and banner. The popup and its zoom are separate entry points drawn over the
 * finished map.
 */
#include "MapPainter.h"

#include "StagePicture.h"
#include "paint/PaletteFade.h"
#include "paint/PixelDrawing.h"
#include "paint/PixelFonts.h"
#include "paint/RoundButton.h"
#include "paint/ScoreFooter.h"
#include "sprites/GameSprites.h"
#include "text/PixelText.h"
#include "text/UiText.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morva::game
{
namespace
{
// A stage's shown number is page * lapLength plus its index on the page plus one.
constexpr int cell = MapGeometry::cell, lapLength = ProgressRecords::stagesPerLap;
constexpr juce::uint32 white = 0xffffffff, blueGround = 0xff2040dc, unlit = 0xff101014, orange = 0xffe8a000,
                       headerText = 0xfff7f7f7, lockedHeader = 0xff98a0e8, ink = 0xff111111, popupLight = 0xfff2f2f2;

// Integer division truncates toward zero, so 7 gives 6 but -7 gives -6.
int madeEven (int v) noexcept
{
    return v / 2 * 2;
}

/** Blinks: on for 1/3 s, off for 1/3 s. */
bool blinkOn (float clock) noexcept
{
    // For example, clock 0.2 gives 0 (on) and clock 0.4 gives 1 (off).
    return ((int) (3.0f * clock)) % 2 == 0;
}

void fillRect (juce::Graphics& g, juce::uint32 colour, int x, int y, int w, int h)
{
    g.setColour (juce::Colour (colour));
    g.fillRect (x, y, w, h);
}

void outline (juce::Graphics& g, juce::uint32 colour, int x, int y, int w, int h, int thickness)
{
    g.setColour (juce::Colour (colour));
    g.drawRect (x, y, w, h, thickness);
}

// Returns 0, a fully transparent colour, for a missing picture or a pixel outside it, so a cell
// beyond the picture fills with nothing visible.
juce::uint32 pixelOf (const juce::Image& picture, int c, int r) noexcept
{
    if (! picture.isValid() || c < 0 || r < 0 || c >= picture.getWidth() || r >= picture.getHeight())
        return 0;
    return picture.getPixelAt (c, r).getARGB();
}

/** The page's own picture: the grey copy colours the second lap. */
const juce::Image& pagePicture (const MapLook& look, int page)
{
    // Falls back to the coloured picture when the grey copy is not loaded.
    const auto& grey = look.sprites.mapPieceGrey();
    return page == 1 && grey.isValid() ? grey : look.sprites.mapPiece();
}

bool isDrawnCell (const MapLook& look, int index) noexcept
{
    // Cells on rows at or past the map's height are never drawn, so trail entries there are
    // skipped.
    return look.geometry.isStage (index) && look.geometry.cellOf (index).y < look.geometry.height();
}

/** The stage of the roulette scene whose done pages stand over the map, or -1. */
int doneStage (const MapLook& look) noexcept
{
    return look.sceneActive && look.sceneRouletteMode == 2 ? look.sceneRouletteStage : -1;
}

//==============================================================================
// The picture of a finished page comes alive: a hop every 2 s, a blink every 3.1 s, twinkles.

int finishedPageBounce (float clock) noexcept
{
    // q is the phase within the 2 s cycle, giving a stepped hop of 0, 2, 4, 2, 0 pixels; clock 2.9
    // gives q 0.45 and a bounce of 4.
    const float q = std::fmod (clock, 2.0f) / 2.0f;
    if (q < 0.3f) return 0;
    if (q < 0.42f) return 2;
    if (q < 0.78f) return 4;
    if (q < 0.9f) return 2;
    return 0;
}

// Mixes the tick m and the sparkle k with multiplies and xor-shifts into 0..99. Then 55 of the 100
// values give state 2, 25 give state 1 and 20 give state 0. The same tick always yields the same
// states, so a sparkle holds steady for a whole tick.
int sparkleState (int m, int k) noexcept
{
    std::uint32_t a = (std::uint32_t) (2 * m + 1 + k) * 0x9e3779b1u;
    std::uint32_t v = a ^ (a >> 15);
    v *= 0x85ebca77u;
    v ^= v >> 13;
    const auto r = v % 100u;
    return r < 55u ? 2 : r < 80u ? 1 : 0;
}

void drawFinishedPage (juce::Graphics& g, const MapLook& look, int page, int left)
{
    StagePicturePose pose;
    const float clock = look.clock;
    pose.bounce = finishedPageBounce (clock);
    // The eyes stay shut for the last 0.15 s of each 3.1 s cycle.
    pose.eyesClosed = std::fmod (clock, 3.1f) > 2.95f;
    // m advances every 0.12 s, and k 0 and 1 give the two sparkles independent states.
    const int m = (int) (clock / 0.12f);
    pose.sparkles = { sparkleState (m, 0), sparkleState (m, 1) };
    // The cursor stage is highlighted only on the page being shown and only while the roulette is
    // idle.
    if (page == look.map.page && look.map.cursor >= 0 && ! look.roulette.active)
    {
        pose.highlightIndex = look.map.cursor;
        const float d = clock - look.map.cursorSetAt;
        // For 0.4 s after the cursor moves, the lift follows half a sine wave, rounded and doubled
        // to even pixels: at d = 0.2 it gives 2 * floor(5 + 0.5) = 10.
        if (d >= 0.0f && d < 0.4f)
            pose.highlightLift = 2 * (int) std::floor (5.0f * std::sin (std::numbers::pi_v<float> * d / 0.4f) + 0.5f);
    }
    drawStagePicture (g, look.sprites.mapPiece(), look.sprites.mapPiecePoints(), left, MapGeometry::top, pose);
}

//==============================================================================
// paintMap's steps.

struct PageFacts
{
    // Computed once per frame by makePageFacts and read by every draw step, so all steps agree on
    // the blink phase and on the next and done stages.
    int page = 0, lap = 1;
    bool seen = false, sliding = false, blink = false;
    int total = 0, next = -1, done = -1;
    bool rouletteActive = false, popupOpen = false;
};

PageFacts makePageFacts (const MapLook& look)
{
    PageFacts f;
    f.page = look.map.page;
    // Page 1 is the second lap; any other page counts as the first.
    f.lap = f.page == 1 ? 2 : 1;
    // The page is clamped so that endingSeen, with its two entries, is never indexed out of range.
    f.seen = look.endingSeen[(size_t) std::clamp (f.page, 0, 1)];
    // A negative pageTurnedAt means no turn is under way; otherwise the slide lasts
    // StageMap::slideSeconds.
    f.sliding = look.map.pageTurnedAt >= 0.0f && look.clock >= look.map.pageTurnedAt
             && look.clock < look.map.pageTurnedAt + StageMap::slideSeconds;
    f.blink = blinkOn (look.clock);
    const auto progress = look.progress();
    // This sum over the lap's stages is the total the header shows out of 768.
    for (int i = 0; i < lapLength; ++i)
        f.total += progress.stars (i, f.lap);
    f.next = getNextStageOnMapPage (progress, f.page);
    f.done = doneStage (look);
    f.rouletteActive = look.roulette.active;
    f.popupOpen = look.map.selection >= 0;
    return f;
}

// The clip keeps a sliding page from drawing outside the map's rectangle.
void drawPages (juce::Graphics& g, const MapLook& look, const PageFacts& f)
{
    const auto& map = look.geometry;
    const int width = cell * map.width();
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (map.left(), MapGeometry::top, width, cell * map.height());
    if (! f.sliding)
    {
        drawMapPage (g, look, f.page, 0);
        return;
    }
    const float q = std::clamp ((look.clock - look.map.pageTurnedAt) / StageMap::slideSeconds, 0.0f, 1.0f);
    // Cubic ease-out; s is rounded to an even offset. With width 280 and q 0.5, e is 0.875 and s
    // is 2 * floor(122.5 + 0.5) = 246.
    const float e = 1.0f - std::pow (1.0f - q, 3.0f);
    const int s = 2 * (int) std::floor ((float) width * e / 2.0f + 0.5f);
    // Turning forward slides the old page out to the left and brings the new one in from the
    // right; turning back mirrors this.
    if (f.page > look.map.previousPage)
    {
        drawMapPage (g, look, look.map.previousPage, -s);
        drawMapPage (g, look, f.page, width - s);
    }
    else
    {
        drawMapPage (g, look, look.map.previousPage, s);
        drawMapPage (g, look, f.page, s - width);
    }
}

void drawArrows (juce::Graphics& g, const MapLook& look, const PageFacts& f)
{
    // Arrows appear only on the first page whose ending is unseen, and not during the roulette, an
    // open popup or a slide.
    if (f.rouletteActive || f.popupOpen || f.seen || f.sliding || f.page != 0)
        return;
    const auto progress = look.progress();
    const int lift = f.blink ? 1 : 0;
    const auto arrowOver = [&] (int index) {
        const auto origin = look.geometry.cellOrigin (index);
        drawCellArrow (g, origin.x, origin.y, lift);
    };
    for (int stage : look.unlockedStages)
    {
        // unlockedStages holds numbers counted from 1, so index is the stage's cell. An arrow
        // marks an unlocked stage with no first-lap medals that is not the next stage. While a
        // done stage exists, only that stage qualifies.
        const int index = stage - 1;
        if (look.geometry.isStage (index) && index != f.next && progress.stars (index, 1) <= 0 && (f.done < 0 || index == f.done))
            arrowOver (index);
    }
    // The done stage also gets an arrow, whatever its medals, while progress does not report
    // f.done + 1 as unlocked.
    if (f.done >= 0 && look.geometry.isStage (f.done) && f.done != f.next && ! progress.isUnlocked (f.done + 1))
        arrowOver (f.done);
}

void drawNextMarker (juce::Graphics& g, const MapLook& look, const PageFacts& f)
{
    if (f.popupOpen || f.sliding || ! look.geometry.isStage (f.next))
        return;
    const auto [left, top] = look.geometry.cellOrigin (f.next);
    const auto c = look.geometry.cellOf (f.next);
    const auto& marker = pagePicture (look, f.page);
    // The cell alternates between white and its own colour from the page picture; a 2-pixel white
    // frame sits just outside it.
    fillRect (g, f.blink ? white : pixelOf (marker, c.x, c.y), left, top, cell, cell);
    outline (g, white, left - 2, top - 2, cell + 4, cell + 4, 2);
    drawCellArrow (g, left, top, f.blink ? 1 : 0);
    // The fullwidth X is the 3 x 5 font's tall X.
    const auto label = juce::String ("NE") + juce::String::charToString ((juce::juce_wchar) 0xff38) + "T";
    // Eight copies in ink, offset by 2 pixels in every direction, form an outline; the white copy
    // drawn last sits on top, below the cell since the cell is 14 high.
    for (int dy = -2; dy <= 2; dy += 2)
        for (int dx = -2; dx <= 2; dx += 2)
            if (dx != 0 || dy != 0)
                drawTinyText (g, label, left + 7 + dx, top + 18 + dy, ink, alignCentre);
    drawTinyText (g, label, left + 7, top + 18, white, alignCentre);
}

void drawOpenedStagesBlink (juce::Graphics& g, const MapLook& look, const PageFacts& f)
{
    // Returns while the blink is on, so the orange frames show only in the off phase.
    if (f.rouletteActive || f.popupOpen || f.page != 0 || f.seen || f.sliding || f.blink)
        return;
    const auto progress = look.progress();
    const auto frame = [&] (int index) {
        const auto origin = look.geometry.cellOrigin (index);
        outline (g, orange, origin.x, origin.y, cell, cell, 2);
    };
    // Unlike the arrows, this frames every unlocked stage with no first-lap medals, the next stage
    // included, and ignores the done stage as a filter.
    for (int stage : look.unlockedStages)
        if (look.geometry.isStage (stage - 1) && progress.stars (stage - 1, 1) == 0)
            frame (stage - 1);
    if (look.geometry.isStage (f.done) && progress.stars (f.done, 1) == 0 && ! progress.isUnlocked (f.done + 1))
        frame (f.done);
}

void drawRouletteCells (juce::Graphics& g, const MapLook& look)
{
    const auto& r = look.roulette;
    // A negative spinClock means the roulette has not started spinning.
    if (r.spinClock < 0.0f)
        return;
    const auto progress = look.progress();
    // The trail fades through two darker shades in 0.15 s.
    for (const auto& entry : r.trail)
    {
        const float d = r.spinClock - entry.spinClock;
        const int i = entry.stage;
        if (d < 0.0f || d >= 0.15f || ! isDrawnCell (look, i) || (r.settled && i == r.targetStage))
            continue;
        // The shade level steps every 0.05 s: d = 0.07 gives 3 * 0.07 / 0.15 = 1.4, level 1. Cells
        // that already hold first-lap medals show only level 0.
        const int level = std::min (2, (int) (3.0f * d / 0.15f));
        if (level > 0 && i < lapLength && progress.stars (i, 1) > 0)
            continue;
        const auto c = look.geometry.cellOf (i);
        const auto origin = look.geometry.cellOrigin (i);
        fillRect (g, paletteShade (pixelOf (look.sprites.mapPiece(), c.x, c.y), level), origin.x, origin.y, cell, cell);
    }
    if (! look.geometry.isStage (r.shownStage))
        return;
    const auto origin = look.geometry.cellOrigin (r.shownStage);
    // Once settled, the shown cell alternates each 1/8 s between a white fill and an orange
    // outline; while spinning it has a white outline.
    if (r.settled && ((int) (8.0f * r.settleClock)) % 2 == 0)
        fillRect (g, white, origin.x, origin.y, cell, cell);
    else
        outline (g, r.settled ? orange : white, origin.x, origin.y, cell, cell, 2);
}

void drawHeader (juce::Graphics& g, const MapLook& look, const PageFacts& f, bool cursorShown)
{
    // Hidden during a slide, or while a done-pages roulette scene has its dialogue window at y 8.
    if ((look.sceneActive && look.sceneRouletteMode == 2 && look.dialogueWindowY == 8) || f.sliding)
        return;
    int stage = -1;
    juce::uint32 colour = headerText;
    // Order of precedence: the cursor, the settled roulette's target, the done stage, then the
    // next stage. The next stage blinks with the clock unless a popup or the roulette is open. A
    // cursor stage not open in this lap takes the locked colour.
    if (cursorShown)
    {
        stage = look.map.cursor;
        colour = look.progress().isOpen (stage, f.lap) ? headerText : lockedHeader;
    }
    else if (look.roulette.active && look.roulette.settled)
    {
        stage = look.roulette.targetStage;
        colour = orange;
    }
    else if (f.done >= 0)
    {
        stage = f.done;
        colour = orange;
    }
    else if (f.next >= 0 && (f.blink || f.popupOpen || f.rouletteActive))
    {
        stage = f.next;
    }
    const int left = look.geometry.left();
    if (stage >= 0)
        drawTinyText (g, "STAGE " + juce::String (f.page * lapLength + stage + 1), left + 8, 12, colour, alignLeft);
    drawMedalIcon (g, left + 8, 28);
    drawTinyText (g, juce::String (f.total) + "/768", left + 26, 30, headerText, alignLeft);
}

void drawBottomButtons (juce::Graphics& g, const MapLook& look)
{
    if (look.roulette.active)
        return;
    // During a scene, the buttons show only in the done-pages mode at steps 2 and 3.
    if (look.sceneActive && ! (look.sceneRouletteMode == 2 && (look.sceneStep == 2 || look.sceneStep == 3)))
        return;
    struct Button
    {
        int id, x, y;
    };
    static constexpr Button buttons[] { { 6, 80, 390 }, { 5, 160, 390 }, { 2, 240, 390 } };
    for (const auto& b : buttons)
    {
        // A button looks held only while the pointer stays down within 32 pixels of its centre on
        // both axes, a square rather than a circle.
        const bool held = look.map.pressedButton == b.id && look.pointerDown && std::abs ((int) look.pointerX - b.x) <= 32
                       && std::abs ((int) look.pointerY - b.y) <= 32;
        drawRoundButton (g, b.id, b.x, b.y, held, false, 14, { &look.sprites.smallMarkCells(), look.clock });
    }
}

void drawBestScore (juce::Graphics& g, const MapLook& look)
{
    drawSmallText (g, "HI-SCORE", 312, 448, 2, 0xffdd2222, alignRight, 0);
    // During a scene the larger of the best and current scores is shown.
    const auto shown = look.sceneActive ? std::max (look.bestScore, look.score) : look.bestScore;
    drawSmallText (g, formatScoreDigits ((double) shown), 312, 464, 2, ink, alignRight, 0);
    if (look.crown)
    {
        g.setColour (juce::Colours::black);
        drawSprite (g, look.sprites.crown(), 196.0f, 446.0f, 18);
    }
}
} // namespace

//==============================================================================
void paintMap (juce::Graphics& g, const MapLook& look)
{
    fillRect (g, white, 0, 0, 320, 480);
    const auto f = makePageFacts (look);
    drawPages (g, look, f);
    drawArrows (g, look, f);

    // The cursor counts as shown only when it names a real stage and the roulette is idle; the
    // header reads this too.
    const bool cursorShown = ! f.rouletteActive && look.geometry.isStage (look.map.cursor);
    if (! f.rouletteActive)
    {
        drawNextMarker (g, look, f);
        // The white cursor frame is skipped on a page whose ending was seen, since that page draws
        // its own highlight.
        if (cursorShown && ! f.seen)
        {
            const auto origin = look.geometry.cellOrigin (look.map.cursor);
            outline (g, white, origin.x, origin.y, cell, cell, 2);
        }
        drawOpenedStagesBlink (g, look, f);
    }
    else
    {
        drawRouletteCells (g, look);
    }

    drawHeader (g, look, f, cursorShown);
    // The arrow sits at the right edge pointing right on page 0, and at the left edge pointing
    // left on any other page.
    if (look.canTurnPage)
        drawPageArrow (g, f.page == 0 ? 280 : 40, f.page == 0 ? 1 : -1, f.blink);
    drawBottomButtons (g, look);
    drawBestScore (g, look);
    drawRouletteBanner (g, look);
    g.setColour (juce::Colours::black);
}

void drawMapPage (juce::Graphics& g, const MapLook& look, int page, int xOffset)
{
    const auto& map = look.geometry;
    const int left = map.left() + xOffset;
    fillRect (g, blueGround, left, MapGeometry::top, cell * map.width(), cell * map.height());
    // A page whose ending was seen draws only the living picture, with no medal fill.
    if (look.endingSeen[(size_t) std::clamp (page, 0, 1)])
    {
        drawFinishedPage (g, look, page, left);
        return;
    }

    const auto progress = look.progress();
    const auto& picture = pagePicture (look, page);
    const int lap = page == 1 ? 2 : 1;
    // At most one lap's stages are filled, and cells on rows past the map's height are skipped.
    for (int i = 0; i < std::min (lapLength, map.stageCount()); ++i)
    {
        const auto c = map.cellOf (i);
        if (c.y >= map.height())
            continue;
        const int x = left + cell * c.x, y = MapGeometry::top + cell * c.y;
        // The fill height comes from starFillHeights by the stars clamped to 0..3. The top cell -
        // f pixels stay dark and the bottom f pixels take the picture's colour.
        const int f = starFillHeights[(size_t) std::clamp (progress.stars (i, lap), 0, 3)];
        if (f < cell)
            fillRect (g, unlit, x, y, cell, cell - f);
        if (f > 0)
            fillRect (g, pixelOf (picture, c.x, c.y), x, y + cell - f, cell, f);
    }
}

void drawPageArrow (juce::Graphics& g, int x, int direction, bool lift)
{
    // Each '#' becomes a 6 x 6 ink block and then a light 2 x 2 centre, leaving a 2-pixel ink
    // border. cellX mirrors the columns for a left-pointing arrow.
    static constexpr const char* rows[9] { "#....", "##...", "###..", "####.", "#####", "####.", "###..", "##...", "#...." };
    // Lifting shifts the arrow 2 pixels in its direction; for x 280 unlifted, 275 becomes 274.
    const int x0 = madeEven (x - 5 + (lift ? 2 * direction : 0));
    const auto cellX = [&] (int k) { return direction > 0 ? x0 + 2 * k : x0 + 8 - 2 * k; };
    g.setColour (juce::Colour (ink));
    for (int r = 0; r < 9; ++r)
        for (int k = 0; k < 5; ++k)
            if (rows[r][k] == '#')
                g.fillRect (cellX (k) - 2, 168 + 2 * r, 6, 6);
    g.setColour (juce::Colour (lift ? 0xfff8d878u : 0xfffcfcfcu));
    for (int r = 0; r < 9; ++r)
        for (int k = 0; k < 5; ++k)
            if (rows[r][k] == '#')
                g.fillRect (cellX (k), 170 + 2 * r, 2, 2);
    g.setColour (juce::Colours::black);
}

void drawPopupZoom (juce::Graphics& g, const MapLook& look, float t)
{
    const auto origin = look.geometry.cellOrigin (look.map.selection);
    // Quadratic ease-out. Each edge moves from the cell's edge to the popup's rectangle (48,
    // 40)-(272, 400) and is rounded to an even value. At t 0.5, e is 0.75 and a cell left edge of
    // 62 becomes 52.
    const float e = 1.0f - std::pow (1.0f - std::clamp (t, 0.0f, 1.0f), 2.0f);
    const auto towards = [e] (int from, int to) {
        return 2 * (int) std::floor (((float) (to - from) * e + (float) from) / 2.0f + 0.5f);
    };
    const int left = towards (origin.x, 48), top = towards (origin.y, 40);
    const int right = towards (origin.x + cell, 272), bottom = towards (origin.y + cell, 400);
    outline (g, 0xff000000, left, top, right - left, bottom - top, 4);
    // The inner light frame sits inside the 4-pixel black one; std::max keeps its size from going
    // negative while the frame is still small.
    outline (g, popupLight, left + 4, top + 4, std::max (0, right - left - 8), std::max (0, bottom - top - 8), 2);
    g.setColour (juce::Colours::black);
}

void drawStagePopup (juce::Graphics& g, const MapLook& look, bool showPlay)
{
    const auto& map = look.map;
    g.setColour (juce::Colours::black);
    drawBubbleFrame (g, look.sprites.bubble(), 48, 40, 224, 360, false);
    // Inside a scene the number is the selection plus one, without the page's offset.
    const int number = look.sceneActive ? 1 + map.selection : map.page * lapLength + 1 + map.selection;
    drawSmallText (g, "STAGE " + juce::String (number), 160, 54, 2, popupLight, alignCentre, 0);

    // Thirteen 2 x 2 dots form the close cross near the popup's top-right corner.
    static constexpr int cross[13][2] { { 240, 54 }, { 252, 54 }, { 242, 56 }, { 250, 56 }, { 244, 58 }, { 248, 58 }, { 246, 60 },
                                        { 244, 62 }, { 248, 62 }, { 242, 64 }, { 250, 64 }, { 240, 66 }, { 252, 66 } };
    g.setColour (juce::Colour (popupLight));
    for (const auto& p : cross)
        g.fillRect (p[0], p[1], 2, 2);

    int medals = 0;
    // Medals are read from the first lap unless the second page is shown outside a scene. The
    // selection is clamped into one lap's range, and none show for a new stage.
    if (! map.popupWithoutPreview)
        medals = std::clamp (look.progress().stars (std::clamp (map.selection, 0, lapLength - 1),
                                                     look.sceneActive || map.page != 1 ? 1 : 2),
                             0, 3);
    g.setColour (juce::Colours::black);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    for (int i = 0; i < 3; ++i)
        drawSprite (g, look.sprites.medal (i < medals ? GameSprites::medalMiniGold : GameSprites::medalMiniEmpty),
                    (float) (120 + 28 * i), 74.0f, 24);

    if (! map.popupWithoutPreview && look.preview.isValid())
    {
        g.drawImage (look.preview, juce::Rectangle<float> (80.0f, 102.0f, 160.0f, 240.0f));
    }
    else if (map.popupWithoutPreview)
    {
        outline (g, 0xff444444, 80, 102, 160, 240, 2);
        for (int k = 0; k < 3; ++k)
            drawPixelText (g, look.glyphs, getUiText (8 + k, look.language), 160, 184 + 28 * k, popupLight, 2);
    }

    if (showPlay)
    {
        drawRoundButton (g, 2, 160, 370, false, true, 12, { &look.sprites.smallMarkCells(), look.clock });
        if (blinkOn (look.clock))
            drawChibiPos (g, look.sprites.smallMarkCells(), 114, 364, headerText, 0xff000000, -1.0f, 0);
    }
    g.setColour (juce::Colours::black);
}

void drawRouletteBanner (juce::Graphics& g, const MapLook& look)
{
    const auto& r = look.roulette;
    // The banner shows for 2.2 s after the roulette settles.
    if (! r.active || ! r.settled || r.settleClock >= 2.2f)
        return;
    int y = 150;
    if (look.geometry.isStage (r.targetStage))
    {
        // The banner keeps clear of the opened stage's cell.
        const int mapY = cell * look.geometry.cellOf (r.targetStage).y;
        // mapY leaves out the map's top of 4. When the target's cell overlaps the default band,
        // the banner moves below it for a cell in the upper half and above it otherwise. Row 10
        // gives mapY 140, 144 < 192, so y becomes 270.
        if (mapY + 18 >= 144 && mapY + 4 <= 240)
            y = mapY + 4 < 192 ? 270 : 56;
    }
    g.setColour (juce::Colours::black);
    // For the first 0.05 s only a flat, wide frame shows, then the full banner.
    if (r.settleClock < 0.05f)
    {
        drawBubbleFrame (g, look.sprites.bubble(), 32, y + 26, 256, 32, false);
        return;
    }
    drawBubbleFrame (g, look.sprites.bubble(), 40, y, 240, 84, false);
    drawSmallText (g, "ROULETTE STAGE", 160, y + 16, 2, headerText, alignCentre, 0);
    // For the first 0.12 s UNLOCK! is one size larger and raised 4 pixels; it flashes orange every
    // 1/8 s until 1.8 s.
    const bool big = r.settleClock < 0.12f;
    const bool flash = r.settleClock < 1.8f && ((int) (r.settleClock * 8.0f)) % 2 == 0;
    drawSmallText (g, "UNLOCK!", 160, y + 40 - (big ? 4 : 0), big ? 5 : 4, flash ? orange : headerText, alignCentre, 0);
    g.setColour (juce::Colours::black);
}

} // namespace morva::game
