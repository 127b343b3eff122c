// The screens' drawing operations, each a painter of paint/ over this game's view: the pieces
// and the friends' rows, the footer, crisp text, the small POS mark, the vibration row, the
// King POS and the count-up line.

#include "BimsyGame.h"

#include "core/BoardGeometry.h"
#include "paint/CountUpLine.h"
#include "paint/KingPainter.h"
#include "paint/PiecePainter.h"
#include "paint/RescueTargets.h"
#include "paint/RoundButton.h"
#include "paint/ScoreFooter.h"

namespace morva
{
namespace
{
// Builds the look both piece drawers share. It is rebuilt on every call, so the clocks, the
// faded-sprite flag and the chain state are read fresh each time a piece is painted.
game::PieceLook pieceLookOf (const game::GameRules& rules, const game::GameSprites& sprites, const game::GameStory& story)
{
    const auto& play = rules.play();
    // The chain counts as alive only during play, with at least one chain, and only if the last
    // delivery was at most 5 seconds ago on the stage clock. For example, with the stage clock at
    // 12.0, a delivery at 8.5 gives 3.5 and counts; a delivery at 6.0 gives 6.0 and does not.
    // Exactly 5.0 still counts.
    const bool chainAlive = play.phase == game::BimsyPhase::play && play.chainCount > 0
                         && play.stageClock - rules.parts().scoring.state().lastDeliveryClock <= 5.0f;
    // The look holds the address of the story's colour restore, so the look is only good while the
    // story lives. Here each look is used within a single draw call.
    return { sprites, play.gameClock, rules.parts().phases.useFadedSprites, chainAlive, &story.getColourRestore() };
}
} // namespace

void BimsyGame::drawPiece (juce::Graphics& g, const Piece& piece) const
{
    game::drawPiece (g, piece, pieceLookOf (rules, sprites, story));
}

void BimsyGame::drawPieceSprout (juce::Graphics& g, int kind, int left, int y, float t, bool allowFaded) const
{
    // Uses the same look as drawPiece, so a sprout and a full piece pick faded sprites and chain
    // state under the same rules.
    game::drawPieceSprout (g, pieceLookOf (rules, sprites, story), kind, left, y, t, allowFaded);
}

void BimsyGame::drawRescueTargets (juce::Graphics& g, bool summaryMode) const
{
    // Summary mode is passed straight through. The view from makeView carries everything the
    // painter reads.
    game::drawRescueTargets (g, makeView(), summaryMode);
}

int BimsyGame::getPortraitDropOffset (int size) const
{
    return game::getPortraitDropOffset (makeView(), size);
}

void BimsyGame::drawScoreFooter (juce::Graphics& g) const
{
    game::drawScoreFooter (g, makeView());
}

void BimsyGame::drawCrispText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::uint32 colour,
                                  int size, juce::Justification justification) const
{
    // Text is set in the sprites' pixel typeface rather than the graphics context's current font.
    game::drawCrispText (g, sprites.pixelTypeface(), text, area, colour, size, justification);
}

void BimsyGame::drawChibiPos (juce::Graphics& g, int x, int y, juce::uint32 lightColour, juce::uint32 darkColour, float clock,
                                 int phase) const
{
    game::drawChibiPos (g, sprites.smallMarkCells(), x, y, lightColour, darkColour, clock, phase);
}

void BimsyGame::drawVibrationSwitch (juce::Graphics& g, bool pressed) const
{
    // The switch label is UI text entry 41. Its on/off state comes from isHapticsEnabled at draw
    // time, not from the pressed argument.
    game::drawVibrationSwitch (g, glyphs, sprites.bubble(), getUiText (41), isHapticsEnabled(), pressed);
}

void BimsyGame::drawKingPos (juce::Graphics& g, float x, float y, int size) const
{
    // Each King painter gets the sprites with the game clock, so its animation follows gameClock
    // rather than the time arguments.
    game::drawKingPos (g, { sprites, rules.play().gameClock }, x, y, size);
}

void BimsyGame::drawKingRainbowRows (juce::Graphics& g, float x, float y, int size, int rows, float time, bool fast) const
{
    game::drawKingRainbowRows (g, { sprites, rules.play().gameClock }, x, y, size, rows, time, fast);
}

void BimsyGame::drawKingFlash (juce::Graphics& g, float x, float y, int size, float t) const
{
    game::drawKingFlash (g, { sprites, rules.play().gameClock }, x, y, size, t);
}

void BimsyGame::drawKingShine (juce::Graphics& g, float x, float y, int size, bool shineOn) const
{
    game::drawKingShine (g, { sprites, rules.play().gameClock }, x, y, size, shineOn);
}

void BimsyGame::drawKingSuction (juce::Graphics& g, float x, float y, int size, int fillRows, float progress, bool extra,
                                    float time) const
{
    // Suction needs the pieces from play rather than the sprite look.
    game::drawKingSuction (g, rules.play().pieces, x, y, size, fillRows, progress, extra, time);
}

void BimsyGame::drawKingFlipFrame (juce::Graphics& g, int index, float x, float y, int size) const
{
    game::drawKingFlipFrame (g, { sprites, rules.play().gameClock }, index, x, y, size);
}

void BimsyGame::drawKingCandidates (juce::Graphics& g) const
{
    game::drawKingCandidates (g, makeView());
}

void BimsyGame::drawKingPosOnBoard (juce::Graphics& g) const
{
    game::drawKingPosOnBoard (g, makeView());
}

void BimsyGame::drawCountUpLine (juce::Graphics& g, const juce::String& title, juce::int64 target, float time, float titleTime,
                                    float countStart, float countEnd, int y, int scale, juce::uint32 colour) const
{
    // The three timings are grouped in the order title, count start, count end, so a swap here
    // shifts when the title and the count appear.
    game::drawCountUpLine (g, glyphs, title, target, time, { titleTime, countStart, countEnd }, y, scale, colour,
                           rules.play().gameClock);
}

int BimsyGame::getFriendCellSize() const
{
    // The friend layout depends only on how many rescue targets there are, cast to int. The row X
    // and Y below use the same count.
    return game::getFriendCellSize ((int) rules.play().rescueTargets.size());
}

float BimsyGame::getFriendRowX (int index) const
{
    return game::getFriendRowX (index, (int) rules.play().rescueTargets.size());
}

float BimsyGame::getFriendRowY (int index) const
{
    return game::getFriendRowY (index, (int) rules.play().rescueTargets.size());
}

int BimsyGame::getKingWidth() const
{
    // The width follows the King POS count alone.
    return game::getKingWidth (rules.play().kingPos.count);
}

} // namespace morva
