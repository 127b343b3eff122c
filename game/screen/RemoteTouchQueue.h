#pragma once

#include <mutex>
#include <vector>

namespace morva
{

/** A touch from the phone remote, on the logical screen: type 0 down, 1 move, 2 up. */
struct RemoteTouch
{
    int type = 0;
    float x = 0.0f, y = 0.0f;
};

/** Touches handed over from the remote's connection threads to the game loop. */
class RemoteTouchQueue
{
public:
    /** Any thread. The queue is capped (remote::pushCapped): moves give way first. */
    void push (const RemoteTouch& touch);
    /** Message thread: everything queued so far, in arrival order; the queue is left empty. */
    std::vector<RemoteTouch> takeAll();

private:
    std::mutex lock;
    std::vector<RemoteTouch> touches;
};

} // namespace morva
