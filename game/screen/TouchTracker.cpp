/*
 * Decides and records which pointer owns the single game touch: decide only reads the state, while
 * begin and end change it.
 */
#include "TouchTracker.h"

namespace morva::game
{

TouchTracker::Press TouchTracker::decide (int source, bool otherStillDown, bool holding) const noexcept
{
    // A free tracker, a press by the owner itself, or an owner already released each starts a
    // fresh touch.
    if (! active || owner == source || ! otherStillDown)
        return Press::start;
    return holding ? Press::ignore : Press::endOtherFirst;
}

void TouchTracker::begin (int source) noexcept
{
    active = true;
    owner = source;
}

bool TouchTracker::end (int source) noexcept
{
    if (! owns (source))
        return false;
    active = false;
    return true;
}

} // namespace morva::game
