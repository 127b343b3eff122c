/*
 * Holds the pause menu's state and turns a press and its release into a request for the overlay.
 * press records the item under the pointer in pressed, and release takes that record back, clears
 * it and reports what the release asks for. A press only counts after openAt and once guardMs has
 * passed. Both calls need the same stageInPlay, so they see the same buttons.
 */
#include "PauseMenu.h"

#include <cmath>
#include <utility>

namespace morva::game
{
namespace
{
bool within32 (const MenuButton& b, float x, float y) noexcept
{
    // The hit square reaches 32 pixels from the centre in each direction, with both edges
    // included.
    return std::abs (x - (float) b.x) <= 32.0f && std::abs (y - (float) b.y) <= 32.0f;
}
} // namespace

std::vector<MenuButton> PauseMenu::getButtons (bool stageInPlay)
{
    if (stageInPlay)
        return { { quit, 80, 330 }, { retry, 160, 330 }, { resume, 240, 330 } };
    return { { resume, 160, 330 } };
}

bool PauseMenu::openAt (double nowMs) noexcept
{
    if (open)
        return false;
    open = true;
    openedAt = nowMs;
    pressed = -1;
    return true;
}

bool PauseMenu::close() noexcept
{
    if (! open)
        return false;
    open = false;
    pressed = -1;
    return true;
}

bool PauseMenu::press (float x, float y, double nowMs, bool stageInPlay, bool vibrationRowShown)
{
    // An ignored press returns early and leaves pressed as it was.
    if (! open || nowMs - openedAt < guardMs)
        return false;
    pressed = -1;
    const int ix = (int) x, iy = (int) y;
    // The vibration row is tested before the buttons, on x 40..279 and y 382..433.
    if (vibrationRowShown && ix >= 40 && ix < 280 && iy > 381 && iy < 434)
    {
        pressed = vibrationRow;
        return true;
    }
    for (const auto& b : getButtons (stageInPlay))
        if (within32 (b, x, y))
        {
            pressed = b.id;
            return true;
        }
    // A press that misses everything is still recorded, so that its release closes the menu.
    pressed = outside;
    return false;
}

PauseMenu::Release PauseMenu::release (float x, float y, bool stageInPlay)
{
    // The press is cleared whatever the outcome, so each release is answered at most once.
    const int id = std::exchange (pressed, -1);
    if (! open || id < 0)
        return {};
    if (id == outside)
        return { Release::closeMenu, id };
    if (id == vibrationRow)
    {
        const int ix = (int) x, iy = (int) y;
        // Letting go inside the row toggles vibration. Sliding out only asks for a repaint.
        return { ix >= 40 && ix < 280 && iy >= 382 && iy <= 433 ? Release::toggleVibration : Release::repaint, id };
    }
    for (const auto& b : getButtons (stageInPlay))
        if (b.id == id && within32 (b, x, y))
            return { Release::runAction, id };
    return { Release::repaint, id };
}

} // namespace morva::game
