// The phone remote's server as a stranger on the same network tries it, with raw sockets against
// the real server (on the loopback address, ports of the test's own): what each attack gets,
// that strangers who keep reconnecting from one address or several cannot keep a phone from
// another address out or pose as it, and what a busy port range does to a start.

#include "BimsyRemote.h"
#include "ListeningSockets.h"
#include "RawHttpClient.h"
#include "RemoteTestSettings.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <atomic>
#include <functional>
#include <iostream>
#include <mutex>
#include <thread>

using morva::BimsyRemote;
using morva::test::RawHttpClient;
using morva::test::testSettings;
using morva::test::waitUntil;

namespace
{
double msSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}

/** A server of the test's own with its address, host and secret path at hand. */
struct TestServer
{
    explicit TestServer (BimsyRemote::Settings settings) : server (settings)
    {
        server.onTouch = [this] (const BimsyRemote::Touch&) { ++touches; };
        started = server.start();
        const auto url = server.getUrl().toStdString();
        host = "127.0.0.1:" + std::to_string (server.port());
        secretPath = url.empty() ? std::string() : url.substr (url.find ('/', 7));
    }

    std::unique_ptr<RawHttpClient> connect() const { return std::make_unique<RawHttpClient> ("127.0.0.1", server.port()); }
    std::string get (const std::string& rest) const { return RawHttpClient::get (secretPath + rest, host); }

    BimsyRemote server;
    bool started = false;
    std::string host, secretPath;
    std::atomic<int> touches { 0 };
};

/** Strangers that keep `count` connections open, spread over the given source addresses: each
    sends a byte of a request head that never ends every 200 ms, and connects again at once when
    the server drops it, except those dropped at the server's first-request deadline before
    letBack(): they come back all together when it is called, as a flood on a loaded machine
    came back only some tens of milliseconds after its places had turned over. */
class SlowStrangers
{
public:
    SlowStrangers (int port, int count, std::vector<std::string> from, std::chrono::milliseconds serverDeadline)
        : sources (std::move (from)), deadline (serverDeadline), thread ([this, port, count] { run (port, count); })
    {
    }

    ~SlowStrangers()
    {
        stop = true;
        thread.join();
    }

    void letBack() { lettingBack = true; }

    int reconnects() const { return reconnected.load(); }
    int answersReceived() const { return answered.load(); }

    /** How many strangers were closed only once they had been connected for the server's
        first-request deadline (the server holds a place from a little after the connect to a
        little before the close is seen), and when the first of them was. */
    int heldToTheDeadline() const { return deadlineReached.load(); }
    std::chrono::steady_clock::time_point firstHeldToTheDeadline() const
    {
        const std::lock_guard<std::mutex> hold (firstLock);
        return firstDeadlineReached;
    }

    /** Count source addresses from 127.0.0.first on, into 127.0.1.x and further past .255. */
    static std::vector<std::string> addresses (int first, int count)
    {
        std::vector<std::string> list;
        for (int i = first; i < first + count; ++i)
            list.push_back ("127.0." + std::to_string (i / 256) + "." + std::to_string (i % 256));
        return list;
    }

private:
    int open (int port, std::size_t index) const
    {
        // A stranger that cannot take its own address would flood from another: the attack
        // measured would not be the one named.
        const int fd = ::socket (AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
        {
            ADD_FAILURE() << "socket: " << std::strerror (errno);
            return -1;
        }
        if (const auto failed = morva::test::bindSource (fd, sources[index % sources.size()]); ! failed.empty())
        {
            ADD_FAILURE() << failed;
            ::close (fd);
            return -1;
        }
        sockaddr_in where {};
        where.sin_family = AF_INET;
        where.sin_port = htons ((std::uint16_t) port);
        where.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        ::connect (fd, reinterpret_cast<const sockaddr*> (&where), sizeof (where));
        return fd;
    }

    void run (int port, int count)
    {
        const std::string head = "GET /" + std::string (30, 'a') + " HTTP/1.1\r\nHost: x\r\nX-Slow: ";
        std::vector<int> fds;
        std::vector<std::size_t> sent ((std::size_t) count, 0);
        std::vector<std::chrono::steady_clock::time_point> opened;
        // A connection's time is taken before it is opened: the server may accept it before
        // open() returns, and its place must not seem younger here than there.
        for (int i = 0; i < count; ++i)
        {
            opened.push_back (std::chrono::steady_clock::now());
            fds.push_back (open (port, (std::size_t) i));
        }
        auto nextByte = std::chrono::steady_clock::now();

        std::vector<std::size_t> away;
        while (! stop.load())
        {
            if (lettingBack.load())
            {
                for (const auto i : away)
                {
                    opened[i] = std::chrono::steady_clock::now();
                    fds[i] = open (port, i);
                    ++reconnected;
                }
                away.clear();
            }
            std::vector<pollfd> set;
            for (const int fd : fds)
                set.push_back ({ fd, POLLIN, 0 });
            ::poll (set.data(), set.size(), 20);
            for (std::size_t i = 0; i < fds.size(); ++i)
            {
                if ((set[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                    continue;
                char chunk[512];
                const auto n = ::recv (fds[i], chunk, sizeof (chunk), 0);
                if (n > 0)
                {
                    ++answered;
                    continue;
                }
                if (n < 0 && (errno == EAGAIN || errno == EINPROGRESS))
                    continue;
                const auto now = std::chrono::steady_clock::now();
                const bool atTheDeadline = now - opened[i] >= deadline;
                if (atTheDeadline)
                {
                    // The time first, so that whoever sees the count sees the time with it.
                    if (deadlineReached.load() == 0)
                    {
                        const std::lock_guard<std::mutex> hold (firstLock);
                        firstDeadlineReached = now;
                    }
                    ++deadlineReached;
                }
                ::close (fds[i]);
                sent[i] = 0;
                if (atTheDeadline && ! lettingBack.load())
                {
                    fds[i] = -1; // poll() passes it by
                    away.push_back (i);
                    continue;
                }
                opened[i] = std::chrono::steady_clock::now();
                fds[i] = open (port, i);
                ++reconnected;
            }
            if (std::chrono::steady_clock::now() >= nextByte)
            {
                nextByte += std::chrono::milliseconds (200);
                for (std::size_t i = 0; i < fds.size(); ++i)
                {
                    const char byte = sent[i] < head.size() ? head[sent[i]] : 'z';
                    if (fds[i] >= 0 && ::send (fds[i], &byte, 1, MSG_NOSIGNAL) == 1)
                        ++sent[i];
                }
            }
        }
        for (const int fd : fds)
            if (fd >= 0)
                ::close (fd);
    }

    const std::vector<std::string> sources;
    const std::chrono::milliseconds deadline;
    std::atomic<bool> stop { false }, lettingBack { false };
    std::atomic<int> reconnected { 0 }, answered { 0 }, deadlineReached { 0 };
    mutable std::mutex firstLock;
    std::chrono::steady_clock::time_point firstDeadlineReached;
    std::thread thread;
};
/** The flood's places that reached their deadline come back once all of them have (or half a
    second after the first), every one younger than the phone that came in meanwhile. */
void letTheDeadlinesPlacesBack (SlowStrangers& strangers)
{
    ASSERT_TRUE (waitUntil ([&]
    {
        const int n = strangers.heldToTheDeadline();
        return n == 0 || n >= BimsyRemote::maxConnections
            || std::chrono::steady_clock::now() - strangers.firstHeldToTheDeadline() >= std::chrono::milliseconds (500);
    }));
    strangers.letBack();
}

/** The phone lets 50 ms pass after connecting, as a busy phone or a resent packet does, and then
    until the strangers have arrived twice as often as there are places or a second has passed;
    the server must keep its place all that time. */
void waitBeforeAsking (RawHttpClient& phone, const SlowStrangers& strangers, std::chrono::steady_clock::time_point connected)
{
    const int arrivalsBefore = strangers.reconnects();
    bool closed = false;
    ASSERT_TRUE (waitUntil ([&]
    {
        closed = phone.closesWithin (1);
        return closed
            || (msSince (connected) >= 50.0
                && (strangers.reconnects() - arrivalsBefore >= 2 * BimsyRemote::maxConnections || msSince (connected) >= 1000.0));
    })) << strangers.reconnects() - arrivalsBefore << " strangers arrived meanwhile";
    ASSERT_FALSE (closed) << "the phone was closed before it asked, " << msSince (connected) << " ms after connecting";
}

/** The phone asks: its page, the frame waiting for it (with the orange pixel the test put at
    3,4) and two touches, each answered within `withinMs` of asking; `took` is how long all that
    took. */
void askForPageFrameAndTouches (RawHttpClient& phone, TestServer& t, int visit, double withinMs, double& took)
{
    const auto asked = std::chrono::steady_clock::now();
    const auto left = [&] { return std::max (1, (int) (withinMs - msSince (asked))); };
    ASSERT_TRUE (phone.send (t.get ("")));
    const auto page = phone.read (left());
    ASSERT_TRUE (page.has_value()) << "no page within " << withinMs << " ms";
    EXPECT_EQ (page->status, 200);
    EXPECT_NE (page->body.find ("<canvas"), std::string::npos);

    // The frame waiting for a phone is encoded once one is there.
    std::optional<morva::test::HttpAnswer> png;
    ASSERT_TRUE (waitUntil ([&]
    {
        phone.send (t.get ("frame?" + std::to_string (visit)));
        png = phone.read (left());
        return png.has_value() && ! png->body.empty();
    }, left())) << "no frame within " << withinMs << " ms";
    EXPECT_EQ (juce::ImageFileFormat::loadFrom (png->body.data(), png->body.size()).getPixelAt (3, 4), juce::Colours::orange);

    const int touchesBefore = t.touches.load();
    ASSERT_TRUE (phone.send (t.get ("t?e=d&x=10&y=20") + t.get ("t?e=u&x=10&y=20")));
    for (int touch = 0; touch < 2; ++touch)
    {
        const auto answer = phone.read (left());
        ASSERT_TRUE (answer.has_value()) << "no answer to a touch within " << withinMs << " ms";
        ASSERT_EQ (answer->status, 204);
    }
    ASSERT_EQ (t.touches.load(), touchesBefore + 2);
    took = msSince (asked);
    EXPECT_LE (took, withinMs);
}
} // namespace

TEST (RemoteAttack, StrangersFloodingFromOneOrManyAddressesCannotKeepOutAPhoneThatWaitsBeforeAsking)
{
    // Slow strangers, each reconnecting the moment it is dropped, from one address or spread over
    // several (as many as fill every place, twice that, and more addresses than places with one
    // connection each, up to nearly four times as many); the flood lasts past the strangers'
    // deadline. Where the flood's places last that long they reach it nearly together, and the
    // phone, from 127.0.0.2, comes in as the first of them is closed; those closed at the
    // deadline come back only once the phone is in and all of them are (as on a loaded machine),
    // so that the phone's place is older than every place they take again and one of them finds
    // the room full. Where the flood's places never last that long, the phone comes once the
    // deadline has passed. It comes twice more after. Each time it lets 50 ms pass between
    // connecting and asking, as a busy phone or a resent packet does, and asks once the strangers
    // have arrived twice as often as there are places or a second has passed, well within the
    // 2 s the server keeps its place. Its page, a frame and two touches then come within a bound
    // meant for a loaded machine.
    constexpr double servedWithinMs = 2000;
    struct Flood
    {
        int addresses, perAddress;
    };
    for (const Flood flood : { Flood { 1, 150 }, Flood { 1, 600 }, Flood { 8, 75 }, Flood { 16, 38 }, Flood { 80, 1 }, Flood { 250, 1 } })
    {
        const int strangerCount = flood.addresses * flood.perAddress;
        const auto description = std::to_string (flood.addresses) + " address(es) x " + std::to_string (flood.perAddress);
        SCOPED_TRACE (description);
        const auto settings = testSettings();
        TestServer t (settings);
        ASSERT_TRUE (t.started) << t.server.getStartError();
        juce::Image frame (juce::Image::ARGB, 320, 480, true);
        frame.setPixelAt (3, 4, juce::Colours::orange);
        t.server.publishFrame (frame);

        // The owner's view of the remote, read all along: nobody is connected until the phone asks.
        std::atomic<bool> phoneAsked { false }, watching { true }, countedBeforePhone { false };
        std::thread owner ([&]
        {
            while (watching.load())
            {
                const bool asked = phoneAsked.load();
                if (t.server.connectionCount() != 0 && ! asked)
                    countedBeforePhone = true;
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        });
        const juce::ScopeGuard stopWatching { [&] { watching = false; owner.join(); } };

        const auto attackStart = std::chrono::steady_clock::now();
        const auto processorStart = std::clock();
        SlowStrangers strangers (t.server.port(), strangerCount,
                                 flood.addresses == 1 ? SlowStrangers::addresses (1, 1) : SlowStrangers::addresses (10, flood.addresses),
                                 std::chrono::milliseconds (settings.firstRequestMs));
        ASSERT_TRUE (waitUntil ([&] { return strangers.reconnects() >= strangerCount; })) << strangers.reconnects();
        // With one connection per address no host replaces its own place: the places taken as
        // the flood began last to the deadline, and the phone waits for the first to be closed.
        if (flood.perAddress == 1)
            ASSERT_TRUE (waitUntil ([&] { return strangers.heldToTheDeadline() > 0; })) << "no place was held to the deadline";
        else
            ASSERT_TRUE (waitUntil ([&] { return msSince (attackStart) >= settings.firstRequestMs + 100; }));
        const double phoneCameAt = msSince (attackStart);
        const double firstTurnoverAt = strangers.heldToTheDeadline() > 0
            ? std::chrono::duration<double, std::milli> (strangers.firstHeldToTheDeadline() - attackStart).count() : -1.0;
        EXPECT_EQ (t.server.connectionCount(), 0);
        EXPECT_EQ (t.server.getEncodedFrameCount(), 0) << "frames encoded for strangers";

        std::vector<double> connecting, answering;
        for (int visit = 0; visit < 3; ++visit)
        {
            SCOPED_TRACE (visit);
            const auto start = std::chrono::steady_clock::now();
            auto phone = std::make_unique<RawHttpClient> ("127.0.0.1", t.server.port(), "127.0.0.2");
            ASSERT_TRUE (phone->isConnected());
            const auto connected = std::chrono::steady_clock::now();
            connecting.push_back (msSince (start));
            if (visit == 0)
            {
                ASSERT_NO_FATAL_FAILURE (letTheDeadlinesPlacesBack (strangers));
            }
            ASSERT_NO_FATAL_FAILURE (waitBeforeAsking (*phone, strangers, connected));

            phoneAsked = true;
            double took = 0;
            ASSERT_NO_FATAL_FAILURE (askForPageFrameAndTouches (*phone, t, visit, servedWithinMs, took));
            answering.push_back (took);

            EXPECT_EQ (t.server.connectionCount(), 1);
            phone.reset();
            ASSERT_TRUE (waitUntil ([&] { return t.server.connectionCount() == 0; }));
        }
        EXPECT_FALSE (countedBeforePhone.load()) << "a stranger counted as a connected phone";
        EXPECT_EQ (strangers.answersReceived(), 0) << "a stranger got an answer";

        const double seconds = msSince (attackStart) / 1000.0;
        const double processorShare = (double) (std::clock() - processorStart) / CLOCKS_PER_SEC / seconds;
        std::sort (connecting.begin(), connecting.end());
        std::sort (answering.begin(), answering.end());
        const auto firstTurnover = firstTurnoverAt < 0 ? std::string() : ", the first at " + std::to_string (std::lround (firstTurnoverAt)) + " ms";
        std::cout << "[ figures  ] " << strangerCount << " strangers from " << flood.addresses << " address(es), "
                  << strangers.heldToTheDeadline() << " of them closed at the deadline" << firstTurnover
                  << "; the phone from another came at " << (int) std::lround (phoneCameAt) << " ms, connected in "
                  << connecting.front() << ".." << connecting.back()
                  << " ms, page + frame + two touches took " << answering.front() << ".." << answering.back()
                  << " ms after asking; the flood lasted " << (int) std::lround (msSince (attackStart)) << " ms, strangers reconnected "
                  << strangers.reconnects() << " times ("
                  << (int) std::lround (strangers.reconnects() / seconds) << "/s); this process (server, strangers and watcher) used "
                  << (int) std::lround (100.0 * processorShare) << " % of a core; load "
                  << juce::File ("/proc/loadavg").loadFileAsString().upToFirstOccurrenceOf (" ", false, false) << std::endl;
    }
}

TEST (RemoteAttack, EachAttackGetsNothingButItsRefusalAndNoneCountsAsAPhone)
{
    constexpr int deadlineMs = 500;
    TestServer t (testSettings (deadlineMs));
    ASSERT_TRUE (t.started) << t.server.getStartError();
    t.server.publishFrame (juce::Image (juce::Image::ARGB, 320, 480, true));

    struct Attack
    {
        const char* name;
        std::function<void (RawHttpClient&)> act;
        int status; ///< 0: no answer at all
        const char* gets;
    };
    const auto dribble = [&t] (RawHttpClient& c)
    {
        // Slowloris: the right secret, a byte every 50 ms, never the end of the head.
        const auto head = "GET " + t.secretPath + " HTTP/1.1\r\nHost: " + t.host + "\r\nX-Slow: ";
        for (std::size_t i = 0; i < 200 && ! c.closesWithin (50); ++i)
            c.send (std::string (1, i < head.size() ? head[i] : 'z'));
    };
    const std::vector<Attack> attacks = {
        { "no secret", [&] (RawHttpClient& c) { c.send (RawHttpClient::get ("/", t.host)); }, 404, "404, closed" },
        { "wrong secret", [&] (RawHttpClient& c) { c.send (RawHttpClient::get ("/" + std::string (32, '0') + "/frame", t.host)); }, 404, "404, closed" },
        { "secret, wrong Host", [&] (RawHttpClient& c) { c.send (RawHttpClient::get (t.secretPath, "attacker.example")); }, 421, "421, closed" },
        { "bare connect", [] (RawHttpClient&) {}, 0, "closed at the deadline, no answer" },
        { "slowloris", dribble, 0, "closed at the deadline, no answer" },
        { "huge request line", [] (RawHttpClient& c) { c.send ("GET /" + std::string (3000, 'a')); }, 414, "414, closed" },
        { "huge header", [&] (RawHttpClient& c) { c.send ("GET / HTTP/1.1\r\nHost: " + t.host + "\r\nX: " + std::string (9000, 'a')); }, 431, "431, closed" },
        { "TLS hello", [] (RawHttpClient& c) { c.send (std::string ("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11)); }, 0, "closed at once, no answer" },
    };

    for (const auto& attack : attacks)
    {
        SCOPED_TRACE (attack.name);
        auto client = t.connect();
        ASSERT_TRUE (client->isConnected());
        attack.act (*client);
        EXPECT_EQ (t.server.connectionCount(), 0) << "counted as a phone";
        const auto answer = client->read (3000);
        EXPECT_EQ (answer.has_value() ? answer->status : 0, attack.status);
        EXPECT_TRUE (client->closesWithin (5000)) << "still open";
        std::cout << "[ attack   ] " << attack.name << ": " << attack.gets << std::endl;
    }
    EXPECT_EQ (t.touches.load(), 0);
    EXPECT_EQ (t.server.getEncodedFrameCount(), 0);
}

TEST (RemoteAttack, AFloodOfConnectsLeavesAConnectedPhoneServed)
{
    TestServer t (testSettings (500));
    ASSERT_TRUE (t.started) << t.server.getStartError();
    auto phone = t.connect();
    ASSERT_TRUE (phone->send (t.get ("")));
    ASSERT_EQ (phone->read()->status, 200);

    // Many more arrivals than places, all at once.
    std::vector<std::unique_ptr<RawHttpClient>> flood;
    for (int i = 0; i < 400; ++i)
        flood.push_back (t.connect());
    EXPECT_GE (std::count_if (flood.begin(), flood.end(), [] (const auto& c) { return c->isConnected(); }), 300)
        << "the accept queue turned a burst away";

    ASSERT_TRUE (phone->send (t.get ("t?e=d&x=1&y=1")));
    const auto answer = phone->read();
    ASSERT_TRUE (answer.has_value());
    EXPECT_EQ (answer->status, 204);
    EXPECT_EQ (t.server.connectionCount(), 1);

    // Every connection of the flood is closed without a word.
    for (auto& c : flood)
        EXPECT_TRUE (c->closesWithin (5000));
    EXPECT_EQ (t.server.connectionCount(), 1);

    // And a phone arriving after the flood gets in.
    auto late = t.connect();
    ASSERT_TRUE (late->send (t.get ("")));
    const auto page = late->read();
    ASSERT_TRUE (page.has_value());
    EXPECT_EQ (page->status, 200);
}

TEST (RemoteAttack, ARequestIsAnsweredWhenTheClientShutsItsSendingSideAtOnce)
{
    TestServer t (testSettings());
    ASSERT_TRUE (t.started) << t.server.getStartError();
    t.server.publishFrame (juce::Image (juce::Image::ARGB, 320, 480, true));
    // The frame is encoded once a phone is there.
    auto phone = t.connect();
    ASSERT_TRUE (phone->send (t.get ("frame")));
    ASSERT_TRUE (phone->read().has_value());
    ASSERT_TRUE (waitUntil ([&] { return t.server.getEncodedFrameCount() == 1; }));

    struct Case { const char* rest; int status; bool bodyExpected; };
    for (const Case c : { Case { "", 200, true }, Case { "frame?1", 200, true }, Case { "t?e=d&x=1&y=2", 204, false } })
    {
        SCOPED_TRACE (c.rest);
        int answered = 0;
        for (int i = 0; i < 40; ++i)
        {
            auto client = t.connect();
            client->send (t.get (c.rest));
            client->shutdownSending();
            const auto answer = client->read();
            if (answer && answer->status == c.status && answer->body.empty() != c.bodyExpected)
                ++answered;
            EXPECT_TRUE (client->closesWithin (5000));
        }
        EXPECT_EQ (answered, 40);
    }
}

TEST (RemoteAttack, ABusyPortIsPassedAndAFullRangeFailsWithAClearMessageLeavingNothingListening)
{
    auto settings = testSettings();
    // Ports are taken as the server takes them: a port whose last connection is still in
    // TIME_WAIT is free to both, so what the test cannot take, the server cannot either.
    const auto listenOn = [] (int port)
    {
        const int fd = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int yes = 1;
        ::setsockopt (fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof (yes));
        sockaddr_in where {};
        where.sin_family = AF_INET;
        where.sin_port = htons ((std::uint16_t) port);
        where.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        if (::bind (fd, reinterpret_cast<const sockaddr*> (&where), sizeof (where)) != 0 || ::listen (fd, 4) != 0)
        {
            ::close (fd);
            return -1;
        }
        return fd;
    };

    // Another program holds the first port: the server takes the next free one.
    const int taken = listenOn (settings.firstPort);
    ASSERT_GE (taken, 0);
    {
        BimsyRemote server (settings);
        ASSERT_TRUE (server.start()) << server.getStartError();
        EXPECT_GT (server.port(), settings.firstPort);
        EXPECT_LE (server.port(), settings.lastPort);
        EXPECT_TRUE (server.getStartError().isEmpty());
        RawHttpClient phone ("127.0.0.1", server.port());
        const auto url = server.getUrl().toStdString();
        ASSERT_TRUE (phone.send (RawHttpClient::get (url.substr (url.find ('/', 7)), "127.0.0.1:" + std::to_string (server.port()))));
        EXPECT_EQ (phone.read()->status, 200);
    }

    // Every port of the range held (by the test, or by whoever had one already).
    std::vector<std::pair<int, int>> held { { settings.firstPort, taken } };
    for (int port = settings.firstPort + 1; port <= settings.lastPort; ++port)
        if (const int fd = listenOn (port); fd >= 0)
            held.emplace_back (port, fd);

    const auto descriptorsBefore = juce::File ("/proc/self/fd").getNumberOfChildFiles (juce::File::findFiles | juce::File::findDirectories);
    BimsyRemote server (settings);
    EXPECT_FALSE (server.start()) << "it took port " << server.port() << ", which the test could not take; the test held " << held.size()
                                  << " of the " << settings.lastPort - settings.firstPort + 1;
    EXPECT_FALSE (server.isRunning());
    EXPECT_EQ (server.port(), 0);
    EXPECT_TRUE (server.getUrl().isEmpty());
    EXPECT_EQ (server.getStartError(), "every port of " + juce::String (settings.firstPort) + ".." + juce::String (settings.lastPort)
                                           + " on 127.0.0.1 is taken by another program");
    EXPECT_EQ (juce::File ("/proc/self/fd").getNumberOfChildFiles (juce::File::findFiles | juce::File::findDirectories), descriptorsBefore)
        << "a socket was left open";

    // Once the ports are free again, nothing of the failed start listens on them (another
    // program may take one at once: only this one's own sockets tell).
    for (const auto& [port, fd] : held)
        ::close (fd);
    for (const auto& [port, fd] : held)
        EXPECT_TRUE (morva::test::ownListeningSocketsOn (port).empty()) << port;
}
