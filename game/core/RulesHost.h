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
    success,
    chime,       ///< confirming
    chain,       ///< value: the chain's length
    buzz,        ///< a refusal or a miss
    fanfare,     ///< a new best score
    star,        ///< value: the medal's number, 1..3
    drumRoll,    ///< a chain of four announces the star
    pos,         ///< two friends made a POS stack
    tick,
    timeBonus,
    starBonus,   ///< "STAR!!"
    fever,
    count,       ///< value: the King's charge
    arpeggio,    ///< value: the touch's screen x
    countUp,     ///< the bonus show counts its points
    superKing,   ///< a stack's reach came to the whole board
    beep,        ///< a count tick of the scores
    sweep,       ///< the lesson's guide comes up
    rise         ///< something shows up: a chaser comes onto the board
};

/** The files the rules ask the host to write when a record changed. */
enum class RecordFile
{
    hiScore,
    starsFirstLap,
    starsSecondLap,
    bestTimes,
    storyProgress,
    crown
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
    /** The King gulps: a falling note at each of the flyers' times, over the gulp's length. */
    virtual void playCascade (const std::vector<double>& times, double length) = 0;
    /** The Super King POS show's music from `offset` seconds in. */
    virtual void playKingShowJingle (double offset, bool skipExtras) = 0;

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
    /** The high-resolution clock in milliseconds: the Super King POS show follows it, so its
        pictures keep time with its music even when frames come late. */
    virtual double getHiResMs() const = 0;
    /** The dots of the Super King POS show's big word ("GREAT!!" in English) in the game's
        glyph font: its fireworks burst from them. */
    virtual BonusTextLayout getBonusTextLayout() const = 0;
    /** The text that crowns a Super King POS, in the game's language (UTF-8). */
    virtual std::string getSuperKingText() const = 0;
    /** The stage whose story scene explains the King POS; earlier stages give more medals. */
    virtual int getKingTipStage() const = 0;
    /** The roulette opened this stage ahead of the first stage without a star. */
    virtual bool isRouletteStageAhead (int stage) const = 0;
    /** A show that replays the story (a colour-restore replay, a scene from MEMORIES) runs:
        its stage keeps no time. */
    virtual bool isStoryReplayRunning() const = 0;
    /** The star count a lap's last stage had before this clear: the ending's finale. */
    virtual void setEndingFinale (int stars) = 0;

    //==============================================================================
    // Events, records and modes.

    /** A suspended game (the stage preview) writes nothing, sends no event and counts no
        friend in the tallies. */
    virtual bool isSuspended() const = 0;
    /** A game event for a host that vibrates; sent only when its hook is set and enabled. */
    virtual void sendGameEvent (int code, float value) = 0;
    /** A host that vibrates is set, its switch is on and the game is not suspended: the held
        King rumbles. */
    virtual bool wantsRumble() const = 0;
    /** The rumble stops: sent straight to a host's event hook whenever one is set. */
    virtual void sendRumbleStop() = 0;
    virtual void onLessonEvent (int code, int value) = 0;
    /** The lesson's guide covers this point of the screen: presses there are not the board's. */
    virtual bool isPointOnLessonUi (float x, float y) const = 0;
    /** The lesson does not allow the held King's gulp now. */
    virtual bool refusesKingGulp() const = 0;
    /** Every friend of a lesson's stage is saved: the lesson decides what follows. */
    virtual void completeLessonStage() = 0;
    /** Writes the rescue tallies; true when they were written. */
    virtual bool saveRescueTallies (const ProgressRecords& records) = 0;
    /** Writes a record the rules changed (a suspended game writes nothing). */
    virtual void saveRecord (RecordFile file, const ProgressRecords& records) = 0;
    /** RETRY in a time-attack run: the whole run starts again. */
    virtual void startTimeAttack() = 0;
    virtual void finishTimeAttack (bool success) = 0;
    virtual LessonBoard getLessonBoard (int lesson) const = 0;
    /** The non-empty lines of a caption of a story scene (UTF-8); none when the scene or the
        caption is missing. */
    virtual std::vector<std::string> getCaptionLines (const std::string& sceneId, const std::string& key) const
    {
        (void) sceneId;
        (void) key;
        return {};
    }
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
