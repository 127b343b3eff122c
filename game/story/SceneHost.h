#pragma once

#include "SceneNotes.h"
#include "map/MapGeometry.h"
#include "core/ChipControl.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace morva::game
{

/** The short cues the scene player asks for by name. */
enum class SceneCue
{
    tap,
    click,
    sweep,
    noiseTick, ///< a typed character
    rise       ///< the stage popup opens
};

/** The play's own cues that a demo scene sounds at its marks; `value` for chain (its length)
    and count (the King's friends counted so far). */
enum class DemoCue
{
    tick,
    grab,
    release,
    pos,
    chain,
    drumRoll,
    starBonus,
    fever,
    timeBonus,
    thud,       ///< the King POS lands
    count,
    cascade,    ///< the King takes its eight friends
    clearJingle
};

/** What the scene player sees of the map's roulette. */
struct RouletteView
{
    bool active = false;
    bool settled = false;
    float settleClock = 0.0f;
    int target = -1; ///< the stage index it opens
};

/** The world around a playing scene: the chip, the clock, and the game's map, share card
    and records that a scene reaches into. The overlay implements it, routing each call to the
    part that owns the matter; tests hand the player a host that records what it is asked.

    None of these calls may end or restart the scene: the player asks for that through its
    results (SceneRequest). */
class SceneHost
{
public:
    virtual ~SceneHost() = default;

    // Sound. Cues and notes sound only while isSoundAllowed.
    virtual bool isSoundAllowed() const = 0;
    /** Queues a list of notes in one go; music notes follow the music volume and switch. */
    virtual void queueNotes (const SceneNotes& notes, bool music) = 0;
    virtual void playCue (SceneCue cue) = 0;
    /** The chip's queues, song and beat switches. */
    virtual ChipControl& chip() = 0;
    /** Queues the playing scene's song from a song time, `delay` seconds from now. */
    virtual void queueSceneSong (double fromSongTime, double delay) = 0;

    /** A demo's cue at one of its marks. */
    virtual void playDemoCue (DemoCue cue, int value) = 0;

    // Time and texts.
    virtual double getHiResMs() const = 0;
    /** What "{RIVALS}" on a page reads. */
    virtual juce::String getRivalsText() const = 0;
    /** A row of the game's short texts in the game language. */
    virtual juce::String getUiText (int row) const = 0;
    /** Widths in the glyph font: a line at scale 1, and the bubble the lines of a caption need. */
    virtual int getTextWidth (const juce::String& line) const = 0;
    virtual int getCaptionWidth (const juce::StringArray& lines) const = 0;
    /** The box of the "again" word of the playing demo's menu row (empty when it has none). */
    virtual juce::Rectangle<int> getDemoAgainBox() const = 0;
    /** The MEMORIES screen is open (a replay started from it names its way back). */
    virtual bool isMemoriesScreenOpen() const = 0;

    // The share card, the map and its roulette.
    virtual bool isShareCardOpen() const = 0;
    virtual void openShareCard() = 0;
    virtual void handleShareCardTap (float x, float y) = 0;
    virtual RouletteView getRoulette() const = 0;
    /** Spins the map's roulette for the scene (a replay opens nothing). */
    virtual void startSceneRoulette (bool replay) = 0;
    virtual MapGeometry getMapGeometry() const = 0;
    /** A bottom button of the map pressed over the done pages; it acts at touch-up. */
    virtual void pressMapButton (int id) = 0;
    /** The opened stage's popup over the map; opening stamps its time. */
    virtual void openStagePopup (int stageIndex) = 0;
    virtual void closeStagePopup() = 0;
    /** Seconds since the stage popup opened. */
    virtual float getStagePopupAge() const = 0;
    /** A stage index of the first lap may be played. */
    virtual bool isStageOpen (int stageIndex) const = 0;

    // Records.
    /** The playing scene counts as seen (its keys go into the seen list and the file). */
    virtual void markSceneSeen() = 0;
};

} // namespace morva::game
