#pragma once

#include "MapGeometry.h"
#include "core/PlayState.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

/*  The stage map: a page of 256 stages per lap, its cursor, the stage popup, the page turn and
    the bottom buttons, and what a tap on it asks for. The map's painter reads its state.
*/

namespace morva::game
{

/** The map's state; the default is a closed map on page 0. */
struct StageMapState
{
    bool open = false;
    int page = 0;                  ///< 0 the first lap, 1 the second
    int cursor = -1;               ///< the highlighted stage index of the page
    int selection = -1;            ///< the stage index whose popup is open; -1 no popup
    float popupOpenedAt = 0.0f;    ///< play clock
    bool popupWithoutPreview = false; ///< the popup asks "a new stage?" instead of showing it
    float pageTurnedAt = -1.0f;    ///< play clock of the last page turn; -1 never
    int previousPage = 0;
    float cursorSetAt = -10.0f;    ///< play clock of the cursor's last move on a finished page
    int pressedButton = -1;        ///< the bottom button under the touch-down: 6, 5 or 2
};

/** What the map asks of the player's progress. */
struct MapProgress
{
    const ProgressRecords& records;
    const std::vector<int>& unlockedStages;   ///< stage numbers the roulette opened
    bool endingReached = false;
    std::array<bool, 2> endingSeen {};         ///< "ending" (page 0) and "ending2" (page 1) seen

    /** The stars of a stage index in a lap (1 or 2). */
    int stars (int index, int lap) const noexcept;
    bool isUnlocked (int stage) const noexcept;
    /** Stage index 0..255 of lap 1 or 2 may be played. */
    bool isOpen (int index, int lap) const;
    /** The first index 0..254 of the lap without a star, 255 when each has one. */
    int firstUncleared (int lap) const noexcept;
};

/** A stage (number) the roulette opened that lies beyond the first lap's first stage without
    a star: playing it moves neither the resume stage nor the story. */
bool isRouletteStageAhead (const MapProgress& progress, int stage);
/** The popup's play button may start this stage index of a page: the lap is open, and a
    stage past the first one without a star only when the roulette opened it. */
bool isStagePlayable (const MapProgress& progress, int index, int page);
/** The stage to play next on a page: the first without a star whose predecessor has one; -1
    on a finished page or the second lap's before the first ending. */
int getNextStageOnMapPage (const MapProgress& progress, int page);
/** The stages with an arrow above them: the next one and, on an unfinished first page, every
    stage the roulette opened that has no star yet. */
std::vector<int> getArrowStages (const MapProgress& progress, const MapGeometry& map, int page);
/** The arrow-marked stage whose arrow band (the 16 pixels above its cell) holds the point. */
int getArrowStageAt (const MapProgress& progress, const MapGeometry& map, int page, float x, float y);

/** What a touch-down on the map asks the game to do; the map has already moved its cursor or
    closed its popup. */
struct MapTap
{
    enum class Action
    {
        none,
        tapCue,     ///< the popup closed by its corner
        refuse,     ///< a locked stage (`stage` -1: refused by the popup's play button)
        cursorNote, ///< the cursor moved on a finished page: a note for the touch's x
        openPopup,  ///< the popup of `stage` opens (with its preview, or asking about a new stage)
        turnPage,   ///< to `page`
        play        ///< the popup's play button: stage number `stage` from page `page`
    };
    Action action = Action::none;
    int stage = -1;
    int page = 0;
    bool withPreview = false;
    float x = 0.0f; ///< the touch's x, for the cursor's note
};

/** Owns the map's state; taps come in as points and leave as a MapTap for the game to act on. */
class StageMap
{
public:
    const StageMapState& state() const noexcept { return s; }
    /** The picture of the popup's stage (empty without one). */
    const juce::Image& getPreview() const noexcept { return preview; }

    /** The map shows on a page, nothing selected, no button held. */
    void open (int page) noexcept;
    void close() noexcept;
    /** The page slides in for 0.32 s after a turn. */
    bool isSliding (float clock) const noexcept;
    /** To another page, with its slide; the cursor and the popup go. */
    void turnPage (int page, float clock) noexcept;
    void setCursor (int index) noexcept { s.cursor = index; }
    /** The roulette spins over the first page, nothing highlighted, without a slide. */
    void showFirstPageStill() noexcept;

    /** The popup of a stage opens now, with a preview or (an empty picture) the question. */
    void openPopup (int index, bool withPreview, juce::Image picture, float clock);
    void closePopup() noexcept { s.selection = -1; }

    /** The bottom button held since the touch-down (-1 none); taking it clears it. */
    void pressButton (int id) noexcept { s.pressedButton = id; }
    int takePressedButton() noexcept;

    /** A touch-down on the open map. canTurnPage: the page arrows answer now. Nothing while a
        roulette spins (the caller does not call then). */
    MapTap tap (float x, float y, const MapProgress& progress, const MapGeometry& map, float clock, bool canTurnPage);

    static constexpr float slideSeconds = 0.32f, playButtonDelay = 0.25f, secondTapDelay = 0.4f;

private:
    MapTap tapPopup (int x, int y, const MapProgress& progress, float clock);
    MapTap tapPageArrows (int x, int y) const;
    MapTap tapFinishedPage (int index, float x, float clock);
    MapTap tapPage (int index, float x, float y, const MapProgress& progress, const MapGeometry& map);

    StageMapState s;
    juce::Image preview;
};

} // namespace morva::game
