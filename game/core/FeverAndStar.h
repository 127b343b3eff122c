#pragma once

#include "KingQueue.h"

namespace morva::game
{

/** The STAR!! on the board and the FEVER it gives: the star bounces and sparkles until it is
    taken or its life runs out; FEVER counts down under falling confetti. */
class FeverAndStar
{
public:
    FeverAndStar (PlayContext& context, KingQueue& kingQueue) noexcept : ctx (context), queue (kingQueue) {}

    /** A press near the star takes it: FEVER starts. False when the press missed it. */
    bool takeStar (float x, float y);

    /** FEVER's clock and confetti; the dust puffs age too. */
    void updateFever (float dt);
    void updateStar (float dt);

    /** FEVER's clock and confetti, the star and its warning. */
    const FeverState& state() const noexcept { return own; }
    /** Puts a moment's FEVER and star in place (tools and tests that build one). */
    void restore (const FeverState& moment) { own = moment; }
    bool running() const noexcept { return own.feverTimer > 0.0f; }

    /** A chain of four: the star is announced. */
    void warnOfStar() noexcept { own.starWarnTimer = 1.2f; }
    /** The star drops near the point, bouncing off to a side the generator picks. */
    void placeStar (float x, float y);
    /** One frame of the star's warning running down. */
    void fadeStarWarning (float dt) noexcept { own.starWarnTimer = std::max (0.0f, own.starWarnTimer - dt); }
    /** A lesson's FEVER ends soon: at most this many seconds are left. */
    void shortenFever (float most) noexcept { own.feverTimer = std::min (own.feverTimer, most); }
    /** A stage or a phase begins: no FEVER, confetti, star or warning is left. */
    void stop() noexcept;
    /** A lesson is tried again: nothing of FEVER or the star is left, the star's flight too. */
    void clearForLesson() noexcept;

private:
    void addConfetti();

    PlayContext& ctx;
    KingQueue& queue;
    FeverState own;
};

/** How the music follows the play; PlayMusic alone changes it. */
struct MusicState
{
    float beatClock = 0.0f;
    int beatLevel = 0;
    float beatLevelTimer = 0.0f;
    int songLayerSetting = 3;  ///< the melodic voices the main song plays, 0..3
    bool hurryMode = false;
    bool timeRich = false;     ///< plenty of time, or a lap's last stage: the song drives
};

/** The music following the play: hurry when time runs short, drive while it is plentiful, the
    beat by the clock and the beat layers by the chain. */
class PlayMusic
{
public:
    PlayMusic (PlayContext& context, const FeverAndStar& feverAndStar) noexcept : ctx (context), fever (feverAndStar) {}

    const MusicState& state() const noexcept { return music; }
    /** Puts a moment's music in place (tests and tools that build one). */
    void restore (const MusicState& moment) noexcept { music = moment; }

    void update (float dt);
    /** A stage begins: no beat layers, all song voices, normal speed, no drive, the beat at 0. */
    void startStage();
    /** The start phase: the song calms to all its voices without drive. */
    void calmForStart();
    /** A lap's last stage drives from its start. */
    void driveToLapEnd();

private:
    void followTimeLeft();
    void followChain (float dt);

    PlayContext& ctx;
    const FeverAndStar& fever;
    MusicState music;
};

} // namespace morva::game
