/*
 * Hands touches across threads under one mutex: push appends through the cap, and takeAll takes
 * the whole queue.
 */
#include "RemoteTouchQueue.h"

#include "TouchInbox.h"

namespace morva
{

void RemoteTouchQueue::push (const RemoteTouch& touch)
{
    const std::lock_guard<std::mutex> hold (lock);
    remote::pushCapped (touches, touch);
}

std::vector<RemoteTouch> RemoteTouchQueue::takeAll()
{
    // The swap under the lock empties the queue in one step, with no copying.
    std::vector<RemoteTouch> taken;
    const std::lock_guard<std::mutex> hold (lock);
    taken.swap (touches);
    return taken;
}

} // namespace morva
