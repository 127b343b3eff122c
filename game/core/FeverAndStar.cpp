/*
 * Runs the star that grants FEVER, and the music's response to play; each owner's update calls
 * advance them once per frame. FeverAndStar keeps its star, timers and confetti in its own
 * FeverState and writes effects and dust puffs into the shared play state. It tells the chip when
 * FEVER starts and ends, and at FEVER's end it hands over to the King queue. PlayMusic reads the
 * time left and the chain from the play state and FEVER from FeverAndStar. In update it calls the
 * chip only when its MusicState changes.
 */
#include "FeverAndStar.h"

#include "Effects.h"

#include <algorithm>
#include <cmath>

namespace morva::game
{

bool FeverAndStar::takeStar (float x, float y)
{
    auto& play = ctx.play;
    auto& star = own.star;
    if (! star.active || ctx.bonusShowRunning())
        return false;
    // The star is drawn at its height above its base, so its screen point is baseY minus height; a
    // press within 34 units of it counts, and nothing can be taken during a bonus show.
    const float sx = star.x, sy = star.baseY - star.height;
    if (std::hypot (x - sx, y - sy) >= 34.0f)
        return false;

    star.active = false;
    own.feverTimer = own.feverLength;
    own.starWarnTimer = 0.0f;
    ctx.chip.setBeatFever (true);

    GameEffect banner;
    banner.kind = GameEffect::banner;
    banner.text = "FEVER!!";
    banner.life = 1.2f;
    banner.y = play.phase == BimsyPhase::play && ctx.bonusShowRunning() && ! play.superBonusShow ? 132.0f : 168.0f;
    play.effects.push_back (std::move (banner));

    ctx.cue (GameCue::fever);
    ctx.host.sendGameEvent (7, 0.0f);
    ctx.host.onLessonEvent (8, 0);
    spawnParticles (play.effects, ctx.rng, sx, sy, false);
    return true;
}

void FeverAndStar::updateFever (float dt)
{
    auto& play = ctx.play;
    if (own.feverTimer > 0.0f)
    {
        // The FEVER lesson holds the clock until the player has seen what FEVER does.
        const bool held = ctx.inLesson (4) && play.lesson.lessonStep < 2;
        if (! held)
            own.feverTimer -= dt;
        if (own.feverTimer <= 0.0f)
        {
            // Ending FEVER resets the beat streak, turns the chip's fever beat off and lets the
            // King queue promote its biggest stack.
            play.onBeatStreak = 0;
            own.feverTimer = 0.0f;
            ctx.chip.setBeatFever (false);
            queue.promoteBiggestStack();
            ctx.host.onLessonEvent (9, 0);
        }
        else
        {
            addConfetti();
        }
    }

    // Confetti already falling keeps moving after FEVER ends, and is removed once it passes y 428;
    // dust puffs below live 0.45 s whether FEVER runs or not.
    for (auto& c : own.confetti)
    {
        c.y += dt * c.fallSpeed;
        c.phase += 3.0f * dt;
    }
    auto& confetti = own.confetti;
    confetti.erase (std::remove_if (confetti.begin(), confetti.end(), [] (const Confetti& c) { return c.y > 428.0f; }),
                    confetti.end());

    auto& puffs = play.dustPuffs;
    for (auto& d : puffs)
        d.age += dt;
    puffs.erase (std::remove_if (puffs.begin(), puffs.end(), [] (const DustPuff& d) { return d.age > 0.45f; }), puffs.end());
}

void FeverAndStar::addConfetti()
{
    auto& rng = ctx.rng;
    for (int i = 0; i < 2 && own.confetti.size() < 80; ++i)
    {
        Confetti c;
        // At most two pieces a frame and 80 alive; each starts across the 320-wide top at y 128
        // and falls at 46..116 units a second, with shape 2 or 3.
        c.x = rng.nextFloat() * 320.0f;
        c.y = 128.0f;
        c.fallSpeed = rng.nextFloat() * 70.0f + 46.0f;
        c.phase = rng.nextFloat() * 6.28f;
        c.colour = rng.nextInt (6);
        c.shape = 2 + rng.nextInt (2);
        own.confetti.push_back (c);
    }
}

void FeverAndStar::updateStar (float dt)
{
    auto& play = ctx.play;
    auto& star = own.star;
    if (! star.active)
        return;

    // The star's life stands still during a bonus show, a gulp or a lesson, but the star keeps
    // bouncing.
    if (! ctx.bonusShowRunning() && ! ctx.gulpRunning() && ! ctx.inLesson())
        star.life -= dt;

    star.height += star.verticalSpeed * dt;
    star.verticalSpeed -= 560.0f * dt;
    star.x += star.speedX * dt;
    // Walls at 30 and 290 set the sign of the horizontal speed rather than flip it, so a star past
    // a wall always heads back inside.
    if (star.x < 30.0f)
    {
        star.x = 30.0f;
        star.speedX = std::abs (star.speedX);
    }
    else if (star.x > 290.0f)
    {
        star.x = 290.0f;
        star.speedX = -std::abs (star.speedX);
    }
    // On landing it bounces up again at 200..280 units a second, with a tick cue.
    if (star.height <= 0.0f)
    {
        star.height = 0.0f;
        star.verticalSpeed = ctx.rng.nextFloat() * 80.0f + 200.0f;
        ctx.cue (GameCue::tick);
    }

    star.sparkleTimer += dt;
    // A sparkle every 0.11 s, skipped while 48 or more effects exist; it drifts against the star
    // at 0.3 of its speed.
    if (star.sparkleTimer >= 0.11f && play.effects.size() < 48)
    {
        star.sparkleTimer = 0.0f;
        GameEffect e;
        e.kind = GameEffect::particle;
        e.variant = ctx.rng.nextInt (3);
        e.x = star.x;
        e.y = star.baseY - star.height;
        e.vx = -0.3f * star.speedX;
        e.vy = -30.0f - ctx.rng.nextFloat() * 30.0f;
        e.phase = ctx.rng.nextFloat() * 6.0f;
        e.life = 0.5f;
        play.effects.push_back (std::move (e));
    }

    if (star.life <= 0.0f)
        star.active = false; // the FEVER it offered is lost
}

void FeverAndStar::placeStar (float x, float y)
{
    auto& star = own.star;
    star.active = true;
    own.starWarnTimer = 0.0f;
    // Clamped inside the bounce walls; the star drops from height 300 with no vertical speed and
    // lives 6 s.
    star.x = std::clamp (x, 48.0f, 272.0f);
    star.baseY = std::clamp (y, 200.0f, 400.0f);
    star.height = 300.0f;
    star.verticalSpeed = 0.0f;
    // The side is drawn before the speed, and that order of draws is part of the seeded sequence;
    // the speed is 40..80 units a second either way.
    const bool right = ctx.rng.nextBool();
    star.speedX = (40.0f + 40.0f * ctx.rng.nextFloat()) * (right ? 1.0f : -1.0f);
    star.life = 6.0f;
    star.sparkleTimer = 0.0f;
}

void FeverAndStar::stop() noexcept
{
    own.confetti.clear();
    own.feverTimer = 0.0f;
    own.starWarnTimer = 0.0f;
    own.star.active = false;
}

void FeverAndStar::clearForLesson() noexcept
{
    // Unlike stop, the whole star is reset, and the confetti is left to fall out.
    own.feverTimer = 0.0f;
    own.starWarnTimer = 0.0f;
    own.star = StarPiece {};
}

//==============================================================================
void PlayMusic::update (float dt)
{
    auto& play = ctx.play;
    play.timeLeft = std::max (0.0f, play.timeLimit - play.timeUsed);
    followTimeLeft();
    music.beatClock += dt * (music.hurryMode ? 1.22f : 1.0f);
    followChain (dt);
}

void PlayMusic::followTimeLeft()
{
    auto& play = ctx.play;
    // Hurry starts at 5.05 s left and ends only above 7 s, so a small gain of time does not flip
    // it back and forth.
    if (! music.hurryMode && play.timeLeft <= 5.05f)
    {
        music.hurryMode = true;
        ctx.chip.setSongSpeed (1.22);
        constexpr double notes[] { 988.0, 784.0, 988.0 };
        for (size_t i = 0; i < std::size (notes); ++i)
            ctx.tone ({ 0, notes[i], 0.07 * (double) i, 0.06, 0.09f, 0.125f, false });
    }
    else if (music.hurryMode && play.timeLeft > 7.0f)
    {
        music.hurryMode = false;
        ctx.chip.setSongSpeed (1.0);
    }

    // A lap's last stage keeps its drive to the end.
    const int stage = play.stageNumber;
    const bool lapEnd = stage == ProgressRecords::stagesPerLap || stage == 2 * ProgressRecords::stagesPerLap;
    // Drive comes on above 30.5 s and goes off below 28 s, except on a lap's last stage; between
    // the two nothing changes.
    if (! music.timeRich && play.timeLeft > 30.5f)
    {
        music.timeRich = true;
        ctx.chip.setSongDrive (true);
        constexpr double notes[] { 1047.0, 1319.0, 1568.0, 2093.0 };
        for (size_t i = 0; i < std::size (notes); ++i)
            ctx.tone ({ 1, notes[i], 0.06 * (double) i, 0.1, 0.06f, 0.25f, false });
    }
    else if (music.timeRich && play.timeLeft < 28.0f && ! lapEnd)
    {
        music.timeRich = false;
        ctx.chip.setSongDrive (false);
    }
}

void PlayMusic::followChain (float dt)
{
    auto& play = ctx.play;
    const int chain = play.chainCount;
    // The chain picks the beat layers: 1 or 2 gives 1, 3 or 4 gives 2, and 5 or more, or FEVER,
    // gives 3.
    const int target = (fever.running() || chain >= 5) ? 3 : chain >= 3 ? 2 : chain >= 1 ? 1 : 0;
    if (target > music.beatLevel)
    {
        music.beatLevel = target;
        music.beatLevelTimer = 0.0f;
        ctx.chip.setBeatLayers (target);
    }
    else if (target < music.beatLevel)
    {
        // Layers fall away one at a time.
        music.beatLevelTimer += dt;
        // Falling from 3 to 0 takes three steps, at 0.7, 1.4 and 2.1 s; a target equal to the
        // level resets the wait.
        if (music.beatLevelTimer >= 0.7f)
        {
            music.beatLevelTimer = 0.0f;
            ctx.chip.setBeatLayers (--music.beatLevel);
        }
    }
    else
    {
        music.beatLevelTimer = 0.0f;
    }

    if (music.songLayerSetting != 3)
    {
        music.songLayerSetting = 3;
        ctx.chip.setSongLayers (3);
    }
}

void PlayMusic::startStage()
{
    // Every switch is sent to the chip whatever its last value, so the chip and MusicState agree
    // from the stage's start.
    music.beatLevel = 0;
    music.beatLevelTimer = 0.0f;
    ctx.chip.setBeatLayers (0);
    music.songLayerSetting = 3;
    ctx.chip.setSongLayers (3);
    music.hurryMode = false;
    music.timeRich = false;
    music.beatClock = 0.0f;
    ctx.chip.setSongSpeed (1.0);
    ctx.chip.setSongDrive (false);
}

void PlayMusic::calmForStart()
{
    music.timeRich = false;
    ctx.chip.setSongDrive (false);
    music.songLayerSetting = 3;
    ctx.chip.setSongLayers (3);
}

void PlayMusic::driveToLapEnd()
{
    music.timeRich = true;
    ctx.chip.setSongDrive (true);
}

} // namespace morva::game
