#include "RemoteConnections.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace morva::remote
{
namespace
{
constexpr std::size_t readChunkBytes = 4096;
constexpr std::size_t maxPendingOutput = 1 << 20;
constexpr int lingerMs = 1000;

long long msSince (RemoteConnections::Clock::time_point then, RemoteConnections::Clock::time_point now)
{
    return std::chrono::duration_cast<std::chrono::milliseconds> (now - then).count();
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
    bool anythingReceived = false;
    Clock::time_point lastActivity, headStarted, lingerStarted;

    std::size_t pending() const { return output.size() - sent; }
};

RemoteConnections::RemoteConnections (int fd, Limits l, Responder r) : listenFd (fd), limits (l), responder (std::move (r))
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
        if (c.state == Connection::State::lingering || (c.state == Connection::State::serving && roomToRead))
            events |= POLLIN;
        set.push_back ({ c.fd, events, 0 });
    }
}

int RemoteConnections::size() const noexcept
{
    return (int) connections.size();
}

int RemoteConnections::pollTimeoutMs() const
{
    return std::max (1, std::min ({ limits.firstRequestMs, limits.idleMs, lingerMs }) / 4);
}

void RemoteConnections::serve (const std::vector<pollfd>& set, std::size_t first, Clock::time_point now)
{
    for (std::size_t i = 0; i < connections.size() && first + 1 + i < set.size(); ++i)
    {
        auto& c = connections[i];
        const auto revents = set[first + 1 + i].revents;
        if ((revents & (POLLIN | POLLHUP | POLLERR)) != 0 && c.state != Connection::State::closed)
            read (c, now);
        if ((revents & POLLOUT) != 0 && c.state != Connection::State::closed)
            write (c, now);
        if (c.state != Connection::State::closed)
            housekeep (c, now);
    }
    std::erase_if (connections, [] (const Connection& c) { return c.state == Connection::State::closed; });

    if ((set[first].revents & POLLIN) != 0)
        accept (now);
}

void RemoteConnections::accept (Clock::time_point now)
{
    for (;;)
    {
        const int fd = ::accept4 (listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        if (size() >= limits.maxConnections)
        {
            ::close (fd);
            continue;
        }
        Connection c;
        c.fd = fd;
        c.lastActivity = c.headStarted = now;
        connections.push_back (std::move (c));
    }
}

void RemoteConnections::read (Connection& c, Clock::time_point now)
{
    char chunk[readChunkBytes];
    const auto n = ::recv (c.fd, chunk, sizeof (chunk), 0);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
        return close (c);
    if (n < 0)
        return;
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
    }
    serveInput (c); // heads that waited behind a large answer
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

        auto reply = responder (*request);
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

void RemoteConnections::housekeep (Connection& c, Clock::time_point now) const
{
    if (c.state == Connection::State::closing && c.pending() == 0)
    {
        // The answer is out: say so, then read and drop until the peer closes, so the answer
        // is not lost to a reset.
        ::shutdown (c.fd, SHUT_WR);
        c.state = Connection::State::lingering;
        c.lingerStarted = now;
    }
    if (c.state == Connection::State::lingering && msSince (c.lingerStarted, now) >= lingerMs)
        return close (c);

    const auto silence = msSince (c.lastActivity, now);
    const bool idle = silence >= (c.anythingReceived ? limits.idleMs : limits.firstRequestMs);
    const bool slowHead = ! c.input.empty() && msSince (c.headStarted, now) >= limits.idleMs;
    if (idle || slowHead)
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
