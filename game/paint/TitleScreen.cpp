/*
 * Paints the screens shown before play, using only the GameView and ScreenInk it is given. The
 * title draws the logo rising from the bottom and holds back items and scores until the logo
 * reaches y 56. The CONTINUE or PUSH START line blinks from then on, and the other rows wait until
 * 2.4 s. The stage intro shows a title card for 1.7 s unless quickStart is set. After that it
 * draws the intro cues: friends whose cue has ended sit in their grid cells, and the one cue
 * running now flies from the centre to its cell.
 */
#include "TitleScreen.h"

#include "PixelDrawing.h"
#include "PixelFonts.h"
#include "ScoreFooter.h"
#include "menus/MenuPainters.h"
#include "core/BoardGeometry.h"
#include "core/GameNumbers.h"
#include "sprites/GameSprites.h"
#include "text/PixelText.h"

#include <algorithm>
#include <cmath>

namespace morva::game
{
namespace
{
// Colour of the title's MAP, MEMORIES and PRACTICE rows.
constexpr juce::uint32 grey = 0xff888888;

// On during the first half of each second: t = 0.3 gives 0 (on), t = 0.7 gives 1 (off).
bool blinkOn (float t) noexcept
{
    return (int) (2.0f * t) % 2 == 0;
}

void text (juce::Graphics& g, const juce::String& s, int x, int y, juce::uint32 colour, int align = alignCentre)
{
    drawSmallText (g, s, x, y, 2, colour, align, 0);
}

void drawTitleItems (juce::Graphics& g, const GameView& view, const ScreenInk& ink, float t)
{
    const auto& facts = view.facts;
    if (blinkOn (t))
        text (g, facts.hasProgress ? "CONTINUE" : "PUSH START", 160, 272, ink.ink);
    // This function only runs once the logo has settled, at about t = 1.785, so the blinking line
    // shows before the rows below it.
    if (t <= 2.4f)
        return;
    if (facts.hasProgress)
        text (g, "MAP", 160, 300, grey);
    if (facts.hasMemories)
    {
        text (g, "MEMORIES", 160, facts.titleStartButtonY, grey);
        text (g, "PRACTICE", 160, facts.practiceItemY, grey);
        if (! facts.practiceOpened && blinkOn (t))
            text (g, "NEW", 212, facts.practiceItemY, ink.red, alignLeft);
    }
    if (facts.clearedTenStages)
    {
        // The trophy sparkles every second until the time attack it opens has been tried.
        const bool invite = ! facts.timeAttackOpened;
        // While inviting, phaseClock modulo 1 restarts the trophy's animation every second;
        // otherwise it follows the running gameClock.
        drawTrophy (g, { 146, facts.trophyY, 28, 26 }, invite ? std::fmod (view.play.phaseClock, 1.0f) : view.play.gameClock);
    }
}

void drawTitleScores (juce::Graphics& g, const GameView& view, const ScreenInk& ink, float t)
{
    const auto& facts = view.facts;
    text (g, "HI-SCORE", 312, 448, ink.red, alignRight);
    text (g, formatScoreDigits ((double) facts.countUpScore), 312, 464, ink.ink, alignRight);

    // The world rank needs all four conditions, so a best score that has no rank or is zero shows
    // nothing.
    if (facts.clearedTenStages && facts.bestScoreWorldRank > 0 && view.progress.hiScore > 0 && t > 2.4f)
    {
        text (g, "WORLD", 8, 448, ink.red, alignLeft);
        text (g, "#" + juce::String (facts.bestScoreWorldRank), 8, 464, ink.ink, alignLeft);
    }
    if (view.progress.crownEarned)
        drawSprite (g, view.sprites.crown(), 196.0f, 446.0f, 18);
}

/** A friend of the intro as the grid shows it: grey in the second lap. */
juce::Image introImage (const GameView& view, int kind, int frame)
{
    return view.play.stageNumber > 256 ? view.sprites.castGreyFrame (kind, frame) : view.sprites.castFrame (kind, 0, frame);
}

void drawIntroTitleCard (juce::Graphics& g, const GameView& view, const ScreenInk& ink)
{
    const auto& play = view.play;
    // A lesson replaces the whole card with PRACTICE and its title; no stage number is drawn.
    if (play.lesson.lessonMode)
    {
        text (g, "PRACTICE", 160, 200, ink.red);
        drawPixelText (g, view.glyphs, view.facts.lessonTitle, 160, 222, ink.ink, 2);
        return;
    }
    if (play.timeAttack)
        text (g, "TIME ATTACK", 160, 200, ink.red);
    text (g, "STAGE " + juce::String (play.stageNumber), 160, 228, ink.ink);
}

void drawFlyingFriend (juce::Graphics& g, const GameView& view, const StageIntroEntry& entry, float t)
{
    const auto& play = view.play;
    const int friends = (int) play.rescueTargets.size();
    // scale stretches every phase of the flight, so a larger scale slows the whole flight down.
    const float scale = getFriendScale (friends);
    const float cell = (float) getFriendCellSize (friends);
    const float gx = getFriendRowX (entry.targetIndex, friends), gy = getFriendRowY (entry.targetIndex, friends);
    // u is the time since this cue started.
    const float u = t - entry.start;

    struct Spot { float x, y, size; };
    Spot from { 160.0f, 236.0f, 208.0f };
    float e = 0.0f;
    if (entry.firstOfKind)
    {
        // It pops up big in the middle, holds, then flies to its cell.
        from.size = 320.0f;
        // With scale 1 and u = 0.05 the size is (0.275 + 0.45) * 320 = 232. It grows from 144 to
        // 320 by 0.1 s, holds until 0.3 s, then e eases in quadratically over 0.26 s.
        if (u < 0.1f * scale)
            from.size = (0.55f * u / (0.1f * scale) + 0.45f) * 320.0f;
        if (u >= 0.3f * scale)
            e = std::pow (std::min (1.0f, (u - 0.3f * scale) / (0.26f * scale)), 2.0f);
    }
    else
    {
        // A friend whose kind has already flown starts at 208 px and leaves at once.
        e = std::pow (std::min (1.0f, u / (0.26f * scale)), 2.0f);
    }
    // The position and the size share the same e, so at e = 1 the sprite lands exactly on its cell
    // at the cell's size.
    const float cx = from.x + (gx - from.x) * e, cy = from.y + (gy - from.y) * e;
    const int size = (int) std::nearbyint (from.size + (cell - from.size) * e);
    // The sprite swaps between two frames every 160 ms of gameClock.
    const int frame = (int) (play.gameClock * 1000.0f / 160.0f) % 2;
    drawSprite (g, introImage (view, entry.kind, frame), cx - (float) size / 2.0f, cy - (float) size / 2.0f, size);
}

void drawIntroFriends (juce::Graphics& g, const GameView& view, float t)
{
    const auto& play = view.play;
    const int friends = (int) play.rescueTargets.size();
    const int cell = getFriendCellSize (friends);
    g.setColour (juce::Colours::black);
    // Every finished cue stays drawn in its cell with frame 0.
    for (const auto& entry : view.phases.introCues)
        if (t >= entry.end)
            drawSprite (g, introImage (view, entry.kind, 0), getFriendRowX (entry.targetIndex, friends) - (float) cell / 2.0f,
                        getFriendRowY (entry.targetIndex, friends) - (float) cell / 2.0f, cell);

    // Only the first cue whose start <= t < end is drawn in flight; cues that have not started are
    // not drawn.
    const auto flying = std::find_if (view.phases.introCues.begin(), view.phases.introCues.end(),
                                      [t] (const StageIntroEntry& e) { return e.start <= t && t < e.end; });
    if (flying != view.phases.introCues.end())
        drawFlyingFriend (g, view, *flying, t);
}
} // namespace

void drawTitleScreen (juce::Graphics& g, const GameView& view, const ScreenInk& ink)
{
    // Without the clean logo nothing is drawn; its size also sets where and how big titleLogo is
    // drawn.
    const auto& clean = view.sprites.logoClean();
    if (! clean.isValid())
        return;
    const float t = view.play.phaseClock;
    const int w = 2 * clean.getWidth(), h = 2 * clean.getHeight();
    // Twice the sprite's size, centred and moved one pixel left, then rounded down to even: w =
    // 200 gives 59 & ~1 = 58.
    const int left = ((320 - w) / 2 - 1) & ~1;
    // Rises 260 px per second from 520 and stops at 56; at t = 1 the logo is at y 260.
    const int y = std::max (56, (int) std::nearbyint (520.0f - 260.0f * t));

    if (const auto& logo = view.facts.titleLogo; logo.isValid())
    {
        g.setColour (juce::Colours::black);
        drawImageScaled (g, logo, left, y, w, h);
    }
    if (y > 56)
        return; // the logo still rises

    drawTitleItems (g, view, ink, t);
    drawTitleScores (g, view, ink, t);
}

void drawStartScreen (juce::Graphics& g, const GameView& view, const ScreenInk& ink)
{
    const auto& phases = view.phases;
    text (g, "BONUS GAME", 160, 228, ink.ink);
    // A pending resume shows the stage asked for; otherwise stage 1.
    text (g, "STAGE " + juce::String (phases.resumePending ? phases.resumeStageAsked : 1), 160, 256, ink.ink);
}

void drawStageIntro (juce::Graphics& g, const GameView& view, const ScreenInk& ink)
{
    const float t = view.play.phaseClock;
    // quickStart skips the 1.7 s title card and goes straight to the friends.
    if (! view.play.quickStart && t < 1.7f)
    {
        drawIntroTitleCard (g, view, ink);
        return;
    }
    drawIntroFriends (g, view, t);
    // The lesson overlay is an optional callback and is drawn only when one is set.
    if (view.facts.drawLessonOverlay)
        view.facts.drawLessonOverlay (g);
}

} // namespace morva::game
