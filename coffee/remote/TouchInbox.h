#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace morva::remote
{
/** How many touches may wait for the next frame. A phone sends at most one move every 33 ms,
    so this many only pile up when the frames stall. */
inline constexpr std::size_t maxWaitingTouches = 256;

/** Appends a touch (type 0 down, 1 move, 2 up) to a queue kept under maxWaitingTouches: when it
    is full, a move is dropped, and a down or up takes the place of the oldest waiting move
    (or is dropped when only downs and ups wait), so the game never misses the end of a touch
    for the sake of a move. */
template <typename TouchType>
void pushCapped (std::vector<TouchType>& queue, const TouchType& touch)
{
    if (queue.size() < maxWaitingTouches)
    {
        queue.push_back (touch);
        return;
    }
    if (touch.type == 1)
        return;
    for (auto it = queue.begin(); it != queue.end(); ++it)
        if (it->type == 1)
        {
            queue.erase (it);
            queue.push_back (touch);
            return;
        }
}

/** Touches handed from the remote's network thread to the owner's timer. */
template <typename TouchType>
class TouchInbox
{
public:
    /** Any thread. */
    void push (const TouchType& touch)
    {
        const std::lock_guard<std::mutex> hold (lock);
        pushCapped (touches, touch);
    }

    /** Everything waiting, in arrival order; the inbox is left empty. */
    std::vector<TouchType> takeAll()
    {
        std::vector<TouchType> taken;
        const std::lock_guard<std::mutex> hold (lock);
        taken.swap (touches);
        return taken;
    }

private:
    std::mutex lock;
    std::vector<TouchType> touches;
};
} // namespace morva::remote
