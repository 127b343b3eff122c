#pragma once

// A phone, or an attacker, as the server sees it: a plain TCP connection that sends whatever
// bytes it is given and reads HTTP answers back one by one.

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace morva::test
{
struct HttpAnswer
{
    int status = 0;
    std::string head, body;

    /** A field's value from the head, or empty. */
    std::string field (const std::string& name) const
    {
        const auto at = head.find ("\r\n" + name + ": ");
        if (at == std::string::npos)
            return {};
        const auto start = at + name.size() + 4;
        return head.substr (start, head.find ("\r\n", start) - start);
    }
};

/** Makes `fd`'s connections come from the local address `from` (any of 127.0.0.0/8 is this
    machine: a second host on one machine), its port chosen at connect() by the whole address
    pair, so that many connections from one source do not run out of ports. Returns what failed,
    or nothing. */
inline std::string bindSource (int fd, const std::string& from)
{
    sockaddr_in source {};
    source.sin_family = AF_INET;
    if (::inet_pton (AF_INET, from.c_str(), &source.sin_addr) != 1)
        return "not an IPv4 address: " + from;
    const int late = 1;
    if (::setsockopt (fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &late, sizeof (late)) != 0)
        return "IP_BIND_ADDRESS_NO_PORT: " + std::string (std::strerror (errno));
    if (::bind (fd, reinterpret_cast<const sockaddr*> (&source), sizeof (source)) != 0)
        return "bind to " + from + ": " + std::string (std::strerror (errno));
    return {};
}

class RawHttpClient
{
public:
    /** Connects to address:port; from another local address when `from` names one (any of
        127.0.0.0/8 is this machine: a second host on one machine). */
    RawHttpClient (const std::string& address, int port, const std::string& from = {})
    {
        fd = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ! from.empty() && ! bindSource (fd, from).empty())
            return;
        sockaddr_in where {};
        where.sin_family = AF_INET;
        where.sin_port = htons ((std::uint16_t) port);
        ::inet_pton (AF_INET, address.c_str(), &where.sin_addr);
        connected = fd >= 0 && ::connect (fd, reinterpret_cast<const sockaddr*> (&where), sizeof (where)) == 0;
    }

    ~RawHttpClient()
    {
        if (fd >= 0)
            ::close (fd);
    }

    RawHttpClient (const RawHttpClient&) = delete;
    RawHttpClient& operator= (const RawHttpClient&) = delete;

    bool isConnected() const noexcept { return connected; }

    /** Shuts the sending side, as a client does that has said all it will say. */
    void shutdownSending() { ::shutdown (fd, SHUT_WR); }

    bool send (const std::string& bytes)
    {
        return ::send (fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == (ssize_t) bytes.size();
    }

    /** The next whole answer, or nothing when the server closed or said nothing in time (by
        default a limit generous enough for a loaded machine). */
    std::optional<HttpAnswer> read (int limitMs = 30000)
    {
        for (;;)
        {
            const auto headEnd = buffer.find ("\r\n\r\n");
            if (headEnd != std::string::npos)
            {
                HttpAnswer answer;
                answer.head = buffer.substr (0, headEnd + 2);
                answer.status = std::atoi (answer.head.substr (9, 3).c_str());
                const auto length = (std::size_t) std::atoll (answer.field ("Content-Length").c_str());
                if (buffer.size() >= headEnd + 4 + length)
                {
                    answer.body = buffer.substr (headEnd + 4, length);
                    buffer.erase (0, headEnd + 4 + length);
                    return answer;
                }
            }
            if (! fill (limitMs))
                return std::nullopt;
        }
    }

    /** True when the server closes the connection (after any answers still on their way)
        within the limit. */
    bool closesWithin (int limitMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (limitMs);
        while (std::chrono::steady_clock::now() < end)
        {
            if (! fill (10) && peerClosed)
                return true;
        }
        return peerClosed;
    }

    /** A request as a browser would send it: GET, the target, the Host and any extra fields. */
    static std::string get (const std::string& target, const std::string& host, const std::string& extraFields = {})
    {
        return "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n" + extraFields + "\r\n";
    }

private:
    bool fill (int limitMs)
    {
        if (peerClosed)
            return false;
        pollfd p { fd, POLLIN, 0 };
        if (::poll (&p, 1, limitMs) <= 0)
            return false;
        char chunk[65536];
        const auto n = ::recv (fd, chunk, sizeof (chunk), 0);
        if (n <= 0)
        {
            peerClosed = true;
            return false;
        }
        buffer.append (chunk, (std::size_t) n);
        return true;
    }

    int fd = -1;
    bool connected = false, peerClosed = false;
    std::string buffer;
};
} // namespace morva::test
