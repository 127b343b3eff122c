#pragma once

namespace morva::game
{

/** Which pointer owns the game touch. The game follows one pointer at a time: a second pointer
    takes over only when the first one carries nothing, and is ignored while it does. */
class TouchTracker
{
public:
    enum class Press
    {
        start,          ///< begin a touch with this pointer
        endOtherFirst,  ///< release the other pointer's touch, then begin this one
        ignore          ///< the other pointer carries something: this press does nothing
    };

    /** What a press of pointer source means. otherStillDown: the pointer that owns the touch
        still has a button down; holding: something is carried. */
    Press decide (int source, bool otherStillDown, bool holding) const noexcept;

    void begin (int source) noexcept;
    /** Ends the touch when source owns it; true when it did. */
    bool end (int source) noexcept;

    bool isActive() const noexcept { return active; }
    bool owns (int source) const noexcept { return active && owner == source; }
    int getOwner() const noexcept { return owner; }

private:
    bool active = false;
    int owner = -1;
};

} // namespace morva::game
