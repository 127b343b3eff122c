/*
 * Draws the lesson-mode overlay and hit-tests it: pointers at what the lesson wants touched, the
 * result buttons after a clear, and the heroine with her caption bubble. draw is called once per
 * layer and keeps only the call whose topLayer matches where the overlay belongs, then goes
 * through drawPointer, drawResultButtons and drawGuide in that order. All state is read from
 * PlayState's lesson fields and the view, so nothing is stored between frames. captionWidth is
 * shared by isPointOnUi and drawGuide, so the bubble's hit area and its drawn frame have the same
 * width.
 */
#include "LessonGuide.h"

#include "core/BoardGeometry.h"
#include "core/Lessons.h"
#include "core/PlayContext.h"
#include "paint/PixelDrawing.h"
#include "paint/RoundButton.h"
#include "sprites/GameSprites.h"
#include "text/PixelText.h"

#include <cmath>

namespace morva::game
{
namespace
{
// True in even periods of length 1/rate seconds: with rate 3 and clock 0.5, floor(1.5) is 1, so it
// is off. A negative clock gives a remainder of -1, so it is also off.
bool blinkOn (float clock, float rate) noexcept
{
    return ((long) std::floor (clock * rate)) % 2 == 0;
}

// Rounds to the nearest even integer: 5 gives 2*floor(3) = 6, 3.9 gives 2*floor(2.45) = 4.
int evenRound (float v) noexcept
{
    return 2 * (int) std::floor (v / 2.0f + 0.5f);
}

// JUCE draws the 2-pixel line inside r, so callers expand r when the outline must clear its
// target.
void outline (juce::Graphics& g, juce::Rectangle<int> r, juce::uint32 colour)
{
    g.setColour (juce::Colour (colour));
    g.drawRect (r, 2);
}

// Only such pieces can take a pointer; held and merged pieces are passed over.
bool isFree (const Piece& p) noexcept
{
    return p.alive && p.entered && ! p.held && ! p.merged;
}

// Clamped smoothstep: 0.25 gives 0.0625 * 2.5 = 0.15625, and 0.5 gives 0.5.
float ease (float e) noexcept
{
    e = juce::jlimit (0.0f, 1.0f, e);
    return e * e * (3.0f - 2.0f * e);
}

juce::StringArray toLines (const std::vector<std::string>& lines)
{
    juce::StringArray out;
    for (const auto& l : lines)
        out.add (juce::String::fromUTF8 (l.c_str()));
    return out;
}
} // namespace

// The widest line at text scale 2, plus 8 pixels of margin, at least 32, rounded up to even: a
// widest line of 45 gives 53, then 54. No lines give 32.
int LessonGuide::captionWidth (const GlyphFont& glyphs, const std::vector<std::string>& lines)
{
    int widest = 0;
    for (const auto& line : toLines (lines))
        widest = std::max (widest, getPixelTextWidth (glyphs, line, 2));
    const int width = std::max (32, widest + 8);
    return width + (width & 1);
}

// Checks run in order: the band of wall rows at any x, then the heroine's 32-pixel square, then
// the bubble. The checks use the bubble's current place, not where it stands partway through a
// move in drawGuide.
bool LessonGuide::isPointOnUi (const PlayState& play, const GlyphFont& glyphs, float x, float y)
{
    const auto& lesson = play.lesson;
    if (! lesson.lessonMode)
        return false;
    const auto& spec = getLessonSpec (lesson.lessonNumber);
    if (y >= (float) (spec.firstWallRow * 32 + 136) && y <= (float) (spec.lastWallRow * 32 + 168))
        return true;
    if (! lesson.lessonBubbleShown)
        return false;

    const int place = lesson.lessonBubblePlace;
    if (juce::Rectangle<float> (16.0f, (float) getLessonHeroineY (place), 32.0f, 32.0f).contains (x, y))
        return true;
    if (lesson.lessonLines.empty() || lesson.lessonBubbleHidden)
        return false;
    const int lines = (int) lesson.lessonLines.size();
    const int h = 40 * std::max (lines, 1);
    return juce::Rectangle<float> (52.0f, (float) getLessonBubbleTop (place, lines), (float) captionWidth (glyphs, lesson.lessonLines),
                                   (float) (h + 10))
        .contains (x, y);
}

//==============================================================================
void LessonGuide::draw (juce::Graphics& g, const LessonGuideView& view, bool topLayer)
{
    const auto& play = view.play;
    const auto& lesson = play.lesson;
    if (! lesson.lessonMode)
        return;
    // Only the time-stop caption shows above the pause menu; everything else lies under it.
    const bool aboveMenu = view.menuOpen && lesson.lessonNumber == 3 && lesson.lessonStep == 5;
    // When the caption belongs above the menu, the lower-layer call draws nothing, including
    // pointers and buttons.
    if (topLayer != aboveMenu)
        return;

    if (! topLayer && play.phase == BimsyPhase::play && ! view.menuOpen)
        drawPointer (g, play, view.fever.star);
    if (! topLayer)
        drawResultButtons (g, view);
    drawGuide (g, view, topLayer);
}

void LessonGuide::drawArrow (juce::Graphics& g, const PlayState& play, int x, int y)
{
    // The arrow's top sits 12 pixels above y, made even and at least 4: y = 31 gives 19, then 18.
    const int top = std::max (4, (y - 12) & ~1);
    drawDownArrowMarker (g, x & ~1, top, blinkOn (play.gameClock, 3.0f) ? 1 : 0);
}

void LessonGuide::drawPausePointer (juce::Graphics& g, const PlayState& play, bool arrow)
{
    drawPausePointer (g, play.gameClock, arrow);
}

// The amber box frames the pause button's area, and the arrow under it bobs 2 pixels in step with
// the box's blink.
void LessonGuide::drawPausePointer (juce::Graphics& g, float clock, bool arrow)
{
    const bool b = blinkOn (clock, 3.0f);
    if (b)
        outline (g, { 128, 6, 64, 34 }, pointerAmber);
    if (arrow)
        drawUpArrowMarker (g, 160, b ? 40 : 42);
}

void LessonGuide::drawPointer (juce::Graphics& g, const PlayState& play, const StarPiece& star)
{
    const auto& lesson = play.lesson;
    const float t = play.gameClock;
    const bool b = blinkOn (t, 3.0f);
    // lessonPointer picks the target; any value outside 1..6 draws nothing.
    switch (lesson.lessonPointer)
    {
        case 1:
        {
            if (play.nextTargetIndex >= (int) play.rescueTargets.size())
                break;
            if (blinkOn (t, 4.0f))
            {
                // The rounded sine is -1, 0 or 1, so s is 28, 32 or 36. The box is s+4 wide,
                // centred near x 22: with s = 32, evenRound(6) - 2 gives a left edge of 4. k moves
                // it up to 2 pixels vertically.
                const int s = 4 * (int) std::lround (std::sin (t * 1000.0f / 130.0f)) + 32;
                const float k = std::sin (1.7f * (float) play.nextTargetIndex + 3.1f * t);
                outline (g, { evenRound (22.0f - (float) s / 2.0f) - 2, evenRound (44.0f - (float) s + 2.0f * k) - 2, s + 4, s + 4 },
                         pointerBlue);
            }
            drawUpArrowMarker (g, 22, b ? 48 : 50);
            // Lesson 0 also marks each free piece of the next rescue kind once it has settled.
            if (lesson.lessonNumber == 0 && play.nextTargetIndex < (int) play.rescueOrder.size())
            {
                const int kind = play.rescueOrder[(size_t) play.nextTargetIndex];
                for (const auto& p : play.pieces)
                    if (isFree (p) && p.kind == kind && p.settleDelay <= 0.0f)
                        drawArrow (g, play, (int) p.x, (int) (p.y - 24.0f - p.lift));
            }
            break;
        }
        case 2:
        {
            // A negative or out-of-range held index means there is nothing to pair with, so no
            // arrow is drawn.
            if (play.heldPiece < 0 || play.heldPiece >= (int) play.pieces.size())
                break;
            const auto& held = play.pieces[(size_t) play.heldPiece];
            const Piece* nearest = nullptr;
            float best = 1.0e9f;
            for (const auto& p : play.pieces)
            {
                if (&p == &held || ! isFree (p) || p.kind != held.kind)
                    continue;
                const float d = std::hypot (p.x - held.x, p.y - held.y);
                // A strict less-than keeps the first piece found when two are equally near.
                if (d < best)
                {
                    best = d;
                    nearest = &p;
                }
            }
            if (nearest != nullptr)
                drawArrow (g, play, (int) nearest->x, (int) (nearest->y - 24.0f - nearest->lift));
            break;
        }
        case 3:
        {
            const float top = star.baseY - star.height;
            // Screen y grows downward, so the arrow shows only once the star's top is at 178 or
            // below.
            if (star.active && top >= 178.0f)
                drawArrow (g, play, (int) star.x, (int) (top - 42.0f));
            break;
        }
        case 4:
        {
            const PosStack* smallest = nullptr;
            // With <=, a tie on member count goes to the last such stack in the list.
            for (const auto& stack : play.posStacks)
                if (! stack.held && (smallest == nullptr || stack.members.size() <= smallest->members.size()))
                    smallest = &stack;
            if (smallest != nullptr)
            {
                const float height = getStackRadius (smallest->members.size()) * 0.75f;
                drawArrow (g, play, (int) smallest->x, (int) (smallest->y - smallest->lift - height));
            }
            break;
        }
        case 5:
            drawPausePointer (g, play, lesson.lessonStep == 4);
            break;
        case 6:
        {
            const auto& king = play.kingPos;
            // No arrow is drawn while hopT is zero or more.
            if (! king.exists || king.hopT >= 0.0f)
                break;
            const auto zone = getKingRect (king.x, king.y - king.lift, getKingWidth (king.count));
            const auto r = juce::Rectangle<float> (zone.x, zone.y, zone.width, zone.height).toNearestInt();
            if (b)
                outline (g, r.expanded (4), pointerAmber);
            drawArrow (g, play, r.getCentreX(), r.getY() - 4);
            break;
        }
        default:
            break;
    }
}

void LessonGuide::drawResultButtons (juce::Graphics& g, const LessonGuideView& view)
{
    const auto& play = view.play;
    // Buttons appear only in the clear phase, after 0.8 s of the success timer.
    if (play.phase != BimsyPhase::clear || play.lesson.lessonSuccessTimer < 0.8f)
        return;
    const auto& buttons = view.resultButtons;
    for (const auto& button : buttons)
    {
        // A button shows pressed only while the pointer is down within a 64-pixel square of the
        // button it was pressed on.
        const bool under = std::abs (play.pointerX - (float) button.x) <= 32.0f && std::abs (play.pointerY - (float) button.y) <= 32.0f;
        const bool pressed = view.pressedButton == button.id && play.pointerDown && under;
        drawRoundButton (g, button.id, button.x, button.y, pressed, false, 14);
    }
    // A second pass draws the arrow after every button, so no button covers it.
    for (const auto& button : buttons)
        if (button.id == 2)
            drawDownArrowMarker (g, button.x, button.y - 44, blinkOn (play.gameClock, 2.0f) ? 1 : 0);
}

void LessonGuide::drawGuide (juce::Graphics& g, const LessonGuideView& view, bool topLayer)
{
    const auto& play = view.play;
    const auto& lesson = play.lesson;
    if (! lesson.lessonBubbleShown)
        return;

    // The top layer times the bubble in real seconds since the pause caption was shown; the lower
    // layer uses the lesson's own timers.
    const float sincePause = (float) ((view.nowMs - lesson.lessonPauseShownAt) / 1000.0);
    const float placeTime = topLayer ? sincePause : lesson.lessonPlaceTimer;
    const float textTime = topLayer ? sincePause : lesson.lessonTextTimer;
    const bool placeChanged = lesson.lessonPrevBubblePlace != lesson.lessonBubblePlace;

    const int lines = (int) lesson.lessonLines.size();
    // A move takes 0.4 s. Both heroine and bubble slide eased from the old place while a parabolic
    // hop lifts them, peaking at e = 0.5 with 24 * 4 * 0.25 = 24 pixels.
    const float e = juce::jlimit (0.0f, 1.0f, placeTime / 0.4f);
    const float moved = placeChanged ? ease (e) : 1.0f;
    const float hop = placeChanged && e < 1.0f ? 24.0f * 4.0f * e * (1.0f - e) : 0.0f;
    const auto between = [moved, hop] (float from, float to) { return from + (to - from) * moved - hop; };

    const float heroineY = between ((float) getLessonHeroineY (lesson.lessonPrevBubblePlace), (float) getLessonHeroineY (lesson.lessonBubblePlace));
    const float bubbleTop = between ((float) getLessonBubbleTop (lesson.lessonPrevBubblePlace, lines),
                                     (float) getLessonBubbleTop (lesson.lessonBubblePlace, lines));

    // Text waits until 0.3 s into the bubble clock and, after a move, until the move ends; a
    // negative result hides the bubble.
    float shownFor = std::min (lesson.lessonBubbleClock - 0.3f, textTime);
    if (placeChanged)
        shownFor = std::min (shownFor, placeTime - 0.4f);
    if (lines > 0 && ! lesson.lessonBubbleHidden && shownFor >= 0.0f)
    {
        const int h = 40 * std::max (lines, 1) + 10;
        const int w = captionWidth (view.glyphs, lesson.lessonLines);
        const int top = (int) std::lround (bubbleTop);
        // For the first two thirtieths of a second the frame is drawn inflated (grow 2: 16 pixels
        // further left, 32 wider, 16 shorter), and text appears only at grow 0.
        const int grow = shownFor < 1.0f / 30.0f ? 2 : shownFor < 2.0f / 30.0f ? 1 : 0;
        // During fever in the deal or play phase the lower layer skips the frame but still draws
        // the text.
        const bool feverBand = ! topLayer && view.fever.feverTimer > 0.0f && (play.phase == BimsyPhase::deal || play.phase == BimsyPhase::play);
        if (! feverBand)
        {
            g.setColour (juce::Colour (bubbleGreen));
            drawBubbleFrame (g, view.sprites.bubble(), 52 - 8 * grow, top + 4 * grow, w + 16 * grow, h - 8 * grow, true);
        }
        if (grow == 0)
        {
            // Lines start 12 pixels below the frame's top and are spaced 40 apart, matching the 40
            // per line in the frame's height.
            int y = top + 12;
            for (const auto& line : toLines (lesson.lessonLines))
            {
                const int width = getPixelTextWidth (view.glyphs, line, 2);
                drawPixelText (g, view.glyphs, line, 56 + width / 2, y, textWhite, 2);
                y += 40;
            }
        }
    }

    // A 0.24 s hop lifts the heroine along a parabola, up to 8 pixels when hh is 0.5.
    const float hh = lesson.lessonHopTimer / 0.24f;
    const float lift = hh > 0.0f && hh < 1.0f ? 8.0f * 4.0f * hh * (1.0f - hh) : 0.0f;
    // For the first 0.3 s of the bubble clock she flickers, hidden in every odd thirtieth of a
    // second.
    const bool blinking = lesson.lessonBubbleClock < 0.3f && ! blinkOn (lesson.lessonBubbleClock, 30.0f);
    if (! blinking)
    {
        // The sprite alternates between two frames every 0.4 s of game clock.
        const int frame = (int) std::floor (play.gameClock * 2.5f) % 2;
        drawSprite (g, view.sprites.heroine (frame), 16.0f, heroineY - lift, 32);
    }
}

} // namespace morva::game
