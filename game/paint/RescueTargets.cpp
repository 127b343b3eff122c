/*
 * Paints the friends to rescue: the next one large at the top left, up to three smaller followers
 * beside it, and the rest in a centred grid below. During the deal each friend flies from its row
 * position to its place on an ease-out curve; kingTakeOf marks, with orange frames, the open
 * friends a charging King will take. drawRescueTargets numbers the open friends into a queue,
 * which decides which ones leave the grid for the top row and which get frames. getTargetGridClass
 * picks the grid's cell size, and getPortraitDropOffset uses the same rows to push the portrait
 * below the grid.
 */
#include "RescueTargets.h"

#include "PixelDrawing.h"
#include "core/BoardGeometry.h"
#include "sprites/GameSprites.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morva::game
{
namespace
{
constexpr juce::uint32 kingFrameColour = 0xffe07818;

bool isLapTwo (const PlayState& play) noexcept
{
    // Past stage 256, colour and grey change roles for saved and unsaved friends.
    return play.stageNumber > 256;
}

/** Which of the next friends a charging King will take, and how they are framed. */
struct KingTake
{
    int count = 0;       ///< how many of the next open friends it takes
    bool running = false;
    int taken = 0;       ///< the latest ones, framed steadily while it runs

    // Blinking shows a frame on every friend the King will take; between blinks, while it runs,
    // only the latest taken ones keep theirs. With count 5 and taken 2, positions 3 and 4 stay
    // framed.
    bool frames (int openPosition, bool blink) const noexcept
    {
        return count > 0 && openPosition < count && (blink || (running && openPosition >= count - taken));
    }
};

KingTake kingTakeOf (const GameView& view) noexcept
{
    return { view.play.chargeCount, view.play.kingHeld, view.king.lastGain };
}

/** Where a friend flying in from the stage's grid is now, and how big. */
struct Place
{
    float x, y;
    int size;
};

Place flyIn (const PlayState& play, int target, Place to, float q) noexcept
{
    // q is 0 at the friend's row position and 1 at its place.
    if (q >= 1.0f)
        return to;
    const int friends = (int) play.rescueTargets.size();
    const float fromX = getFriendRowX (target, friends), fromY = getFriendRowY (target, friends);
    const float fromSize = (float) getFriendCellSize (friends);
    // The size is cut down to even: from 16 to 32 at q = 0.5 gives 24.
    return { fromX + (to.x - fromX) * q, fromY + (to.y - fromY) * q,
             (int) (fromSize + ((float) to.size - fromSize) * q) & ~1 };
}

void drawNextTarget (juce::Graphics& g, const GameView& view, int target, int openPosition, float x, int size, float q,
                     bool blink)
{
    const auto& play = view.play;
    const float clock = play.gameClock;
    // Each target bobs up to 2 px on its own phase.
    const float d = std::sin ((float) target * 1.7f + clock * 3.1f);
    const auto place = flyIn (play, target, { x, 44.0f - (float) (size / 2) + 2.0f * d, size }, q);

    const int kind = play.rescueTargets[(size_t) target].kind;
    // Two frames swapping every 220 ms.
    const int frame = (int) (clock * 1000.0f / 220.0f) % 2;
    const auto image = isLapTwo (play) ? view.sprites.castGreyFrame (kind, frame) : view.sprites.castFrame (kind, 0, frame);
    const float left = place.x - (float) place.size / 2.0f, top = place.y - (float) place.size / 2.0f;
    g.setColour (juce::Colours::black);
    drawSprite (g, image, left, top, std::max (place.size, 2));

    if (kingTakeOf (view).frames (openPosition, blink))
    {
        g.setColour (juce::Colour (kingFrameColour));
        // A 2 px frame drawn outside the sprite.
        g.drawRect (juce::Rectangle<float> (left - 2.0f, top - 2.0f, (float) place.size + 4.0f, (float) place.size + 4.0f)
                        .toNearestInt(), 2);
        g.setColour (juce::Colours::black);
    }
}

juce::Image gridImage (const GameView& view, const RescueTarget& t, bool summaryMode)
{
    const auto& sprites = view.sprites;
    // In the first lap the board shows unsaved friends in colour and saved ones grey, and the
    // summary shows all grey; in lap two saved friends are in colour and the summary shows all in
    // colour.
    const bool standing = isLapTwo (view.play) ? (summaryMode ? true : t.saved) : (! summaryMode && ! t.saved);
    return standing ? sprites.castFrame (t.kind, 0, 0) : sprites.castGreyImage (t.kind);
}

void drawTargetQueueGrid (juce::Graphics& g, const GameView& view, const std::vector<int>* queue, bool summaryMode, float q)
{
    const auto& play = view.play;
    const auto& targets = play.rescueTargets;
    std::vector<int> shown;
    for (int i = 0; i < (int) targets.size(); ++i)
        if (! targets[(size_t) i].flagged && (queue == nullptr || (*queue)[(size_t) i] == -1 || (*queue)[(size_t) i] > 3))
            shown.push_back (i);

    const int n = (int) shown.size();
    const auto grid = getTargetGridClass (n);
    const auto take = kingTakeOf (view);
    const bool blink = (int) (play.gameClock * 8.0f) % 2 == 0;
    std::vector<juce::Rectangle<int>> frames;

    for (int k = 0; k < n; ++k)
    {
        const int index = shown[(size_t) k];
        const auto& target = targets[(size_t) index];
        const int r = k / grid.perRow;
        const int m = std::min (grid.perRow, n - r * grid.perRow);
        // Rows are centred, a short last row by its own count: 10 friends at spacing 22 gives x =
        // 22k + 61 and y = 59.
        const Place to { (float) ((k % grid.perRow) * grid.spacing + (320 - m * grid.spacing) / 2 + grid.spacing / 2),
                         (float) (r * grid.spacing + 48 + grid.spacing / 2), grid.size & ~1 };
        const auto place = flyIn (play, index, to, q);
        const int size = std::max (place.size, 2);
        const float left = place.x - (float) place.size / 2.0f, top = place.y - (float) place.size / 2.0f;

        g.setColour (juce::Colours::black);
        drawSprite (g, gridImage (view, target, summaryMode), left, top, size);

        if (isLapTwo (play) && ! summaryMode && target.saved && target.timer >= 0.0f && target.timer < 0.6f)
        {
            // Rounds to the nearest even integer, halves going up.
            const auto snap = [] (float v) { return (int) std::floor (v / 2.0f + 0.5f) * 2; };
            drawPixelSparkle (g, snap (place.x + (float) place.size / 4.0f), snap (place.y - (float) place.size / 4.0f), target.timer);
        }

        const int queued = queue != nullptr ? (*queue)[(size_t) index] : -1;
        // Frames appear only in the play phase and only on queued friends.
        if (queue != nullptr && play.phase == BimsyPhase::play && queued >= 0 && take.frames (queued, blink))
            frames.push_back (juce::Rectangle<float> (left - 1.0f, top - 1.0f, (float) size + 2.0f, (float) size + 2.0f).toNearestInt());
    }

    // Frames are drawn after all sprites so no sprite covers one.
    g.setColour (juce::Colour (kingFrameColour));
    for (const auto& f : frames)
        g.drawRect (f, 1);
    g.setColour (juce::Colours::black);
}

/** The rows of the grid for this many shown friends, as the portrait must clear them. */
int gridBottom (int shown) noexcept
{
    const auto grid = getTargetGridClass (shown);
    // Rows round up, so 15 friends at 14 per row make 2 rows.
    const int rows = (shown + grid.perRow - 1) / grid.perRow;
    return rows * grid.spacing + 48;
}
} // namespace

TargetGridClass getTargetGridClass (int shown) noexcept
{
    struct Row { int size, spacing; };
    static constexpr Row classes[] { { 16, 22 }, { 16, 18 }, { 16, 16 }, { 14, 14 }, { 12, 12 },
                                     { 10, 10 }, { 8, 8 },   { 6, 6 },   { 4, 4 } };
    const int n = std::max (shown, 1);
    for (const auto& c : classes)
    {
        // 40 friends fit at spacing 22 (14 per row, 3 rows, 66 px); 60 need spacing 18 (17 per
        // row, 4 rows, 72 px).
        const int perRow = std::max (1, 312 / c.spacing);
        const int rows = (n + perRow - 1) / perRow;
        // The first class whose rows stay under 85 px wins; the 4 px class is taken whatever the
        // count.
        if (rows * c.spacing < 85 || c.size == 4)
            return { c.size, c.spacing, perRow };
    }
    return {};
}

void drawRescueTargets (juce::Graphics& g, const GameView& view, bool summaryMode)
{
    const auto& play = view.play;
    const bool board = play.phase == BimsyPhase::deal || play.phase == BimsyPhase::play;
    // Away from the deal and play, or in summary mode, the whole grid is drawn at rest with no
    // queue.
    if (summaryMode || ! board)
    {
        drawTargetQueueGrid (g, view, nullptr, summaryMode, 1.0f);
        return;
    }

    const float p = play.phase == BimsyPhase::deal ? std::clamp (play.phaseClock / 0.45f, 0.0f, 1.0f) : 1.0f;
    // An ease-out cubic over 0.45 s: p = 0.5 gives q = 0.875.
    const float q = 1.0f - (1.0f - p) * (1.0f - p) * (1.0f - p);

    const auto& targets = play.rescueTargets;
    std::vector<int> queue (targets.size(), -1);
    std::vector<int> open;
    // Open friends are numbered in order from nextTargetIndex, skipping saved and flagged ones.
    for (int i = std::max (0, play.nextTargetIndex); i < (int) targets.size(); ++i)
        if (! targets[(size_t) i].saved && ! targets[(size_t) i].flagged)
        {
            queue[(size_t) i] = (int) open.size();
            open.push_back (i);
        }

    if (! open.empty())
    {
        const float clock = play.gameClock;
        // After the row shifts, the followers start 26 px further right and slide back over 0.12
        // s.
        const float slide = std::max (0.0f, 1.0f - (clock - view.phases.targetRowShiftClock) / 0.12f);
        const bool blink = play.chargeCount >= 1 && (int) (clock * 8.0f) % 2 == 0;

        // The next friend pulses between 28 and 36 px.
        drawNextTarget (g, view, open[0], 0, 22.0f, 32 + 4 * (int) std::nearbyint (std::sin (clock * 1000.0f / 130.0f)), q, blink);

        static constexpr int baseSizes[3] { 24, 20, 16 };
        const int k = (int) (clock / 0.3f);
        const float phase = clock / 0.3f - std::floor (clock / 0.3f);
        // Every 0.3 s the bump moves to the next follower, growing it by 0, 2, 4 or 6 px.
        const int bump = (int) (6.0f * std::sin (std::numbers::pi_v<float> * phase)) & ~1;
        float centre = 45.0f + 26.0f * slide + 12.0f;
        for (int i = 1; i <= 3 && i < (int) open.size(); ++i)
        {
            if (i > 1)
                centre += (float) baseSizes[i - 2] / 2.0f + 3.0f + (float) baseSizes[i - 1] / 2.0f;
            const int size = baseSizes[i - 1] + (k % 3 + 1 == i ? bump : 0);
            drawNextTarget (g, view, open[(size_t) i], i, centre, size, q, blink);
        }
    }
    drawTargetQueueGrid (g, view, &queue, false, q);
}

int getPortraitDropOffset (const GameView& view, int size)
{
    int counted = 0, firstRow = 0x100000, height = 16;
    for (const auto& t : view.play.rescueTargets)
    {
        if (t.flagged)
            continue;
        ++counted;
        // The topmost inked row over all counted friends; the height comes from the last valid
        // standing sprite, 16 if none.
        firstRow = std::min (firstRow, view.sprites.standingSpriteTopRow (t.kind));
        if (const auto sprite = view.sprites.castFrame (t.kind, 0, 0); sprite.isValid())
            height = sprite.getHeight();
    }

    int bottom = 0;
    // The grid bottom is taken over every count the grid may show, from four fewer up to all
    // counted friends, as up to four leave it for the top row.
    for (int j = std::max (1, counted - 4); counted > 0 && j <= counted; ++j)
        bottom = std::max (bottom, gridBottom (j));

    // The overlap of the grid's bottom plus 4 px with the portrait's first inked row; the
    // portrait's top is 300 - 0.75 size, which is 84 at size 288.
    const double x = bottom + 4 - (300.0 - size * 0.75 + (double) firstRow * size / height);
    if (x <= 0.0)
        return 0;
    const int up = (int) std::ceil (x);
    // Rounded up to even: 7 becomes 8.
    return up + (up & 1);
}

} // namespace morva::game
