#pragma once

#include <vector>

namespace morva::game
{

/** What MEMORIES shows: whether it is open, the page (six rows a page) and the screen button
    held since the press (6 the back button, -1 none). */
struct MemoriesState
{
    bool open = false;
    int page = 0;
    int pressedButton = -1;
};

/** The title's replay gallery: its rows, page arrows and back button as places on the screen,
    and what a press or a release there does. Which scene a row replays and how is the
    overlay's; this part only answers which row. */
class MemoriesGallery
{
public:
    static constexpr int rowsPerPage = 6;
    static constexpr int backButtonId = 6;

    const MemoriesState& state() const noexcept { return s; }

    /** A new visit starts on the first page. */
    void open() noexcept;
    /** The gallery shows again after a replay, on the page it was left at. */
    void reopen() noexcept { s.open = true; }
    void close() noexcept { s.open = false; }

    static int pageCount (int sceneCount) noexcept;
    static int lastPage (int sceneCount) noexcept;
    /** The stored page held to the pages there are; the painter writes it back every frame. */
    int clampPage (int sceneCount) noexcept;
    /** The top of row j (0..5) of a page. */
    static int rowTop (int row) noexcept { return 56 + 58 * row; }

    /** What a press did. */
    struct Press
    {
        enum Kind { nothing, row, back, pageTurned } kind = nothing;
        int listIndex = -1; ///< for a row: its place in the list of seen scenes
    };
    /** A press at (x, y) on the stored page, unclamped, with this many scenes in the list. */
    Press press (float x, float y, int sceneCount) noexcept;

    /** The release: the held button is let go; true when it was the back button and the
        release lies on it (the gallery then closes). canClose: the title shows, no scene plays. */
    bool release (int x, int y, bool canClose) noexcept;

    /** The back button's square. */
    static bool isOnBackButton (int x, int y) noexcept { return x >= 32 && x <= 95 && y >= 408 && y <= 471; }

private:
    MemoriesState s;
};

} // namespace morva::game
