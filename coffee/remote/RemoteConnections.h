#pragma once

#include "RecentAddresses.h"
#include "RemoteHttp.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct pollfd;

namespace morva::remote
{
/** The open connections of the phone remote and the listener they arrive on, served by one
    thread through poll(): it accepts, reads request heads, writes answers and closes. Every
    socket here is used and closed by that thread alone. Time comes in from the caller, so the
    deadlines can be driven by a test.

    A connection is a stranger until the responder says one of its requests made it a phone (it
    named the secret). Only phones count (phoneCount), only phones may stay open once their
    first request is answered, and at most maxPhones of them at once.

    Room is shared by address, so that hosts flooding the port cannot keep another's phone out. A
    host that holds strangersPerAddress strangers makes room for its newcomer with its own oldest
    stranger. When all maxConnections places are taken, the host that holds the most strangers
    gives up a place, the newcomer's own host counted with the newcomer in: no host gives a place
    to one that would then hold more than itself. On a tie the place given up is one of the
    newcomer's own host, then one that has had its turn (accepted in an earlier serve(), below),
    then one of a remembered host (below), then the oldest. When no host may, the newcomer is the
    surplus and is closed (so it is when every place holds a phone). A host that gives up a place
    while every place is taken, pushed out for another's newcomer or replacing its own
    (churning), is remembered until firstRequestMs have passed since it last did so or arrived
    while every place was taken (at most pushedOutRemembered hosts, the one heard from longest
    ago forgotten first). So is a host whose stranger was closed at its first-request deadline
    and that comes back within firstRequestMs to find every place taken: another has its place
    (a flood's holders reach their deadline together and a phone coming in among them takes a
    place one of them left; the one left over once the rest are back, younger than the phone,
    would otherwise push it out as the oldest). Meanwhile its newcomers may take only the place
    of one of its own, not even a free one, so that more hosts holding a place each than there
    are places cannot push each other out, and a phone among them, round and round; and hosts
    replacing their one place every turn, younger than a waiting phone, give way before it. A
    host holding a phone is never held back (its browser opens another connection for a touch),
    and arrivals into a room no longer full do not renew the memory, so a phone page retrying
    every frame gets in once the storm is over. More hosts new to the server than there are
    places arriving after a phone (a flood's first moments, or hosts the memory has forgotten)
    push out every place, the phone's among them.

    A stranger has at least one serve() to have its request read before it must make room for an
    equal: a newcomer could only push out arrivals of the same serve() from a host holding two
    more than its own. So a newcomer from a host that holds few places keeps its place until its
    first-request deadline. Each serve() accepts up to acceptsPerRound arrivals (at least the
    listener's queue length), so that a flood is taken off the queue, and its surplus closed, as
    fast as it comes and a phone's arrival still finds room in the queue. Strangers closed to make
    room are reset, leaving nothing behind on either side. Peers are told apart by their IPv4
    address alone.

    Other bounds: a stranger is closed, without an answer, firstRequestMs after it arrived,
    whatever it sent meanwhile; a newcomer is read as it is accepted; a phone is closed after
    idleMs without a byte, or when one request head takes idleMs to arrive. A connection whose
    first byte is not printable text is closed at once. Heads go through scanRequestHead's
    limits; a connection stops reading while it has a megabyte of answers still to send. A peer
    that shuts its sending side still gets the answers to every request it completed before;
    then the connection closes. A refusal that ends the connection is sent, then the connection
    lingers a second, dropping what arrives, before it closes. */
class RemoteConnections
{
public:
    using Clock = std::chrono::steady_clock;

    struct Limits
    {
        int maxConnections = 64;
        int maxPhones = 8;
        int firstRequestMs = 2000;
        int idleMs = 15000;
        int strangersPerAddress = 8;   ///< places one address may hold with strangers
        int acceptsPerRound = 256;     ///< at least the listener's queue length
        int pushedOutRemembered = 256; ///< hosts remembered as just pushed out
    };

    /** An answer's bytes, whether the connection stays open after it, and whether the request
        made the connection a phone. */
    struct Reply
    {
        std::string bytes;
        bool keepAlive = true;
        bool phone = false;
    };
    /** Answers one request. roomForAPhone is false when the connection is not a phone yet and
        maxPhones are open: a request that names the secret must then be refused without
        being acted on. */
    using Responder = std::function<Reply (const RequestHead&, bool roomForAPhone)>;

    /** Takes the listening socket (non-blocking) and closes it, with every connection, when
        destroyed. */
    RemoteConnections (int listenFd, Limits limits, Responder responder);
    ~RemoteConnections();

    /** Appends the listener and every connection, with the events each waits for. */
    void addToPollSet (std::vector<pollfd>& set) const;
    /** Serves what poll() reported for the entries addToPollSet appended from `first` on,
        then closes what is past its deadline and accepts new arrivals. */
    void serve (const std::vector<pollfd>& set, std::size_t first, Clock::time_point now);
    /** How long poll() may wait: until the next deadline, at most a second. */
    int pollTimeoutMs (Clock::time_point now) const;

    int size() const noexcept;
    int phoneCount() const noexcept;

private:
    struct Connection;

    void accept (Clock::time_point now);
    bool makeRoomFor (std::uint32_t peer, Clock::time_point now);
    int strangersFrom (std::uint32_t peer) const;
    bool holdsPhone (std::uint32_t peer) const;
    void read (Connection& c, Clock::time_point now);
    void write (Connection& c, Clock::time_point now);
    void serveInput (Connection& c);
    void refuse (Connection& c, std::string_view status);
    void housekeep (Connection& c, Clock::time_point now);
    Clock::time_point deadlineOf (const Connection& c) const;
    static void close (Connection& c);
    static void reset (Connection& c);

    int listenFd;
    Limits limits;
    Responder responder;
    std::vector<Connection> connections;
    std::uint64_t round = 0;

    /** Hosts that gave up a place in a full room, or came back to one after their deadline. */
    RecentAddresses pushedOut;
    /** Hosts whose stranger was closed at its first-request deadline. Each of those held a place
        for all of it, so no more of them than there are places run out within one deadline. */
    RecentAddresses ranOut;
};
} // namespace morva::remote
