#pragma once

#include "RemoteHttp.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct pollfd;

namespace morva::remote
{
/** The open connections of the phone remote and the listener they arrive on, served by one
    thread through poll(): it accepts, reads request heads, writes answers and closes. Every
    socket here is used and closed by that thread alone.

    Bounds: at most maxConnections at once (a further arrival is closed at once); a connection
    that sends nothing for firstRequestMs after arriving, or idleMs later on, or takes idleMs
    over one request head, is closed without an answer; so is one whose first byte is not
    printable text. Heads go through scanRequestHead's limits; a connection stops reading while
    it has a megabyte of answers still to send. A refusal that ends the connection is sent,
    then the connection lingers a second, dropping what arrives, before it closes. */
class RemoteConnections
{
public:
    using Clock = std::chrono::steady_clock;

    struct Limits
    {
        int maxConnections = 8;
        int firstRequestMs = 5000;
        int idleMs = 15000;
    };

    /** An answer's bytes, and whether the connection stays open after it. */
    struct Reply
    {
        std::string bytes;
        bool keepAlive = true;
    };
    using Responder = std::function<Reply (const RequestHead&)>;

    /** Takes the listening socket (non-blocking) and closes it, with every connection, when
        destroyed. */
    RemoteConnections (int listenFd, Limits limits, Responder responder);
    ~RemoteConnections();

    /** Appends the listener and every connection, with the events each waits for. */
    void addToPollSet (std::vector<pollfd>& set) const;
    /** Serves what poll() reported for the entries addToPollSet appended from `first` on,
        then closes what timed out and accepts new arrivals. */
    void serve (const std::vector<pollfd>& set, std::size_t first, Clock::time_point now);
    /** The longest poll() wait that still notices time-outs soon enough. */
    int pollTimeoutMs() const;

    int size() const noexcept;

private:
    struct Connection;

    void accept (Clock::time_point now);
    void read (Connection& c, Clock::time_point now);
    void write (Connection& c, Clock::time_point now);
    void serveInput (Connection& c);
    void refuse (Connection& c, std::string_view status);
    void housekeep (Connection& c, Clock::time_point now) const;
    static void close (Connection& c);

    int listenFd;
    Limits limits;
    Responder responder;
    std::vector<Connection> connections;
};
} // namespace morva::remote
