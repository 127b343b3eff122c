#pragma once

#include <vector>

namespace morva::game
{

/** A button of the pause menu by its centre on the logical screen. Ids: 0 quit, 1 retry,
    4 resume. */
struct MenuButton
{
    int id = 0;
    int x = 0, y = 0;
};

/** The pause menu's own state: whether it is open, since when, and the item under the press
    (a button id, 7 the vibration row, 8 outside every button, -1 none). What its buttons do is
    the overlay's; while it is open the game's clocks stand still. */
class PauseMenu
{
public:
    static constexpr int quit = 0, retry = 1, resume = 4, vibrationRow = 7, outside = 8;
    /** Presses this soon after opening are ignored: the press that opened it is still going. */
    static constexpr double guardMs = 250.0;

    bool isOpen() const noexcept { return open; }
    double getOpenedAt() const noexcept { return openedAt; }
    int getPressed() const noexcept { return pressed; }

    /** Quit, retry and resume while a stage is being played; only resume otherwise. */
    static std::vector<MenuButton> getButtons (bool stageInPlay);

    /** False when it was open already. */
    bool openAt (double nowMs) noexcept;
    /** False when it was closed already. */
    bool close() noexcept;

    /** Notes the item under a press; true when something was pressed. */
    bool press (float x, float y, double nowMs, bool stageInPlay, bool vibrationRowShown);

    /** What a release asks for. */
    struct Release
    {
        enum Kind { nothing, repaint, closeMenu, toggleVibration, runAction } kind = nothing;
        int id = -1;
    };
    Release release (float x, float y, bool stageInPlay);

private:
    bool open = false;
    double openedAt = 0.0;
    int pressed = -1;
};

} // namespace morva::game
