/*
 * Runs the ending celebration on one EndingIntroState record. start resets the record and stops
 * the music. Each update advances the timer, fires every sound and event mark the frame crossed,
 * and moves the burst particles. At 11.2 s the picture's cells turn into particles, and at 13 s
 * the step hands over and the record is cleared. The free functions give the painter the picture's
 * drop and the sparkles' flicker from the time alone.
 */
#include "EndingCelebration.h"

#include "ShowNotes.h"
#include "screen/ScreenPoint.h"

#include <algorithm>
#include <cmath>

namespace morva::game
{
namespace
{
// Seconds after start at which update reports handOver and clears the record.
constexpr float handOverTime = 13.0f;

// True only in the frame whose step reaches the mark, so each mark fires once.
bool crossed (float t0, float t, float mark) noexcept
{
    return t0 < mark && t >= mark;
}

void queueIfAllowed (ShowHost& host, const SceneNotes& notes)
{
    if (host.isSoundAllowed())
        host.queueNotes (notes, false);
}

} // namespace

std::uint32_t StagePicture::pixel (int x, int y) const
{
    if (image == nullptr || ! image->isValid() || x < 0 || y < 0 || x >= image->getWidth() || y >= image->getHeight())
        return 0;
    return image->getPixelAt (x, y).getARGB();
}

bool isStagePictureSparkleCell (int column, int row) noexcept
{
    // Each sparkle is a plus of five cells, centred on (16,3) or (2,20).
    const auto plus = [column, row] (int cx, int cy)
    { return (column == cx && std::abs (row - cy) <= 1) || (row == cy && std::abs (column - cx) <= 1); };
    return plus (16, 3) || plus (2, 20);
}

int getEndingPictureDrop (float t) noexcept
{
    if (t < 5.6f)
        return 0;
    const float a = std::clamp ((t - 5.6f) * 2.0f, 0.0f, 1.0f);
    // The drop eases out and is rounded, then doubled. For example, t = 5.85 gives a = 0.5, then
    // 30 × 0.75 = 22.5, rounded to 23, so the drop is 46. From 6.1 s the drop stays at 60.
    return 2 * (int) std::floor (30.0f * (1.0f - (1.0f - a) * (1.0f - a)) + 0.5f);
}

int getEndingFlickerState (float t, int part) noexcept
{
    if (t >= 11.2f)
        return 0;
    if (t < 7.2f)
        return 2;
    // n counts 0.12 s steps. The hash of part and n gives 2 for 55 of its 100 results, 1 for 25
    // and 0 for 20.
    const auto n = (std::uint32_t) std::floor ((t - 7.2f) / 0.12f);
    std::uint32_t h = ((std::uint32_t) part + 1u + 2u * n) * 0x9E3779B1u;
    h ^= h >> 15;
    h *= 0x85EBCA77u;
    h ^= h >> 13;
    const auto r = h % 100u;
    return r < 55u ? 2 : r < 80u ? 1 : 0;
}

void EndingCelebration::start (int variant, bool fromMemories, int lastStageMedals, ShowHost& host)
{
    record = {};
    record.active = true;
    record.variant = variant;
    record.fromMemories = fromMemories;
    // A replay from MEMORIES always gets finale variant 0.
    record.finaleVariant = fromMemories ? 0 : std::clamp (lastStageMedals, 0, 3);
    stopSongsAndCues (host.chip());
}

CelebrationStep EndingCelebration::update (float dt, const StagePicture& picture, ShowHost& host)
{
    CelebrationStep step;
    if (! record.active)
        return step;

    const float t0 = record.timer;
    const float t = t0 + dt;
    record.timer = t;

    step.titleBeneath = crossed (t0, t, 0.4f);
    if (crossed (t0, t, 2.1f))
    {
        queueIfAllowed (host, makeEndingChime());
        host.sendGameEvent (16, 0.0f);
    }
    for (int i = 0; i < 3; ++i)
        if (crossed (t0, t, 2.6f + 0.7f * (float) i))
            queueIfAllowed (host, makeEndingArpeggio (i));
    if (crossed (t0, t, 7.2f))
        queueIfAllowed (host, makeEndingBlip());
    if (crossed (t0, t, 7.5f) || crossed (t0, t, 7.75f))
        queueIfAllowed (host, makeEndingBlip()); // once, even when one frame crosses both
    if (crossed (t0, t, 11.2f))
    {
        queueIfAllowed (host, makeEndingBurst());
        burst (picture);
        host.sendGameEvent (20, 0.0f);
    }
    if (crossed (t0, t, 11.3f))
        queueIfAllowed (host, makeEndingHits());

    // Horizontal speed is multiplied by 1 − 1.6·dt and vertical speed by 1 − 1.2·dt, with a
    // downward pull of 40 px/s² added. Both factors stop at 0 on very long frames.
    const float drag = std::max (0.0f, 1.0f - 1.6f * dt), fall = std::max (0.0f, 1.0f - 1.2f * dt);
    for (auto& p : record.particles)
    {
        p.age += dt;
        p.vx *= drag;
        p.vy = fall * p.vy + 40.0f * dt;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
    }
    std::erase_if (record.particles, [] (const ShowParticle& p) { return p.age >= p.life; });

    if (t >= handOverTime)
    {
        step.handOver = true;
        step.variant = record.variant;
        step.fromMemories = record.fromMemories;
        // The step keeps the copied values; later updates see an inactive record and return a
        // default step.
        record = {};
    }
    return step;
}

bool EndingCelebration::isCloseTap (float x, float y) const noexcept
{
    const int ix = toScreenPixel (x), iy = toScreenPixel (y);
    // The close box is the top-right 42 × 42 pixels: x 278–319, y 0–41.
    return record.active && record.fromMemories && record.timer >= 0.6f && ix >= 278 && ix < 320 && iy >= 0 && iy < 42;
}

void EndingCelebration::burst (const StagePicture& picture)
{
    const int w = picture.width() < 2 ? 1 : picture.width();
    // The picture is centred on a 320-pixel-wide screen at 14 px per cell, so a width of 20 starts
    // at x 20. The fling centre lies 140 px right of that start and 186 px below the drop.
    const int left = (320 - 14 * w) / 2;
    const int drop = getEndingPictureDrop (record.timer);
    const float cx = (float) (left + 140), cy = (float) (drop + 186);
    // With 2-pixel particles, each cell yields three, each jittered by an even 0–12 px on both
    // axes.
    const int perCell = particleSize < 14 ? 3 : 1;

    auto& s = record.randomState;
    const auto next = [&s] { return s = ShowRandom::step (s); };
    if (picture.cells == nullptr)
        return;
    for (const auto& cell : *picture.cells)
    {
        if (isStagePictureSparkleCell (cell.x, cell.y))
            continue;
        const auto colour = picture.pixel (cell.x, cell.y);
        for (int k = 0; k < perCell; ++k)
        {
            float x = (float) (left + 14 * cell.x), y = (float) (drop + 4 + 14 * cell.y);
            if (perCell == 3)
            {
                x += (float) (2 * ShowRandom::below (next(), 7));
                y += (float) (2 * ShowRandom::below (next(), 7));
            }
            ShowParticle p;
            p.x = x;
            p.y = y;
            // Each particle flies outward by 0.9 × its horizontal offset from the centre plus up
            // to ±30 px/s. It rises at 70–160 px/s less half its height above the centre, and
            // lives 0.75–1.3 s.
            p.vx = (float) (ShowRandom::unit (next()) - 0.5) * 60.0f + (x - cx) * 0.9f;
            p.vy = (y - cy) * 0.5f - 70.0f - (float) ShowRandom::unit (next()) * 90.0f;
            p.life = (float) ShowRandom::unit (next()) * 0.55f + 0.75f;
            p.colour = colour;
            record.particles.push_back (p);
        }
    }
}

} // namespace morva::game
