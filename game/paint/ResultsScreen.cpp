/*
 * Paints the end of a stage from a read-only GameView. drawClearAndResults lays down the rescue
 * grid in summary mode, the POS stacks, the King candidates and the King, and the frozen clock. It
 * then adds either "CLEAR!" or the results panel, and the score footer last. The panel reveals
 * itself step by step from ResultsState: its step, its clocks and the running "shown" and "left"
 * amounts, which animate the bonus counts. Once a stack's posSpun entry is set it leaves the board
 * and is counted in the class row. When codeShown is set, the stage code panel is drawn over
 * everything else.
 */
#include "ResultsScreen.h"

#include "FrameLayers.h"
#include "KingPainter.h"
#include "PixelDrawing.h"
#include "PixelFonts.h"
#include "PlayScreen.h"
#include "RescueTargets.h"
#include "RoundButton.h"
#include "ScoreFooter.h"
#include "core/GameNumbers.h"
#include "sprites/GameSprites.h"
#include "text/HeroineLines.h"
#include "text/PixelText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace morva::game
{
namespace
{
// Fixed colours of the panel's bonus lines; colours that follow the screen's ink come from
// ScreenInk instead.
constexpr juce::uint32 purple = 0xff7a2ea8, orange = 0xffe07818, amber = 0xffe8a000, green = 0xff1a9e46, teal = 0xff30b8c8;

// A stack whose index lies beyond posSpun counts as not yet tallied, so it stays on the board.
bool isTallied (const ResultsState& r, size_t stack) noexcept
{
    return stack < r.posSpun.size() && r.posSpun[stack];
}

// Every panel line is centred on x 160, half the 320-pixel screen width.
void text (juce::Graphics& g, const juce::String& s, int y, juce::uint32 colour, juce::uint32 outline = 0, int scale = 2)
{
    drawSmallText (g, s, 160, y, scale, colour, alignCentre, outline);
}

//==============================================================================
// The board.

void drawHoppingStack (juce::Graphics& g, const GameView& view, const PosStack& s, int box)
{
    const auto& r = view.results;
    // Once the step has run 3 s, each hop lasts at most 0.08 s, so the later stacks hop faster:
    // with a posInterval of 0.3, hops shrink to 0.08 s.
    const float step = r.stepClock > 3.0f ? std::min (0.08f, r.posInterval) : r.posInterval;
    // The progress p runs from 0 at the hop's start; the floor of 0.001 keeps a zero interval from
    // dividing by zero.
    const float p = r.posStepTimer / std::max (step, 0.001f);
    // The height follows half a sine and peaks at 96 px when p is 0.5. Because p is capped at 1, a
    // hop that runs past its end stays on the ground.
    const float h = std::sin (std::min (p, 1.0f) * std::numbers::pi_v<float>) * 96.0f;
    // Five flip frames over the hop: p 0.5 gives frame 2, and p of 1 or more stays on frame 4.
    const int frame = std::clamp ((int) (p * 5.0f), 0, 4);
    drawStackShadowBar (g, s.x, s.y, box);
    // Stacks of more than 16 members hop with the King's flip frames instead of a stack sprite.
    if (s.members.size() > 16)
    {
        drawKingFlipFrame (g, { view.sprites, view.play.gameClock }, frame, s.x, s.y - h, box);
        return;
    }
    auto image = view.sprites.stackFlipFrame (frame);
    // Without a flip frame the plain air sprite is used, shown upside down over the middle half of
    // the hop (p from 0.25 to 0.75).
    if (! image.isValid())
        image = view.sprites.stackFrame (p > 0.25f && p < 0.75f ? GameSprites::stackAirUpsideDown : GameSprites::stackAir);
    // The sprite is centred on s.x, with three quarters of its box above the stack's point, raised
    // by the hop height.
    drawSprite (g, image, s.x - (float) box / 2.0f, s.y - h - 0.75f * (float) box, box);
}

bool isHopping (const GameView& view, size_t stack) noexcept
{
    const auto& r = view.results;
    // A stack hops only during the POS bonus step of the results phase and only if posOrder names
    // it at the current posIndex, which is bounds-checked first. It also waits until 0.35 s into
    // the step and needs a non-negative step timer.
    return view.play.phase == BimsyPhase::results && r.step == ResultsState::posBonus && r.posIndex >= 0
        && r.posIndex < (int) r.posOrder.size() && r.posOrder[(size_t) r.posIndex] == (int) stack && r.stepClock >= 0.35f
        && r.posStepTimer >= 0.0f;
}

void drawStacks (juce::Graphics& g, const GameView& view)
{
    const auto& play = view.play;
    for (size_t i = 0; i < play.posStacks.size(); ++i)
    {
        // A tallied stack leaves the board and appears in the class row instead.
        if (isTallied (view.results, i))
            continue;
        const auto& s = play.posStacks[i];
        const int box = getStackBoxWidth ((int) s.members.size());
        if (isHopping (view, i))
        {
            drawHoppingStack (g, view, s, box);
            continue;
        }
        drawStackShadowBar (g, s.x, s.y, box);
        // After a clear the stacks bounce every 0.4 s; after a game over they lie as they fell.
        const bool bounce = ! play.timeUp;
        // Only the fallen stacks of a game over are drawn raised by their lift; bouncing stacks
        // keep their base y and move only by frame.
        const float y = bounce ? s.y : s.y - s.lift;
        if (s.members.size() > 16)
        {
            drawBigStack (g, view, s, y);
            continue;
        }
        // The ground and air frames alternate on the parity of 2.5 × gameClock. After a game over,
        // each stack shows its own image from getStackImage instead.
        const auto image = bounce ? view.sprites.stackFrame ((int) (play.gameClock * 2.5f) % 2 == 0 ? GameSprites::stackGround
                                                                                                    : GameSprites::stackAir)
                                  : getStackImage (view, s);
        drawSprite (g, image, s.x - (float) box / 2.0f, y - 0.75f * (float) box, box);
    }
}

void drawKing (juce::Graphics& g, const GameView& view)
{
    const auto& play = view.play;
    const auto& king = play.kingPos;
    if (! king.exists)
        return;
    // A negative kingBonusTimer means the King is not doing its bonus hop, so it is drawn as usual
    // on the board.
    if (play.kingBonusTimer < 0.0f)
    {
        drawKingPosOnBoard (g, view);
        return;
    }
    const int w = getKingSize (king);
    // The hop lasts 0.6 s, so it peaks 110 px up at 0.3 s and its flip frame is p × 5.
    const float p = std::clamp (play.kingBonusTimer / 0.6f, 0.0f, 1.0f);
    // The shadow is 7/16 of the King's size: a size of 64 gives 28.
    drawSpriteShadow (g, king.x, king.y, w * 7 / 16);
    drawKingFlipFrame (g, { view.sprites, play.gameClock }, std::clamp ((int) (p * 5.0f), 0, 4), king.x,
                       king.y - std::sin (p * std::numbers::pi_v<float>) * 110.0f, w);
}

void drawFrozenClock (juce::Graphics& g, const GameView& view, const ScreenInk& ink)
{
    const auto& play = view.play;
    const auto& r = view.results;
    const bool results = play.phase == BimsyPhase::results;
    // During results the value counts down through secondsShown; before that it shows the seconds
    // left at the stage's end. Both are clamped at 0.
    const float shown = std::max (0.0f, results ? r.secondsShown : view.stageEnd.secondsLeftAtEnd);
    const bool bonus = results && r.step == ResultsState::timeBonus && r.timeDrainStarted;
    // One decimal, padded on the left to 4 characters, so "9.5" becomes " 9.5" and the centred
    // clock does not shift as digits drop.
    const auto clock = juce::String ((double) shown, 1).paddedLeft (' ', 4);
    // The clock turns green while the time bonus is draining into the score.
    drawSmallText (g, clock, 160, 16, 2, bonus ? green : ink.ink, alignCentre, ink.paper);
}

//==============================================================================
// The panel.

/** The rows of the panel: compact after a clear, spread out after a game over. */
struct PanelRows
{
    // y1 holds the POS line and, below it by gap, "MAGNET CLEAR!". y2 and y3 hold the labelled
    // bonus and its amount.
    int y1, y2, y3, gap;
};

void drawMedals (juce::Graphics& g, const GameView& view)
{
    const auto& play = view.play;
    const auto& r = view.results;
    for (int i = 0; i < 3; ++i)
    {
        // Three medal slots, 68 px apart.
        const int x = 68 * i;
        const bool earned = i < r.medalsShown;
        const auto image = view.sprites.medal (earned ? GameSprites::medalGold : GameSprites::medalEmpty);
        // Medal i pops at 0.3 + 0.25 × i s on medalClock and stays big for 0.12 s. The 84-px
        // sprite at (50, 256) shares its centre with the 56-px one at (64, 270): 50 + 42 = 64 + 28
        // = 92.
        const float pop = r.medalClock - (0.3f + 0.25f * (float) i);
        if (earned && pop >= 0.0f && pop < 0.12f)
            drawSprite (g, image, (float) (50 + x), 256.0f, 84);
        else
            drawSprite (g, image, (float) (64 + x), 270.0f, 56);
        if (earned)
            drawPixelSparkle (g, 108 + x, 280, play.gameClock + 0.8f * (float) i);
    }
}

int countPosTallied (const ResultsState& r) noexcept
{
    // Counts the tallied stacks plus the Kings shown, so a King alone is enough to bring up the
    // POS line.
    return (int) std::count (r.posSpun.begin(), r.posSpun.end(), true) + r.kingsShown;
}

void drawBonusLines (juce::Graphics& g, const GameView& view, PanelRows rows, bool blink)
{
    const auto& play = view.play;
    const auto& r = view.results;
    int y1 = rows.y1;
    // Without the POS line, "MAGNET CLEAR!" moves up to y1 because gap is not added.
    if (countPosTallied (r) > 0 && r.posStepStarted)
    {
        text (g, "POS BONUS " + formatScoreDigits (r.posShown), y1, purple);
        y1 += rows.gap;
    }
    // "MAGNET CLEAR!" appears only once it has been introduced (a game over, a page ending or
    // stage 10 and up). It is shown in step 2 or any step from 4 on, and only in the blink's on
    // half.
    const bool introduced = play.timeUp || view.facts.pageEnding || play.stageNumber >= 10;
    if (view.king.magnetClear && introduced && (r.step == 2 || r.step >= 4) && blink)
        text (g, "MAGNET CLEAR!", y1, teal);

    // bonusLabel picks one labelled bonus: 1 is the chain with its amount on y3, 2 the magnet
    // bonus, 3 the time bonus. Any other value draws none.
    switch (r.bonusLabel)
    {
        case 1:
            text (g, "MAX CHAIN X" + juce::String (view.scoring.maxChain), rows.y2, orange);
            // The amount stays hidden through the label step and the first 0.55 s of the drain. It
            // shows the total minus what is left, so it counts up: a chainBonus of 500 with
            // chainLeft at 200 reads "BONUS 300".
            if (! (r.step == ResultsState::chainLabel || (r.step == ResultsState::chainAndFriendsDrain && r.stepClock < 0.55f)))
                text (g, "BONUS " + formatScoreDigits ((double) view.stageEnd.chainBonus - r.chainLeft), rows.y3, orange);
            break;
        case 2: text (g, "MAGNET BONUS " + formatScoreDigits ((double) view.stageEnd.friendsBonus - r.friendsLeft), rows.y2, orange); break;
        case 3: text (g, "TIME BONUS " + formatScoreDigits (r.timeShown), rows.y2, green); break;
        default: break;
    }
}

void drawStageTotal (juce::Graphics& g, const GameView& view, const ScreenInk& ink)
{
    const auto& play = view.play;
    const auto& r = view.results;
    // A negative stageScoreClock means the total has not been revealed yet.
    if (r.stageScoreClock < 0.0f)
        return;
    text (g, "STAGE " + juce::String (play.stageNumber) + " TOTAL", 224, ink.ink, ink.paper);
    const bool record = r.hiScoreTaken;
    // A new high score is drawn at scale 3 (and 4 px higher) for its first 0.24 s. Until 0.48 s it
    // also alternates orange and amber every 0.08 s, since medalClock × 12.5 changes parity every
    // 0.08 s.
    const bool big = record && r.medalClock < 0.24f;
    const bool flash = record && r.medalClock < 0.48f && (int) (r.medalClock * 12.5f) % 2 == 0;
    text (g, formatScoreDigits (r.stageScoreShown), big ? 242 : 246, flash ? orange : amber, ink.paper, big ? 3 : 2);
}

void drawRecord (juce::Graphics& g, const GameView& view, const ScreenInk& ink, bool blink)
{
    const auto& play = view.play;
    // "RECORD!" needs a high score and either a game over, a page ending or stage 6 and up.
    if (! view.results.hiScoreTaken || ! (play.timeUp || view.facts.pageEnding || play.stageNumber >= 6))
        return;
    if (blink)
    {
        text (g, "RECORD!", 336, ink.red, ink.paper);
        return;
    }
    // In the blink's off half the rank takes the same row, but only after ten cleared stages,
    // outside time attack, and with a positive rank.
    if (view.facts.clearedTenStages && ! play.timeAttack && view.facts.scoreWorldRank > 0)
        text (g, (view.facts.scoreRankLive ? "WORLD #" : "RANK #") + juce::String (view.facts.scoreWorldRank), 336, ink.ink, ink.paper);
}

void drawPosClassRow (juce::Graphics& g, const GameView& view, bool compact)
{
    const auto& play = view.play;
    std::array<int, 3> classes {};
    for (size_t i = 0; i < play.posStacks.size(); ++i)
        if (isTallied (view.results, i))
        {
            const auto n = play.posStacks[i].members.size();
            // Three size classes by member count: under 8, 8 to 31, and 32 or more.
            ++classes[n >= 32 ? 2 : n >= 8 ? 1 : 0];
        }

    int total = 0;
    for (const int c : classes)
        if (c > 0)
            total += 8 * ("X" + juce::String (c)).length() + 42;
    // The row is centred on x 160, with its start forced even so the 2-pixel sprites stay on the
    // grid.
    int x = (160 - total / 2) & ~1;
    const int iconY = compact ? 142 : 170;
    for (int k = 0; k < 3; ++k)
    {
        if (classes[(size_t) k] <= 0)
            continue;
        const auto label = "X" + juce::String (classes[(size_t) k]);
        auto icon = view.sprites.smallMark (k);
        // If a class has no mark sprite, the grounded stack frame stands in for it.
        if (! icon.isValid())
            icon = view.sprites.stackFrame (GameSprites::stackGround);
        drawSprite (g, icon, (float) x, (float) iconY, 32);
        drawTinyText (g, label, x + 34, iconY + 12, purple, alignLeft);
        x += 8 * label.length() + 42;
    }
}

void drawButtons (juce::Graphics& g, const GameView& view, bool blink)
{
    const auto& play = view.play;
    const auto& buttons = view.facts.resultButtons;
    if (buttons.empty())
        return;
    const int px = (int) play.pointerX, py = (int) play.pointerY;
    const RoundButtonLook look { &view.sprites.smallMarkCells(), play.gameClock };
    for (const auto& b : buttons)
    {
        // The hit test is a 64 × 64 square around the button's centre.
        const bool under = px >= b.x - 32 && px < b.x + 32 && py >= b.y - 32 && py < b.y + 32;
        // A button looks pressed only while it is the pressed one, the pointer is down and the
        // pointer is still over it; sliding off shows it raised again.
        drawRoundButton (g, b.id, b.x, b.y, view.results.pressedButton == b.id && play.pointerDown && under, false, 14, look);
    }
    // After a game over no button gets the suggestion arrow.
    if (play.timeUp)
        return;
    // The suggested id follows the drawRoundButton kinds: 1 (retry) if a retry is suggested, else
    // 3 (map) when heading back to the map, else 2 (play).
    const int suggested = view.facts.retrySuggested ? 1 : play.backToMap ? 3 : 2;
    for (const auto& b : buttons)
        if (b.id == suggested)
            drawDownArrowMarker (g, b.x, b.y - 44, blink ? 1 : 0);
}

void drawStageCodePanel (juce::Graphics& g, const juce::Image& frame, const GameView& view, const ScreenInk& ink)
{
    const auto& play = view.play;
    const float clock = play.gameClock;
    drawBlurredBackdrop (g, frame);

    // The shadow narrows as the hop rises: 28 px on the ground and 16 px at 5 px up. The mask
    // rounds down to a multiple of 4, so a 2.5-px hop gives 22, which becomes 20.
    const auto shadowWidth = [] (float hop) { return (int) std::nearbyint (28.0f - std::clamp (hop / 5.0f, 0.0f, 1.0f) * 12.0f) & ~3; };
    // |sin| makes the heroine bounce up to 5 px with no dip below the ground.
    const float h0 = std::abs (std::sin (clock * 2.2f)) * 5.0f;
    drawSpriteShadow (g, 160.0f, 162.0f, shadowWidth (h0));
    drawSprite (g, view.sprites.heroine ((int) (clock * 2.5f) % 2), 144.0f, 128.0f - h0, 32);

    // The heroine's two lines stay as she says them, in every language: the glyph font's own
    // kana, a full 13-row cell apart, every stroke shown.
    const auto choice = GlyphChoice::builtInOnly;
    drawPixelText (g, view.glyphs, getHeroineLine (HeroineLine::stageCodeFirst), 160, stageCodeLineTops[0], ink.ink, 2, choice);
    drawPixelText (g, view.glyphs, getHeroineLine (HeroineLine::stageCodeSecond), 160, stageCodeLineTops[1], ink.ink, 2, choice);
    g.setColour (juce::Colours::black);

    const auto code = getResultsStageCode (play, view.phases);
    // Each code character is drawn as a cast sprite, 36 px apart, with each bounce 0.8 rad behind
    // the one before.
    for (int i = 0; i < stageCodeLength; ++i)
    {
        const float h = std::abs (std::sin (clock * 2.2f + 0.8f * (float) i)) * 5.0f;
        drawSpriteShadow (g, (float) (87 + 36 * i), 264.0f, shadowWidth (h));
        drawSprite (g, view.sprites.castFrame (code[(size_t) i], 0, 0), (float) (71 + 36 * i), 228.0f - h, 32);
    }
}

void drawResultsPanel (juce::Graphics& g, const juce::Image& frame, const GameView& view, const ScreenInk& ink)
{
    const auto& play = view.play;
    const bool compact = ! play.timeUp;
    // After a clear the rows are compact (22 px gap); after a game over they sit lower and wider
    // apart.
    const PanelRows rows = compact ? PanelRows { 180, 224, 246, 22 } : PanelRows { 232, 296, 320, 24 };
    // blink is on for the first half of every second of phaseClock.
    const bool blink = (int) (2.0f * play.phaseClock) % 2 == 0;

    // Medals belong only to a clear that is not a page ending.
    if (compact && ! view.facts.pageEnding)
        drawMedals (g, view);
    drawBonusLines (g, view, rows, blink);
    if (compact)
        drawStageTotal (g, view, ink);
    drawRecord (g, view, ink, blink);
    if (compact && view.results.posStepStarted)
        drawPosClassRow (g, view, compact);
    drawButtons (g, view, blink);
    if (play.timeUp)
        text (g, "GAME OVER", 176, ink.red, ink.paper);
    // The code panel comes last so its blurred backdrop covers the panel drawn above.
    if (view.results.codeShown)
        drawStageCodePanel (g, frame, view, ink);
}
} // namespace

StageCode getResultsStageCode (const PlayState& play, const PhaseState& phases) noexcept
{
    const bool gameOver = play.timeUp;
    // After a clear the code names the next stage, at most 256. The clamp also raises any stage
    // below 1 to 1. After a game over the score is retryScore instead of the current score.
    const int stage = gameOver ? play.stageNumber : std::min (play.stageNumber + 1, 256);
    return encodeStageCode (std::clamp (stage, 1, 256), gameOver ? phases.retryScore : play.score);
}

void drawClearAndResults (juce::Graphics& g, const juce::Image& frame, const GameView& view, const ScreenInk& ink)
{
    const auto& play = view.play;
    // Summary mode shows the grid alone, every friend in it.
    drawRescueTargets (g, view, true);
    drawStacks (g, view);
    drawKingCandidates (g, view);
    drawKing (g, view);
    drawFrozenClock (g, view, ink);

    // The clear phase shows only "CLEAR!"; every other phase that reaches here gets the results
    // panel.
    if (play.phase == BimsyPhase::clear)
        drawSmallText (g, "CLEAR!", 160, 232, 2, ink.ink, alignCentre, ink.paper);
    else
        drawResultsPanel (g, frame, view, ink);
    drawScoreFooter (g, view);
}

} // namespace morva::game
