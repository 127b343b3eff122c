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

private:
    void addConfetti();

    PlayContext& ctx;
    KingQueue& queue;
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
    explicit PlayMusic (PlayContext& context) noexcept : ctx (context) {}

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
    MusicState music;
};

} // namespace morva::game
