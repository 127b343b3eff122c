/*
 * Plays the Super King POS show frame by frame from the show's clock. A moment counts when it lies
 * in (t - dt, t], so each event, firework, word burst and payment falls in the one frame whose
 * step covers it. Sparks go into the King state's bonusSparks as position, speed, age, life and
 * colour, and moveSparks ages, slows, pulls down and drops them. Random draws come from ctx.rng in
 * a fixed order.
 */
#include "SuperBonusShow.h"

#include <array>
#include <cmath>

namespace morva::game
{
namespace
{
constexpr float twoPi = 6.283185307f;

bool crossed (float t0, float t, float mark) noexcept
{
    return t0 < mark && mark <= t;
}

struct Mark
{
    float time;
    int code;
};

constexpr std::array<Mark, 13> eventMarks { { { 0.4f, 18 }, { 0.8f, 18 }, { 1.6f, 19 }, { 2.0f, 18 }, { 2.4f, 18 },
                                              { 2.8f, 18 }, { 3.4f, 20 }, { 3.6f, 21 }, { 4.0f, 22 }, { 4.8f, 23 },
                                              { 5.2f, 24 }, { 6.4f, 25 }, { 9.5f, 27 } } };

/** The word's five colours as rainbow indexes. */
constexpr std::array<int, 5> wordColours { 0, 1, 3, 5, 6 };

constexpr float wordCentreX = 160.0f, wordCentreY = 264.0f;
constexpr float burstsFrom = 6.9f, burstsUntil = 10.4f, burstEvery = 0.3f, popsFrom = 7.6f;
} // namespace

void SuperBonusShow::update (float dt, float t)
{
    const float t0 = t - dt;
    sendEvents (t0, t);

    if (crossed (t0, t, 4.0f))
    {
        // Three rings of 12 sparks at speeds 170, 120 and 70, with the middle one turned half a
        // step.
        ring (160.0f, 116.0f, 0.0f, 170.0f, 0);
        ring (160.0f, 116.0f, 0.5f, 120.0f, 2);
        ring (160.0f, 116.0f, 1.0f, 70.0f, 5);
        flash (160.0f, 116.0f);
    }
    if (crossed (t0, t, 6.4f))
        burstWord();

    // One burst each time the 0.3 s count grows; a long frame still brings only one.
    if (t >= burstsFrom && t < burstsUntil)
    {
        const int n = (int) std::floor ((t - burstsFrom) / burstEvery);
        // This is -1 before the bursts start, so the first frame past 6.9 s counts as growth: t0
        // 6.85 to t 6.92 gives 0 over -1, and 7.15 to 7.25 gives 1 over 0.
        const int before = t0 >= burstsFrom ? (int) std::floor ((t0 - burstsFrom) / burstEvery) : -1;
        if (n > before)
            randomBurst (t);
    }

    if (crossed (t0, t, 9.5f) && ! own.superBonusPaid)
    {
        // The flag keeps the payment to one, even if 9.5 s is crossed again.
        own.superBonusPaid = true;
        ctx.addPoints (bonusPoints);
    }
    moveSparks (dt);
}

void SuperBonusShow::sendEvents (float t0, float t)
{
    for (const auto& mark : eventMarks)
        if (crossed (t0, t, mark.time))
            ctx.host.sendGameEvent (mark.code, 0.0f);
}

void SuperBonusShow::ring (float x, float y, float angleOffset, float baseSpeed, int colour)
{
    for (int j = 0; j < 12; ++j)
    {
        // Sparks sit 30° apart; angleOffset counts twelfths of a turn, so 0.5 turns them 15°.
        const float angle = (angleOffset + (float) j) / 12.0f * twoPi;
        const float speed = ((float) ctx.rng.nextUnit() * 0.1f + 0.95f) * baseSpeed;
        own.bonusSparks.push_back ({ x, y, std::cos (angle) * speed, std::sin (angle) * speed, 0.0f, 1.0f, colour });
    }
}

void SuperBonusShow::flash (float x, float y)
{
    own.bonusSparks.push_back ({ x, y, 0.0f, 0.0f, 0.0f, 0.12f, -1 });
}

void SuperBonusShow::burstWord()
{
    const auto layout = ctx.host.getBonusTextLayout();
    // Centres the span of 6-pixel cells on x 160, then makes the edge odd: minX 0 and maxX 29 give
    // 90, so 160 - 90 = 70, which becomes 71.
    const int left = ((160 - (6 * layout.maxX + 6 * layout.minX + 6) / 2) & ~1) | 1;
    for (const auto& dot : layout.dots)
    {
        // Character 0 takes colour index 1, character 1 index 3 and character 2 index 0.
        const int colour = wordColours[(size_t) ((2 * dot.charIndex + 1) % 5)];
        for (int j = 0; j < 2; ++j)
        {
            const auto x = (float) (left + 6 * dot.x + 2 * j);
            const auto y = (float) (223 + 6 * dot.y + 2 * j);
            const float r = std::max (1.0f, std::hypot (x - wordCentreX, y - wordCentreY));
            const auto u1 = (float) ctx.rng.nextUnit(), u2 = (float) ctx.rng.nextUnit();
            const auto u3 = (float) ctx.rng.nextUnit(), u4 = (float) ctx.rng.nextUnit();
            // Each dot throws two sparks out from the word's centre at 60..200, jittered by up to
            // 30 either way and lifted by 60; they live 0.9..1.2 s.
            const float d = u1 * 140.0f + 60.0f;
            own.bonusSparks.push_back ({ x, y, (x - wordCentreX) / r * d + (u2 - 0.5f) * 60.0f,
                                              (y - wordCentreY) / r * d - 60.0f + (u3 - 0.5f) * 60.0f, 0.0f,
                                              u4 * 0.3f + 0.9f, colour });
        }
    }
    flash (wordCentreX, wordCentreY);
}

void SuperBonusShow::randomBurst (float t)
{
    const auto x = (float) ctx.rng.nextUnit() * 240.0f + 40.0f;
    const auto y = (float) ctx.rng.nextUnit() * 190.0f + 150.0f;
    const int colourA = ctx.rng.nextInt (7);
    const int colourB = (colourA + 3) % 7;
    for (int o = 0; o < 2; ++o)
        for (int j = 0; j < 12; ++j)
        {
            const float angle = (0.5f * (float) o + (float) j) / 12.0f * twoPi;
            const float speed = ((float) ctx.rng.nextUnit() * 0.1f + 0.95f) * (o == 0 ? 150.0f : 90.0f);
            own.bonusSparks.push_back ({ x, y, std::cos (angle) * speed, std::sin (angle) * speed, 0.0f, 1.0f,
                                              o == 0 ? colourA : colourB });
        }
    flash (x, y);

    // Bursts before 7.6 s stay silent and send no event.
    if (t < popsFrom)
        return;
    // The show silences every other cue; its own pops only need an open output.
    if (ctx.host.isSoundOutputOpen())
        ctx.chip.queueTone ({ 3, 440.0, 0.0, 0.16, 0.09f, 0.5f, false, 1.0f });
    ctx.host.sendGameEvent (26, 0.0f);
}

void SuperBonusShow::moveSparks (float dt)
{
    auto& sparks = own.bonusSparks;
    // Drag comes before gravity: at dt 1/60, k is about 0.963 and vy gains about 1.17. On a long
    // frame k stops at 0.
    const float k = std::max (0.0f, 1.0f - 2.2f * dt);
    for (auto& s : sparks)
    {
        s.age += dt;
        s.vx *= k;
        s.vy = k * s.vy + 70.0f * dt;
        s.x += s.vx * dt;
        s.y += s.vy * dt;
    }
    std::erase_if (sparks, [] (const BonusSpark& s) { return s.age >= s.life; });
}

} // namespace morva::game
