#pragma once

#include "ShowHost.h"
#include "StoryRecords.h"
#include "core/PlayRecords.h"

#include <vector>

namespace morva::game
{

/** What a frame or a tap of the colour-restore show asks of the game around it. */
struct ColourRestoreStep
{
    bool markSeen = false; ///< every friend has its colours: the show counts as seen
    bool finish = false;   ///< the show is over: play begins (or a replay returns to MEMORIES)
};

/** The colour-restore show of stage 256: the stage song fades out, the player's 765 medals
    are counted into three big medals, a bell and a slide lead to a burst, a wave of colour
    from the bottom centre of the board gives every friend its colours back while the main song
    fades in, and the heroine speaks the pages of the "color256" scene. A replay from MEMORIES
    starts 1.6 s earlier on the timer, skips the fade-out and can be closed with its mark.
    Its painter is paint/ColourRestorePainter.h. */
class ColourRestoreShow
{
public:
    const ColourRestoreState& state() const noexcept { return record; }

    /** Starts the show over the friends on the board (each landed friend not being removed
        gets an arrival of the wave); a replay first silences the chip. */
    void start (bool replay, const std::vector<StoryScene>& scenes, const std::vector<Piece>& pieces, ShowHost& host);
    /** One frame of the timeline; language picks the typing speed. */
    ColourRestoreStep update (float dt, const std::vector<StoryScene>& scenes, int language, ShowHost& host);
    /** A touch-down while the show runs: the replay's close mark, or the pages. */
    void tap (float x, float y, const std::vector<StoryScene>& scenes, ShowHost& host);
    /** Shows page n of the scene; false without the scene or such a page. */
    bool setPage (int n, const std::vector<StoryScene>& scenes);
    /** Once per show: true when the seen entry is to be written now (never for a replay). */
    bool takeSeenMark() noexcept;
    /** Back to the default record. */
    void stop() { record = {}; }

private:
    void fadeOutSong (float t, ChipControl& chip);
    void fadeInSong (float t, ChipControl& chip);
    void startMainSong (ChipControl& chip);
    void burstSparks();
    void moveSparks (float dt);
    /** The opening, the song's fade-out, the count and its cues up to the burst at 5.7 s. */
    void runMedalMarks (float t0, float t, ShowHost& host);
    /** The arrivals with the main song fading in, then the chime when every friend has its colours. */
    void runWave (float t0, float t, ShowHost& host, ColourRestoreStep& step);
    void countMedals (float t, ShowHost& host);
    void runWindow (float dt, float t0, float t, const std::vector<StoryScene>& scenes, int language, ShowHost& host,
                    ColourRestoreStep& step);

    ColourRestoreState record;
};

/** The wave's arrivals: every landed friend not being removed, nearest to (160, 292) first
    (ties by piece id), from 5.85 s at 110 px/s and at least 0.07 s apart. */
std::vector<ColourRestoreArrival> makeColourRestoreArrivals (const std::vector<Piece>& pieces);
/** The medals counted at show time t: 0 before 1.6 s, then each big medal takes 255 in 0.8 s,
    one after another, up to 765. */
int getRestoreMedalCount (float t) noexcept;
/** How high a friend hops (even px) as its colours come back: 6 px over 0.3 s, starting 0.3 s
    after its arrival; 0 for a friend without an arrival. */
int getColourRestoreHop (const ColourRestoreState& show, int pieceId) noexcept;

} // namespace morva::game
