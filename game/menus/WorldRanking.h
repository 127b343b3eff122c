#pragma once

namespace morva::game
{

/** The connection to a host's world ranking: never connected, connecting, connected or failed,
    and the serial of the latest pair of board requests (a reply to an older pair is dropped).
    The hooks themselves belong to the overlay; no host of this plug-in sets them. */
class WorldRanking
{
public:
    enum State
    {
        neverConnected = -1,
        connected = 0,
        connecting = 1,
        failed = 2
    };

    int getState() const noexcept { return state; }
    void beginConnecting() noexcept { state = connecting; }
    /** The connect hook's answer: 0 is success. True when connected. */
    bool connectAnswered (int status) noexcept
    {
        state = status == 0 ? connected : failed;
        return state == connected;
    }

    /** A new pair of requests: its serial. */
    int nextRequest() noexcept { return ++serial; }
    bool isCurrent (int requestSerial) const noexcept { return requestSerial == serial; }
    int getSerial() const noexcept { return serial; }

private:
    int state = neverConnected;
    int serial = 0;
};

} // namespace morva::game
