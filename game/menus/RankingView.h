#pragma once

#include <string>
#include <vector>

namespace morva::game
{

/** The title's ranking view: the page shown, its clock, the control under the press, the
    three-letter name entry and the time-attack result panel over it. The painters read it. */
struct RankingViewState
{
    bool open = false;
    int page = 0;            ///< 0 best scores, 1 time attack
    float clock = 0.0f;      ///< since the page was shown
    int pressed = -1;        ///< 6 back, 1 again, 2 start, 100 / 101 the tabs, 110 the own row
    bool nameEntryOpen = false;
    std::string nameEditText;
    int nameEntryKey = -1;   ///< 0..25 letters, 26 delete, 27 END, 99 back
    float nameShakeTimer = 0.0f;

    /** The time-attack result panel. */
    struct Result
    {
        bool open = false, cleared = false, newRecord = false, worldRankShown = false;
        float time = 0.0f;   ///< seconds of the run
        float clock = 0.0f;  ///< since the panel opened
        int stage = 0;       ///< where time ran out
        int rank = 0;        ///< 0 none
    } result;
};

/** The ranking view's rules: opening and closing, pages, the hit areas of its controls and of
    the name entry's keyboard, the keys, and its clocks with the cues they sound. Whatever a
    control does beyond the view (a time attack, the rank file, the world ranking) is the
    overlay's. */
class RankingView
{
public:
    enum Control
    {
        back = 6,
        again = 1,
        start = 2,
        scoreTab = 100,
        timeTab = 101,
        ownRow = 110
    };
    enum NameKey
    {
        deleteKey = 26,
        endKey = 27,
        backKey = 99
    };

    const RankingViewState& state() const noexcept { return s; }

    void open() noexcept;
    void close() noexcept;
    /** True when the page changed (its clock starts again). */
    bool showPage (int page) noexcept;

    void openNameEntry (const std::string& currentName);
    void closeNameEntry() noexcept;
    /** What a key of the name entry did. */
    enum class KeyResult { letterAdded, full, deleted, nothingToDelete, finished, emptyName, back };
    KeyResult pressNameKey (int key);
    /** The keyboard's key under a point (0..27), or -1. */
    static int getNameEntryKeyAt (int x, int y) noexcept;

    void openResult (bool cleared, int stageReached, float time, bool newRecord, int rank, bool worldRankShown) noexcept;
    void closeResult() noexcept;

    /** Rows shown so far: none for 0.1 s, then one more every 0.06 s. */
    static int rowsRevealed (float clock) noexcept;

    /** Notes the control (or the name entry's key) under a press. ownRowY: the top of the
        player's row; ownRowShown: that row has appeared. */
    void press (int x, int y, int ownRowY, bool ownRowShown) noexcept;
    /** The control a release acts on (the one pressed, released inside its area), or -1. */
    int releaseControl (int x, int y, int ownRowY) noexcept;
    /** The key a release acts on, or -1. */
    int releaseNameKey (int x, int y) noexcept;

    /** A cue the view's clocks sound. */
    struct Cue
    {
        enum Kind { cursor, countUpTick, success, fanfare, endingChime } kind;
        int value = 0;
    };
    /** One frame: the clocks, the shake, the rows' cursor blips and the result panel's
        count-up with its cues. */
    std::vector<Cue> update (float dt, int rowCount);

private:
    bool isInArea (int control, int x, int y, int ownRowY) const noexcept;

    RankingViewState s;
};

} // namespace morva::game
