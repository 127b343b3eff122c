#pragma once

#include "PlayRecords.h"
#include "PlayState.h"

#include <string>
#include <vector>

namespace morva::game
{

/** The sound cues the rules ask for by name; the host knows their recipes. */
enum class GameCue
{
    tap,
    grab,
    release,
    countUpTick, ///< value: the tick's number
    success
};

/** A lesson's board: the kinds of its friends in saving order, the cell each is dealt to
    ((-1, -1) or a missing entry: a random free cell) and the rows walled off. */
struct LessonBoard
{
    struct Cell
    {
        int column = -1, row = -1;
    };
    std::vector<int> kinds;
    std::vector<Cell> cells;
    int firstWallRow = 1, lastWallRow = 0; ///< none when first > last
};

/** Everything the rules need from outside the rules: the sound cues and whether sound can be
    heard, the story's scenes and shows, the pictures of a stage, game and lesson events, the
    records on disk, time attack and lessons. The overlay implements it by routing each call to
    the part that owns the matter; the rules call it in the order the game's steps give. */
class RulesHost
{
public:
    virtual ~RulesHost() = default;

    //==============================================================================
    // Sound.

    /** Music or effects are switched on and the game's output device exists. */
    virtual bool isSoundOutputOpen() const = 0;
    virtual void playCue (GameCue cue, int value) = 0;

    //==============================================================================
    // Story and presentation.

    /** Goes to a stage: a story scene may come first; otherwise the stage's intro starts. */
    virtual void goToStage (int stage, bool quickStart) = 0;
    virtual bool hasSeenScene (const std::string& id) const = 0;
    virtual bool isColourRestoreRunning() const = 0;
    virtual void startColourRestore() = 0;
    virtual void updateColourRestore (float dt) = 0;
    /** A stage was set up: its cast is drawn at this saturation, and no colour-restore show
        runs. */
    virtual void stageSetUp (float spriteSaturation) = 0;
    /** A phase was entered; the story resets its shows as the new phase asks. */
    virtual void phaseEntered (BimsyPhase previous, BimsyPhase entered) = 0;

    //==============================================================================
    // Events, records and modes.

    /** A suspended game (the stage preview) writes nothing, sends no event and counts no
        friend in the tallies. */
    virtual bool isSuspended() const = 0;
    /** A game event for a host that vibrates; sent only when its hook is set and enabled. */
    virtual void sendGameEvent (int code, float value) = 0;
    virtual void onLessonEvent (int code, int value) = 0;
    /** Writes the rescue tallies; true when they were written. */
    virtual bool saveRescueTallies (const ProgressRecords& records) = 0;
    virtual void finishTimeAttack (bool success) = 0;
    virtual LessonBoard getLessonBoard (int lesson) const = 0;
};

/** A cue may sound: the output is open and no Super King POS show holds the chip for itself. */
inline bool isSoundAllowed (const RulesHost& host, const PlayState& play)
{
    return host.isSoundOutputOpen() && ! (play.superBonusShow && play.bonusShowTimer > 0.0f);
}

/** Plays a cue when a cue may sound. */
inline void playCueIfAllowed (RulesHost& host, const PlayState& play, GameCue cue, int value = 0)
{
    if (isSoundAllowed (host, play))
        host.playCue (cue, value);
}

} // namespace morva::game
