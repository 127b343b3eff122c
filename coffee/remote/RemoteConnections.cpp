#include "RemoteConnections.h"

#include <algorithm>
#include <cerrno>
#include <tuple>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace morva::remote
{
namespace
{
constexpr std::size_t readChunkBytes = 4096;
constexpr std::size_t maxPendingOutput = 1 << 20;
constexpr int lingerMs = 1000, longestPollMs = 1000;

using Clock = RemoteConnections::Clock;

Clock::time_point after (Clock::time_point then, int ms)
{
    return then + std::chrono::milliseconds (ms);
}

bool isPrintable (char c)
{
    return c >= 0x20 && c < 0x7f;
}
} // namespace

struct RemoteConnections::Connection
{
    enum class State { serving, closing, lingering, closed };

    int fd = -1;
    State state = State::serving;
    std::string input, output;
    std::size_t sent = 0;
    bool anythingReceived = false, phone = false, inputEnded = false;
    std::uint32_t peer = 0;      ///< IPv4 address, host byte order
    std::uint64_t acceptedIn = 0; ///< the serve() that accepted it
    Clock::time_point arrived, lastActivity, headStarted, lingerStarted;

    std::size_t pending() const { return output.size() - sent; }
};

RemoteConnections::RemoteConnections (int fd, Limits l, Responder r)
    : listenFd (fd), limits (l), responder (std::move (r)),
      pushedOut (l.pushedOutRemembered, std::chrono::milliseconds (l.firstRequestMs)),
      ranOut (l.maxConnections, std::chrono::milliseconds (l.firstRequestMs))
{
}

RemoteConnections::~RemoteConnections()
{
    for (auto& c : connections)
        close (c);
    if (listenFd >= 0)
        ::close (listenFd);
}

void RemoteConnections::addToPollSet (std::vector<pollfd>& set) const
{
    set.push_back ({ listenFd, POLLIN, 0 });
    for (const auto& c : connections)
    {
        short events = 0;
        if (c.pending() > 0)
            events |= POLLOUT;
        const bool roomToRead = c.input.size() <= maxRequestHeadBytes && c.pending() < maxPendingOutput;
        if (! c.inputEnded && (c.state == Connection::State::lingering || (c.state == Connection::State::serving && roomToRead)))
            events |= POLLIN;
        set.push_back ({ c.fd, events, 0 });
    }
}

int RemoteConnections::size() const noexcept
{
    return (int) connections.size();
}

int RemoteConnections::phoneCount() const noexcept
{
    return (int) std::count_if (connections.begin(), connections.end(), [] (const Connection& c)
    {
        return c.phone && c.state != Connection::State::closed;
    });
}

Clock::time_point RemoteConnections::deadlineOf (const Connection& c) const
{
    // A stranger has one short deadline from its arrival, whatever it sends; a phone may idle.
    auto deadline = c.phone ? after (c.lastActivity, limits.idleMs) : after (c.arrived, limits.firstRequestMs);
    if (c.phone && ! c.input.empty())
        deadline = std::min (deadline, after (c.headStarted, limits.idleMs));
    if (c.state == Connection::State::lingering)
        deadline = std::min (deadline, after (c.lingerStarted, lingerMs));
    return deadline;
}

int RemoteConnections::pollTimeoutMs (Clock::time_point now) const
{
    auto next = after (now, longestPollMs);
    for (const auto& c : connections)
        next = std::min (next, deadlineOf (c));
    const auto wait = std::chrono::ceil<std::chrono::milliseconds> (next - now).count();
    return (int) std::clamp<long long> (wait, 1, longestPollMs);
}

void RemoteConnections::serve (const std::vector<pollfd>& set, std::size_t first, Clock::time_point now)
{
    ++round;
    for (std::size_t i = 0; i < connections.size() && first + 1 + i < set.size(); ++i)
    {
        auto& c = connections[i];
        const auto revents = set[first + 1 + i].revents;
        if ((revents & (POLLIN | POLLHUP | POLLERR)) != 0 && c.state != Connection::State::closed)
            read (c, now);
        if ((revents & POLLOUT) != 0 && c.state != Connection::State::closed)
            write (c, now);
    }
    // Deadlines are checked for every connection, also those poll() said nothing about.
    for (auto& c : connections)
        if (c.state != Connection::State::closed)
            housekeep (c, now);
    std::erase_if (connections, [] (const Connection& c) { return c.state == Connection::State::closed; });

    if ((set[first].revents & POLLIN) != 0)
        accept (now);
}

void RemoteConnections::accept (Clock::time_point now)
{
    for (int accepted = 0; accepted < limits.acceptsPerRound; ++accepted)
    {
        sockaddr_in from {};
        socklen_t fromLength = sizeof (from);
        const int fd = ::accept4 (listenFd, reinterpret_cast<sockaddr*> (&from), &fromLength, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
        {
            if (errno == ECONNABORTED || errno == EINTR)
                continue; // that one is gone already; others may wait behind it
            return;
        }
        Connection c;
        c.fd = fd;
        c.peer = from.sin_family == AF_INET ? ntohl (from.sin_addr.s_addr) : 0;
        c.acceptedIn = round;
        c.arrived = c.lastActivity = c.headStarted = now;
        if (! makeRoomFor (c.peer, now))
        {
            reset (c);
            continue;
        }
        connections.push_back (std::move (c));
        // A phone sends its request as soon as it is connected; it is often here already.
        read (connections.back(), now);
        if (connections.back().state == Connection::State::closed)
            connections.pop_back();
    }
}

int RemoteConnections::strangersFrom (std::uint32_t peer) const
{
    return (int) std::count_if (connections.begin(), connections.end(), [peer] (const Connection& c) { return ! c.phone && c.peer == peer; });
}

bool RemoteConnections::holdsPhone (std::uint32_t peer) const
{
    return std::any_of (connections.begin(), connections.end(), [peer] (const Connection& c)
    {
        return c.phone && c.peer == peer && c.state != Connection::State::closed;
    });
}

bool RemoteConnections::makeRoomFor (std::uint32_t peer, Clock::time_point now)
{
    // A host at its share makes room only with its own: its flood cannot reach anyone else's
    // place. So does a host pushed out for another's newcomer, until it has left the port alone
    // for a stranger's deadline: else hosts holding a place each, more of them than there are
    // places, would push each other out, and a phone among them, round and round. Only a full
    // room renews that memory: once the storm is over it runs out however often the host keeps
    // trying (a phone page retries every frame). A host holding a phone is never held back: it
    // is the phone's own browser opening another connection. A host whose stranger ran out its
    // deadline lately and that comes back to a full room has lost its place as surely as one
    // pushed out: another took it meanwhile. A flood's holders reach their deadline together,
    // and a phone coming in among them takes a place one of them left; the rest take theirs
    // again, younger than the phone, and the one left over must not push the phone out for
    // being the oldest.
    const bool full = size() >= limits.maxConnections;
    const int holds = strangersFrom (peer);
    const bool pushedOutLately = (pushedOut.holds (peer, now) || (full && ranOut.holds (peer, now))) && ! holdsPhone (peer);
    if (pushedOutLately && full)
        pushedOut.note (peer, now);
    const bool ownOnly = holds >= limits.strangersPerAddress || pushedOutLately;
    if (! ownOnly && ! full)
        return true;

    // Who may be pushed out, weighed by the places its address holds (the newcomer's own counted
    // as they would be with the newcomer in): the counts come from the connections themselves,
    // so no table outgrows them. No address gives a place to one that would then hold more
    // than itself. A stranger of this very serve() has had no turn to be read yet: only an
    // address holding at least two more than the newcomer's gives one up.
    auto chosen = connections.end();
    auto chosenRank = std::make_tuple (0, false, false);
    bool chosenRemembered = false;
    for (auto it = connections.begin(); it != connections.end(); ++it)
    {
        if (it->phone)
            continue;
        const bool own = it->peer == peer, earlier = it->acceptedIn != round;
        if (own ? ! earlier : ownOnly)
            continue;
        const int weight = own ? holds + 1 : strangersFrom (it->peer);
        if (! own && (weight <= holds || (weight == holds + 1 && ! earlier)))
            continue;
        // The address holding the most; on a tie its own (no place changes hands), then one
        // that has had its turn, then one remembered as pushed out or churning its own places
        // (hosts that each replace their one place every turn stay younger than a waiting
        // phone), then the oldest.
        const auto rank = std::make_tuple (weight, own, earlier);
        bool better = chosen == connections.end() || rank > chosenRank;
        bool remembered = false;
        if (! better && rank == chosenRank)
        {
            remembered = pushedOut.holds (it->peer, now);
            better = remembered != chosenRemembered ? remembered : it->arrived < chosen->arrived;
        }
        else if (better)
            remembered = pushedOut.holds (it->peer, now);
        if (better)
        {
            chosen = it;
            chosenRank = rank;
            chosenRemembered = remembered;
        }
    }
    if (chosen == connections.end())
        return false; // the newcomer is the surplus
    // In a full room the host that gives up a place is remembered: pushed out for another's
    // newcomer, or replacing its own place while every place is taken (churning).
    if (full)
        pushedOut.note (chosen->peer, now);
    reset (*chosen);
    connections.erase (chosen);
    return true;
}

void RemoteConnections::read (Connection& c, Clock::time_point now)
{
    char chunk[readChunkBytes];
    const auto n = ::recv (c.fd, chunk, sizeof (chunk), 0);
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
        return close (c);
    if (n < 0)
        return;
    if (n == 0)
    {
        // The peer has shut its sending side: what it asked for before is still answered.
        c.inputEnded = true;
        return;
    }
    c.lastActivity = now;
    if (c.state != Connection::State::serving)
        return; // dropped: the connection is on its way out

    // Plain text or nothing: a TLS hello or another binary opening gets no answer at all.
    if (! c.anythingReceived && ! isPrintable (chunk[0]))
        return close (c);
    if (c.input.empty())
        c.headStarted = now;
    c.anythingReceived = true;
    c.input.append (chunk, (std::size_t) n);
    serveInput (c);
    if (c.pending() > 0)
        write (c, now); // most answers fit the socket's buffer: no need to wait for poll()
}

void RemoteConnections::write (Connection& c, Clock::time_point now)
{
    const auto n = ::send (c.fd, c.output.data() + c.sent, c.pending(), MSG_NOSIGNAL);
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
        return close (c);
    if (n > 0)
    {
        c.sent += (std::size_t) n;
        c.lastActivity = now;
    }
    if (c.pending() == 0)
    {
        c.output.clear();
        c.sent = 0;
        serveInput (c); // heads that waited behind a large answer
    }
}

void RemoteConnections::serveInput (Connection& c)
{
    while (c.state == Connection::State::serving && ! c.input.empty() && c.pending() < maxPendingOutput)
    {
        const auto scan = scanRequestHead (c.input);
        if (scan.state == HeadScan::State::incomplete)
            return;
        if (scan.state == HeadScan::State::lineTooLong)
            return refuse (c, "414 URI Too Long");
        if (scan.state == HeadScan::State::headTooLong)
            return refuse (c, "431 Request Header Fields Too Large");

        const auto request = parseRequestHead (std::string_view (c.input).substr (0, scan.headLength));
        c.input.erase (0, scan.headLength + 4);
        c.headStarted = c.lastActivity;
        if (! request)
            return refuse (c, "400 Bad Request");

        auto reply = responder (*request, c.phone || phoneCount() < limits.maxPhones);
        c.phone = c.phone || reply.phone;
        c.output += reply.bytes;
        if (! reply.keepAlive)
            c.state = Connection::State::closing;
    }
}

void RemoteConnections::refuse (Connection& c, std::string_view status)
{
    c.output += makeHttpResponse (status, "text/plain", {}, false);
    c.state = Connection::State::closing;
}

void RemoteConnections::housekeep (Connection& c, Clock::time_point now)
{
    if (c.pending() == 0 && c.inputEnded && c.state != Connection::State::closed)
        return close (c); // everything asked for is answered, and nothing more can come

    if (c.state == Connection::State::closing && c.pending() == 0)
    {
        // The answer is out: say so, then read and drop until the peer closes, so the answer
        // is not lost to a reset.
        ::shutdown (c.fd, SHUT_WR);
        c.state = Connection::State::lingering;
        c.lingerStarted = now;
    }
    if (now >= deadlineOf (c))
    {
        if (! c.phone && now >= after (c.arrived, limits.firstRequestMs))
            ranOut.note (c.peer, now);
        close (c);
    }
}

void RemoteConnections::reset (Connection& c)
{
    // No farewell: the peer learns at once, and no closed connection lingers in the system.
    if (c.fd >= 0)
    {
        const linger abort { 1, 0 };
        ::setsockopt (c.fd, SOL_SOCKET, SO_LINGER, &abort, sizeof (abort));
    }
    close (c);
}

void RemoteConnections::close (Connection& c)
{
    if (c.fd >= 0)
        ::close (c.fd);
    c.fd = -1;
    c.state = Connection::State::closed;
}
} // namespace morva::remote
