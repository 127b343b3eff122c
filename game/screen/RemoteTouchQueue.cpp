#include "RemoteTouchQueue.h"

namespace morva
{

void RemoteTouchQueue::push (const RemoteTouch& touch)
{
    const std::lock_guard<std::mutex> hold (lock);
    touches.push_back (touch);
}

std::vector<RemoteTouch> RemoteTouchQueue::takeAll()
{
    std::vector<RemoteTouch> taken;
    const std::lock_guard<std::mutex> hold (lock);
    taken.swap (touches);
    return taken;
}

} // namespace morva
