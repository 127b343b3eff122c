/*
 * Paints the running stage in fixed layers, each helper reading the shared GameView and nothing
 * else. drawPlayScreen calls them from back to front, so a later layer covers an earlier one: the
 * FEVER band and portrait first, then targets, stacks, King and pieces, then the held items, the
 * texts and the bonus show. drawKing hands a KingLabel forward, and drawKingLabel draws it only
 * after the standing pieces and chasers, so the charge count stays above them. Most helpers that
 * change the colour put it back to opaque black on leaving. drawTimeUpScreen repeats a reduced,
 * still set of the same layers.
 */
#include "PlayScreen.h"

#include "CountUpLine.h"
#include "KingPainter.h"
#include "PiecePainter.h"
#include "PixelDrawing.h"
#include "PixelFonts.h"
#include "RescueTargets.h"
#include "ScoreFooter.h"
#include "SuperBonusPainter.h"
#include "core/BoardGeometry.h"
#include "core/GameNumbers.h"
#include "sprites/GameSprites.h"
#include "story/GameStory.h"
#include "text/UiText.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morva::game
{
namespace
{
constexpr float pi = std::numbers::pi_v<float>;
constexpr juce::uint32 orange = 0xffe07818, gold = 0xfff8b800, green = 0xff1a9e46, teal = 0xff40e0d0;

// With the default rounding mode, halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int nearest (float v) noexcept
{
    return (int) std::nearbyint (v);
}

// Rounds to the nearest even integer with halves going up: 3 gives 4, 4.9 gives 4, 5 gives 6.
int snap (float v) noexcept
{
    return (int) std::floor (v / 2.0f + 0.5f) * 2;
}

// A 3 x 3 block centred on the rounded point.
void dot3 (juce::Graphics& g, float x, float y)
{
    g.fillRect (nearest (x) - 1, nearest (y) - 1, 3, 3);
}

bool feverOn (const GameView& view) noexcept
{
    return view.fever.feverTimer > 0.0f;
}

bool superShowRunning (const PlayState& play) noexcept
{
    return play.bonusShowTimer > 0.0f && play.superBonusShow;
}

// The chain counts as alive only in the play phase, with a chain running and the last delivery no
// more than 5 s of stage clock ago.
PieceLook pieceLook (const GameView& view)
{
    const auto& play = view.play;
    const bool chainAlive = play.phase == BimsyPhase::play && play.chainCount > 0 && play.stageClock - view.scoring.lastDeliveryClock <= 5.0f;
    return { view.sprites, play.gameClock, view.phases.useFadedSprites, chainAlive, &view.story.getColourRestore() };
}

// Uses the faded frame only when it exists; an invalid faded image falls back to the normal
// standing frame.
juce::Image standingImage (const GameView& view, int kind)
{
    if (view.phases.useFadedSprites)
        if (auto faded = view.sprites.fadedCastFrame (kind, 0, 0); faded.isValid())
            return faded;
    return view.sprites.castFrame (kind, 0, 0);
}

bool isStanding (const Piece& p) noexcept
{
    return p.alive && p.entered && ! p.held && ! p.merged && ! p.away;
}

//==============================================================================
void drawFeverBand (juce::Graphics& g, const GameView& view)
{
    // The band spans 320 px at a full timer and shrinks to 0 as the timer runs out; the max keeps
    // a zero length from dividing by zero.
    if (! feverOn (view))
        return;
    const auto& play = view.play;
    const int w = nearest (view.fever.feverTimer * 320.0f / std::max (view.fever.feverLength, 0.001f));
    for (int i = 0; i < 7; ++i)
    {
        // Integer edges make the seven bands tile with no gaps: for w = 160 the edges are 0, 22,
        // 45, 68, 91, 114, 137, 160.
        const int x0 = i * w / 7, x1 = (i + 1) * w / 7;
        // Each band is offset by 1/7 of the hue circle, and the whole band turns once every 2 s of
        // game clock.
        const float hue = std::fmod (play.gameClock * 0.5f + (float) i / 7.0f, 1.0f);
        g.setColour (juce::Colour::fromHSV (hue, 0.62f, 1.0f, 0.85f));
        g.fillRect (x0, 0, x1 - x0, 130);
    }
}

void drawPortrait (juce::Graphics& g, const GameView& view)
{
    const auto& play = view.play;
    const int wrapped = wrapStageNumber (play.stageNumber);
    const int first = play.nextTargetIndex;
    const bool lessonStart = view.facts.lessonAtFirstStep;
    // Shown from wrapped stage 3, or at a lesson's first step, below wrapped stage 256, with a
    // valid next target, and never during the super bonus show.
    if (! (wrapped >= 3 || lessonStart) || wrapped >= 256 || first < 0 || first >= (int) play.rescueTargets.size()
        || superShowRunning (play))
        return;

    // Alpha ramps 0.125 per stage: stage 3 gives 0.125, stage 10 and above give 1.
    float a = lessonStart ? 1.0f : std::clamp ((float) (wrapped - 2) * 0.125f, 0.0f, 1.0f);
    if (feverOn (view))
        a = 1.0f;
    // The colour set before drawSprite carries alpha a x 0.45.
    g.setColour (juce::Colours::black.withAlpha (a * 0.45f));
    // 288 px wide at x 16; getPortraitDropOffset pushes it down until it clears the target grid.
    drawSprite (g, standingImage (view, play.rescueTargets[(size_t) first].kind), 16.0f,
                84.0f + (float) getPortraitDropOffset (view, 288), 288);
    g.setColour (juce::Colours::black);
}

int findBiggestStack (const PlayState& play)
{
    // Only stacks of more than 3 members qualify; the strict > keeps the first of equal sizes, the
    // held stack is skipped, and -1 means none.
    int biggest = -1;
    size_t most = 3;
    for (size_t i = 0; i < play.posStacks.size(); ++i)
        if ((int) i != play.heldStack && play.posStacks[i].members.size() > most)
        {
            most = play.posStacks[i].members.size();
            biggest = (int) i;
        }
    return biggest;
}

void drawSparkRing (juce::Graphics& g, const PosStack& s, int box, float clock)
{
    // Works in fifth-second steps and hides the ring in one step of every three, making it
    // flicker.
    if ((int) (clock * 5.0f) % 3 == 0)
        return;
    g.setColour (juce::Colour (gold));
    for (int i = 0; i < 8; ++i)
    {
        // Eight points spaced evenly, the ring turning 0.4 rad per step.
        const float a = (float) i * 2.0f * pi / 8.0f + std::floor (clock * 5.0f) * 0.4f;
        const float cx = s.x + std::cos (a) * 0.72f * (float) box;
        // An ellipse flattened to 0.7 in height, centred 0.35 box above the stack's lifted foot.
        const float cy = s.y - s.lift - 0.35f * (float) box + std::sin (a) * 0.72f * (float) box * 0.7f;
        g.fillRect (nearest (cx - 2.0f), nearest (cy - 2.0f), 4, 4);
    }
    g.setColour (juce::Colours::black);
}

void drawSmallStack (juce::Graphics& g, const GameView& view, const PosStack& s, int box)
{
    // The sprite's top is 0.75 box above the lifted foot, so its bottom edge sits a quarter box
    // below it.
    drawSprite (g, getStackImage (view, s), s.x - (float) box / 2.0f, s.y - s.lift - 0.75f * (float) box, box);
}

void drawStacks (juce::Graphics& g, const GameView& view)
{
    const auto& play = view.play;
    const int biggest = findBiggestStack (play);
    for (size_t i = 0; i < play.posStacks.size(); ++i)
    {
        // The held stack is drawn later by drawHeldStack, in front of the pieces.
        if ((int) i == play.heldStack)
            continue;
        const auto& s = play.posStacks[i];
        const int count = (int) s.members.size();
        const int box = getStackBoxWidth (count);
        if ((int) i == biggest)
            drawSparkRing (g, s, box, play.gameClock);
        // A shadow only when lifted more than 2 px.
        if (s.lift > 2.0f)
            drawSpriteShadow (g, s.x, s.y, box * 7 / 16);
        // Stacks of more than 16 are drawn as a King by drawBigStack.
        if (count <= 16)
            drawSmallStack (g, view, s, box);
        else
            drawBigStack (g, view, s, s.y - s.lift);
    }
}

void drawDustPuffs (juce::Graphics& g, const GameView& view)
{
    for (const auto& d : view.play.dustPuffs)
    {
        // Six frames across 0.45 s: age 0.2 gives 2.67, hence frame 2; the clamp holds frame 5 for
        // older puffs.
        const int frame = std::clamp ((int) (d.age / 0.45f * 6.0f), 0, 5);
        drawSprite (g, view.sprites.dustFrame (frame, d.mirrored), d.x - 16.0f, d.y - 24.0f, 32);
    }
}

/** What layer 7 leaves for the label over the King. */
struct KingLabel
{
    // False means no label is drawn; it is the default drawKing returns on every early exit.
    bool shown = false;
    // x and y place the count text; kingY is the King's drawn foot line, handed to
    // drawKingSuction.
    float x = 0.0f, y = 0.0f, kingY = 0.0f;
    // size is the King's width in px; rows is its gauge row count.
    int size = 0, rows = 0;
};

void drawKingFlip (juce::Graphics& g, const GameView& view, float x, float y, int w)
{
    // p runs 0 to 1 across the first 0.6 s of the bonus timer, picking one of five flip frames.
    const float p = std::clamp (view.play.kingBonusTimer / 0.6f, 0.0f, 1.0f);
    drawSpriteShadow (g, x, y, w * 7 / 16);
    // The sine lifts the King in an arc that peaks 110 px up at p = 0.5.
    drawKingFlipFrame (g, { view.sprites, view.play.gameClock }, std::clamp ((int) (p * 5.0f), 0, 4), x,
                       y - std::sin (p * pi) * 110.0f, w);
}

KingLabel drawKing (juce::Graphics& g, const GameView& view)
{
    const auto& play = view.play;
    const auto& king = play.kingPos;
    if (! king.exists)
        return {};
    const int w = getKingSize (king);
    const float clock = play.gameClock;
    const KingLook look { view.sprites, clock };
    float x = king.x, y = king.y - king.lift;
    // A negative kingBonusTimer means no flip; from 0 up the flip replaces the normal King and no
    // label is given.
    if (play.kingBonusTimer >= 0.0f)
    {
        drawKingFlip (g, view, x, y, w);
        return {};
    }

    const bool moving = king.hopT >= 0.0f;
    if (moving)
    {
        const float m = king.hopT;
        // Horizontal motion eases in with m squared; the vertical adds a parabola 160 m (1 - m),
        // at most 40 px up at m = 0.5.
        x = king.hopFromX + (king.x - king.hopFromX) * m * m;
        y = king.hopFromY + (king.y - king.hopFromY) * m * m - 160.0f * m * (1.0f - m);
    }
    const bool taking = play.kingHeld;
    // While taking, the King shakes 2 px right every other tenth of a second.
    const float dx = taking ? 2.0f * (float) ((int) (clock * 10.0f) % 2) : 0.0f;
    drawSpriteShadow (g, x, y, w * 7 / 16);
    const float flash = view.king.kingPulseTimer;
    // The flash runs 0.7 s from a pulse timer of 0 and is suppressed during a hop.
    const bool flashing = flash >= 0.0f && flash < 0.7f && ! moving;
    if (flashing)
        drawKingFlash (g, look, x + dx, y, w, flash);
    else
        drawKingPos (g, look, x + dx, y, w);
    if (moving)
        return {};

    const int rows = getKingGaugeRows (view);
    if (rows > 0)
        drawKingRainbowRows (g, look, x + dx, y, w, rows, clock, play.chargeBurst && rows < 18);
    // Shines when the King is full or the gauge shows 18 rows, unless it is flashing.
    if (! flashing && (isKingPosFull (king) || rows >= 18))
        drawKingShine (g, look, x + dx, y, w, ! taking && play.chargeCount <= 0);

    // A label exists only while the King is held and has a positive charge count.
    if (! taking || play.chargeCount <= 0)
        return {};
    const int scale = getKingPixelScale (w);
    // The text sits 20 pixel cells plus 18 px above the King's base line.
    return { true, x, (float) (getKingBaseY (y, scale) - 20 * scale - 18), y, w, rows };
}

void drawStandingPieces (juce::Graphics& g, const GameView& view)
{
    const auto& play = view.play;
    std::vector<const Piece*> standing;
    for (const auto& p : play.pieces)
        if (isStanding (p))
            standing.push_back (&p);
    // Sorting by foot y draws lower pieces later and so in front; stable_sort keeps the pieces'
    // order among equal y.
    std::stable_sort (standing.begin(), standing.end(), [] (const Piece* a, const Piece* b) { return a->y < b->y; });

    const auto look = pieceLook (view);
    for (const auto* p : standing)
    {
        const float dropTimer = p->age - 1.0f;
        if (p->appearTimer > 0.0f)
        {
            // t runs from 0 at an appear timer of 0.5 to 1 at 0; above 0.5 nothing is drawn yet.
            const float t = (0.5f - p->appearTimer) * 2.0f;
            if (t >= 0.0f)
                drawPieceSprout (g, look, p->kind, nearest (p->x - 16.0f), nearest (p->y), t, true);
        }
        else if (play.phase == BimsyPhase::deal && dropTimer < 0.25f)
        {
            // Dealt friends grow up from their foot line in a quarter second.
            const int size = nearest (std::min (1.0f, 4.0f * std::max (dropTimer, 0.0f)) * 32.0f);
            // The foot stays 8 px below y while the sprite grows upward.
            drawSprite (g, standingImage (view, p->kind), p->x - (float) size / 2.0f, p->y - (float) size + 8.0f, size);
        }
        else
        {
            if (p->lift > 2.0f)
                drawSpriteShadow (g, p->x, p->y, 16);
            drawPiece (g, *p, look);
        }
    }
}

void drawChasersAndFlashes (juce::Graphics& g, const GameView& view)
{
    const auto& play = view.play;
    const auto look = pieceLook (view);
    for (const auto& c : play.chasers)
        if (c.alive)
            drawPiece (g, c, look);

    for (const auto& f : view.scoring.deliveryLog)
    {
        const float age = play.gameClock - f.time;
        // Each delivery flashes its frame for 0.13 s of game clock from its logged time.
        if (age < 0.0f || age >= 0.13f)
            continue;
        // facing is clamped to 0..3.
        drawSprite (g, view.sprites.castFrame (f.kind, std::clamp (f.facing, 0, 3), 0), f.x - 16.0f, f.y - 24.0f, 32);
    }
}

void drawKingLabel (juce::Graphics& g, const GameView& view, const KingLabel& label)
{
    if (! label.shown)
        return;
    const auto& play = view.play;
    const int open = view.facts.openTargets;
    // With no open targets the progress counts as full.
    const float progress = open > 0 ? (float) play.chargeCount / (float) open : 1.0f;
    drawKingSuction (g, play.pieces, label.x, label.kingY, label.size, label.rows, progress, play.chargeBurst, play.gameClock);
    // From 256 upward the count cycles through rainbow colours.
    const auto colour = play.chargeCount >= 256 ? rainbowColourAt (play.gameClock, 0) : orange;
    // snap puts the centre on an even x so the scale-2 text starts on the even grid.
    drawSmallText (g, juce::String (play.chargeCount), snap (label.x), (int) label.y, 2, colour, alignCentre, 0);
}

void drawTakeFlights (juce::Graphics& g, const GameView& view)
{
    const auto& play = view.play;
    const auto& king = play.kingPos;
    const float clock = play.gameClock;
    // The flyers aim at a point above the King that rises with its level: level 0 gives 25.6 px.
    const float rise = 0.4f * (float) (4 + 2 * getKingLevel (king.count)) * 16.0f;
    const float tx = king.x, ty = king.y - rise;

    for (const auto& f : view.king.gulpFlyers)
    {
        // Each flyer waits out its delay, then flies for 0.35 s.
        const float u = f.t - f.delay;
        if (u < 0.0f)
            continue;
        const float p = std::min (1.0f, u / 0.35f);
        // The q-squared path starts slow and speeds up toward the King.
        const auto along = [&] (float q) { return juce::Point<float> (f.x + (tx - f.x) * q * q, f.y + (ty - f.y) * q * q); };
        const auto at = along (p);
        if (f.fromBoard)
        {
            g.setColour (juce::Colour (teal));
            for (int i = 1; i <= 2; ++i)
            {
                // Two trail dots sampled 0.07 and 0.14 of the flight behind, clamped at the start.
                const auto trail = along (std::max (0.0f, p - 0.07f * (float) i));
                dot3 (g, trail.x, trail.y);
            }
            // Shrinks from 32 px to 8 px at arrival, never below 8.
            const int size = std::max (8, (int) ((1.0f - 0.75f * p) * 32.0f));
            g.setColour (juce::Colours::black);
            drawSprite (g, view.sprites.castFrame (f.kind, 0, (int) (clock * 12.0f) % 2), at.x - (float) size / 2.0f,
                        at.y - (float) size / 2.0f, size);
        }
        else
        {
            g.setColour (juce::Colour (teal).withAlpha (1.0f - 0.5f * p));
            // Three dots spiral in from a 26 px radius to the target while fading to half alpha;
            // f.delay offsets their angle per flyer.
            const float r = (1.0f - p) * 26.0f;
            for (int i = 0; i < 3; ++i)
            {
                const float c = p * 9.0f + f.delay * 37.0f + (float) i * 2.1f;
                dot3 (g, at.x + std::cos (c) * r, at.y + std::sin (c) * r * 0.6f);
            }
        }
    }
    g.setColour (juce::Colours::black);
}

void drawHeldPiece (juce::Graphics& g, const GameView& view)
{
    const auto& play = view.play;
    // An index outside the pieces means nothing is held.
    if (play.heldPiece < 0 || play.heldPiece >= (int) play.pieces.size())
        return;
    const auto& p = play.pieces[(size_t) play.heldPiece];
    drawSpriteShadow (g, p.x, p.y, 18);
    drawPiece (g, p, pieceLook (view));
}

void drawAimLines (juce::Graphics& g, const GameView& view)
{
    const auto& play = view.play;
    // Aim lines appear only during FEVER with a valid held stack.
    if (! feverOn (view) || play.heldStack < 0 || play.heldStack >= (int) play.posStacks.size())
        return;
    const auto& held = play.posStacks[(size_t) play.heldStack];
    const float clock = play.gameClock;
    for (size_t j = 0; j < play.posStacks.size(); ++j)
    {
        if ((int) j == play.heldStack)
            continue;
        const auto& s = play.posStacks[j];
        const float topY = s.y - s.lift;
        const float d = std::hypot (held.x - s.x, held.y - topY);
        // Only stacks between 8 and 110 px from the held stack get a line.
        if (d < 8.0f || d >= 110.0f)
            continue;
        g.setColour (juce::Colour::fromHSV (std::fmod (clock * 0.6f + (float) j * 0.17f, 1.0f), 0.75f, 1.0f, 1.0f));
        // Dots every 9 px from the stack toward the held one, crawling 46 px per second.
        for (float along = std::fmod (clock * 46.0f, 9.0f); along < d; along += 9.0f)
            dot3 (g, s.x + (held.x - s.x) * along / d, topY + (held.y - topY) * along / d);
        // A ring of eight dots blinks on for one sixth of a second in every two.
        if ((int) (clock * 6.0f) % 2 == 0)
        {
            const float box = (float) getStackBoxWidth ((int) s.members.size());
            for (int i = 0; i < 8; ++i)
            {
                const float a = (float) i * 2.0f * pi / 8.0f;
                dot3 (g, s.x + std::cos (a) * 0.6f * box, topY - 0.3f * box + std::sin (a) * 0.6f * box * 0.7f);
            }
        }
    }
    g.setColour (juce::Colours::black);
}

void drawHeldStack (juce::Graphics& g, const GameView& view)
{
    const auto& play = view.play;
    if (play.heldStack < 0 || play.heldStack >= (int) play.posStacks.size())
        return;
    const auto& s = play.posStacks[(size_t) play.heldStack];
    const int count = (int) s.members.size();
    const int box = getStackBoxWidth (count);
    // A wider shadow (box / 2) than the 7/16 of unheld stacks.
    drawSpriteShadow (g, s.x, s.y, box / 2);
    if (count > 16)
    {
        drawBigStack (g, view, s, s.y - s.lift);
        return;
    }
    // The held sprite is mirrored on the left half of the 320 px screen.
    const auto image = view.sprites.stackFrame (s.x >= 160.0f ? GameSprites::stackHeld : GameSprites::stackHeldMirrored);
    drawSprite (g, image, s.x - (float) box / 2.0f, s.y - s.lift - 0.75f * (float) box, box);
}


void drawStageLabel (juce::Graphics& g, const GameView& view, const ScreenInk& ink)
{
    const auto& play = view.play;
    // Shown through the deal and the first 0.5 s of play, and never with the menu open or while
    // the colour restore is active.
    const bool opening = play.phase == BimsyPhase::deal || (play.phase == BimsyPhase::play && play.stageClock < 0.5f);
    if (view.facts.menuOpen || view.story.getColourRestore().active || ! opening)
        return;
    // Lesson numbers are shown counting from 1.
    const auto label = play.lesson.lessonMode ? "LESSON " + juce::String (play.lesson.lessonNumber + 1)
                                              : "STAGE " + juce::String (play.stageNumber);
    drawSmallText (g, label, 160, 256, 2, ink.ink, alignCentre, 0xffffffff);
    const float t = play.phaseClock;
    // START! blinks in eighth-second steps for the first 0.35 s of the phase, then stays; it is
    // hidden while a colour restore is pending.
    if (! view.phases.colourRestorePending && (t > 0.35f || (int) (t * 8.0f) % 2 == 0))
        drawSmallText (g, "START!", 160, 288, 2, ink.ink, alignCentre, 0xffffffff);
}

void drawConfetti (juce::Graphics& g, const FeverState& fever)
{
    static constexpr juce::uint32 colours[6] { 0xffe7005b, 0xfff8b800, 0xff00ab00, 0xff0078f8, 0xff9878f8, 0xfff87800 };
    for (const auto& c : fever.confetti)
    {
        // The clamp keeps any colour index inside the six entries.
        g.setColour (juce::Colour (colours[std::clamp (c.colour, 0, 5)]));
        // Each piece sways up to 6 px sideways with its phase and is a square of side shape.
        g.fillRect (nearest (c.x + std::sin (c.phase) * 6.0f), nearest (c.y), c.shape, c.shape);
    }
    g.setColour (juce::Colours::black);
}

void drawStar (juce::Graphics& g, const GameView& view)
{
    const auto& star = view.fever.star;
    if (! star.active)
        return;
    const float clock = view.play.gameClock;
    drawSpriteShadow (g, star.x, star.baseY, 20);
    // The size pulses between 40 and 44 px eight times a second; three frames cycle six times a
    // second.
    const int size = 40 + 4 * ((int) (clock * 8.0f) % 2);
    drawSprite (g, view.sprites.star ((int) (clock * 6.0f) % 3), star.x - (float) size / 2.0f,
                star.baseY - star.height - 0.75f * (float) size, size);
}

void drawReach (juce::Graphics& g, const GameView& view)
{
    const auto& fever = view.fever;
    // REACH! blinks while the warning timer runs, only before FEVER and before the star appears.
    if (fever.starWarnTimer > 0.0f && ! feverOn (view) && ! fever.star.active && (int) (view.play.gameClock * 8.0f) % 2 == 0)
        drawSmallText (g, "REACH!", 160, 148, 3, orange, alignCentre, 0);
}

void drawKingBonus (juce::Graphics& g, const GameView& view)
{
    const auto& play = view.play;
    if (play.bonusShowTimer <= 0.0f)
        return;
    // e is the time since the bonus show began.
    const float e = view.king.bonusShowLength - play.bonusShowTimer;
    if (play.superBonusShow)
    {
        drawSuperBonusShow (g, view, e);
        return;
    }
    const float clock = play.gameClock;
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillRect (0, 130, 320, 350);
    // MAGNET blinks off in one sixth-second step of every three.
    if ((int) (clock * 6.0f) % 3 != 0)
        drawSmallText (g, "MAGNET X" + juce::String (view.king.gulpSavedCount), 160, 176, 2, orange, alignCentre, 0);
    // The shown points count up linearly over 0.9 s: at e = 0.45 half the points show.
    const auto amount = (std::int64_t) ((double) view.king.gulpPoints * std::min (1.0, (double) e / 0.9));
    drawSmallText (g, "+" + juce::String (amount), 160, 200, 2, 0xfff8f8f8, alignCentre, 0);
    drawCountUpLine (g, view.glyphs, getUiText (16, view.language), view.king.bonusShowPoints, e, { 0.8f, 1.0f, 1.8f }, 236, 4,
                     0xfff8f8f8, clock);
    drawKingPosOnBoard (g, view);
}
} // namespace

//==============================================================================
juce::String formatClockText (float seconds)
{
    // Rounds up to tenths; the 1e-4 keeps 2.0 at 20 tenths instead of 21, while 2.01 becomes 21.
    // Negative times show 0.0.
    const double tenths = std::max (0.0, std::ceil (10.0 * (double) seconds - 1.0e-4));
    // Padded to four characters: 9.9 becomes " 9.9".
    return juce::String (tenths / 10.0, 1).paddedLeft (' ', 4);
}

juce::Image getStackImage (const GameView& view, const PosStack& stack)
{
    // A stack on the ground counts its hop clock from the moment it landed.
    const bool justLanded = stack.lift <= 0.0f && stack.hopClock > 0.0f && stack.hopClock < 0.09f;
    // More than 4 px up gives the air frame; on the ground within 0.09 s of landing gives the land
    // frame; a lift between 0 and 4 keeps the ground frame.
    const int frame = stack.lift > 4.0f ? GameSprites::stackAir : justLanded ? GameSprites::stackLand : GameSprites::stackGround;
    return view.sprites.stackFrame (frame);
}

void drawBigStack (juce::Graphics& g, const GameView& view, const PosStack& stack, float y)
{
    const int count = (int) stack.members.size();
    const int box = getStackBoxWidth (count);
    const KingLook look { view.sprites, view.play.gameClock };
    drawKingPos (g, look, stack.x, y, box);
    // The cap does not change the test: it holds once 10 x count reaches 256, that is from 26
    // members.
    if (std::min (10 * count, 256) >= 256)
        drawKingShine (g, look, stack.x, y, box, true);
}

void drawStackShadowBar (juce::Graphics& g, float x, float y, int boxSize)
{
    // 7/16 of the box wide, 4 px high, 2 px below the foot; alpha 0x24 is 36 of 255.
    const int s = boxSize * 7 / 16;
    g.setColour (juce::Colour (0x24000000));
    g.fillRect (nearest (x - (float) s / 2.0f), nearest (y + 2.0f), s, 4);
    g.setColour (juce::Colours::black);
}

void drawPlayClock (juce::Graphics& g, const GameView& view, const ScreenInk& ink)
{
    const auto& play = view.play;
    const float v = play.phase == BimsyPhase::deal ? play.timeLimit : play.timeLeft;
    // Green while the time bonus popup runs, red at 5.05 s or less, otherwise the ink colour.
    const juce::uint32 colour = view.scoring.timeBonusPopupTimer > 0.0f ? green : v <= 5.05f ? ink.red : ink.ink;
    drawSmallText (g, formatClockText (v), 160, 16, 2, colour, alignCentre, ink.paper);
}


void drawPlayScreen (juce::Graphics& g, const GameView& view, const ScreenInk& ink)
{
    // The order below is the paint order, back to front.
    drawFeverBand (g, view);
    drawPortrait (g, view);
    drawRescueTargets (g, view, false);
    drawStacks (g, view);
    drawDustPuffs (g, view);
    drawKingCandidates (g, view);
    // The King goes before the standing pieces so pieces can cover it, but its label waits until
    // after the chasers.
    const auto label = drawKing (g, view);
    drawStandingPieces (g, view);
    drawChasersAndFlashes (g, view);
    drawKingLabel (g, view, label);
    drawTakeFlights (g, view);
    drawHeldPiece (g, view);
    drawAimLines (g, view);
    drawHeldStack (g, view);
    drawPlayClock (g, view, ink);
    drawStageLabel (g, view, ink);
    drawConfetti (g, view.fever);
    drawStar (g, view);
    drawReach (g, view);
    drawKingBonus (g, view);
    drawScoreFooter (g, view);
    // The colour-restore show draws itself over the deal while it runs (its painter comes with
    // the show).
}

void drawTimeUpScreen (juce::Graphics& g, const GameView& view, const ScreenInk& ink)
{
    const auto& play = view.play;
    drawRescueTargets (g, view, false);
    // Every stack, the held one included, is drawn with the small sprite and a flat shadow bar,
    // with no lift and no King form for big stacks.
    for (const auto& s : play.posStacks)
    {
        const int box = getStackBoxWidth ((int) s.members.size());
        drawStackShadowBar (g, s.x, s.y, box);
        drawSmallStack (g, view, s, box);
    }
    drawKingCandidates (g, view);
    drawKingPosOnBoard (g, view);

    const auto look = pieceLook (view);
    for (const auto& p : play.pieces)
        if (isStanding (p))
            drawPiece (g, p, look);
    for (const auto& c : play.chasers)
        if (c.alive)
            drawPiece (g, c, look);

    // The clock is fixed at 0.0.
    drawSmallText (g, "0.0", 160, 16, 2, ink.red, alignCentre, 0);
    // TIME UP! blinks in quarter-second steps.
    if ((int) (play.phaseClock * 4.0f) % 2 == 0)
        drawSmallText (g, "TIME UP!", 160, 232, 2, ink.red, alignCentre, ink.paper);
    drawScoreFooter (g, view);
}

} // namespace morva::game
