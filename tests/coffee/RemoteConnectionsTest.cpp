// The phone remote's connections on a clock the test holds: real sockets on the loopback
// address, but every deadline measured in the test's own time, so that "2 s after arriving" is
// exactly that however loaded the machine is.

#include "RawHttpClient.h"
#include "RemoteConnections.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <poll.h>

using morva::remote::RemoteConnections;
using morva::test::RawHttpClient;
using Clock = RemoteConnections::Clock;

namespace
{
/** A pool with a listener on the loopback address and a small responder: "/secret..." makes a
    phone and answers with a body of bodyBytes, anything else is refused and closed. */
class Harness
{
public:
    explicit Harness (RemoteConnections::Limits limits, std::size_t bodyBytes = 10)
    {
        const int fd = ::socket (AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in where {};
        where.sin_family = AF_INET;
        where.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        socklen_t length = sizeof (where);
        ::bind (fd, reinterpret_cast<const sockaddr*> (&where), sizeof (where));
        ::listen (fd, 256);
        ::getsockname (fd, reinterpret_cast<sockaddr*> (&where), &length);
        port = ntohs (where.sin_port);

        pool = std::make_unique<RemoteConnections> (fd, limits, [bodyBytes] (const morva::remote::RequestHead& request, bool room)
        {
            RemoteConnections::Reply reply;
            if (request.target.rfind ("/secret", 0) != 0)
            {
                reply.bytes = morva::remote::makeHttpResponse ("404 Not Found", "text/plain", {}, false);
                reply.keepAlive = false;
            }
            else if (! room)
            {
                reply.bytes = morva::remote::makeHttpResponse ("503 Service Unavailable", "text/plain", {}, false);
                reply.keepAlive = false;
            }
            else
            {
                reply.bytes = morva::remote::makeHttpResponse ("200 OK", "text/plain", std::string (bodyBytes, 'b'), true);
                reply.phone = true;
            }
            return reply;
        });
    }

    /** A connection from `from`: any loopback address is this machine, seen as another host. */
    std::unique_ptr<RawHttpClient> connect (const std::string& from = "127.0.0.1") const
    {
        auto client = std::make_unique<RawHttpClient> ("127.0.0.1", port, from);
        EXPECT_TRUE (client->isConnected()) << "from " << from;
        return client;
    }

    /** One round of poll() and serve() at the test's time `now`. */
    void round (int waitMs = 0)
    {
        std::vector<pollfd> set;
        pool->addToPollSet (set);
        ::poll (set.data(), set.size(), waitMs);
        pool->serve (set, 0, now);
    }

    /** Rounds at the same test time until the condition holds (sockets need real time to
        deliver, the deadlines do not), with a generous real limit. */
    template <typename Condition>
    bool serveUntil (Condition condition, int limitMs = 5000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) limitMs;
        round();
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            round (5);
        }
        return true;
    }

    /** Serves what has arrived: rounds until one finds nothing to do. */
    void settle()
    {
        for (int i = 0; i < 20; ++i)
            round (2);
    }

    void advance (int ms) { now += std::chrono::milliseconds (ms); }

    std::unique_ptr<RemoteConnections> pool;
    int port = 0;
    Clock::time_point now = Clock::now();
};

std::string request (const char* target)
{
    return RawHttpClient::get (target, "here");
}
} // namespace

TEST (RemoteConnections, AStrangerIsClosedTwoSecondsAfterArrivingWhateverItSendsAndAPhoneStays)
{
    Harness h ({ 64, 8, 2000, 15000, 8, 256 });
    auto bare = h.connect();
    auto slow = h.connect();
    auto phone = h.connect();
    ASSERT_TRUE (h.serveUntil ([&] { return h.pool->size() == 3; }));

    ASSERT_TRUE (phone->send (request ("/secret/")));
    ASSERT_TRUE (h.serveUntil ([&] { return h.pool->phoneCount() == 1; }));
    ASSERT_TRUE (phone->read().has_value());

    // The slow one sends a byte of a request every 100 ms: activity does not buy time.
    const std::string dribble = "GET /secret/ HTTP/1.1\r\nHost: here\r\nX: ";
    for (int ms = 0; ms < 1999; ms += 100)
    {
        ASSERT_TRUE (slow->send (std::string (1, dribble[(std::size_t) (ms / 100) % dribble.size()])));
        h.advance (ms + 100 < 1999 ? 100 : 1999 - ms);
        h.settle();
    }
    EXPECT_EQ (h.pool->size(), 3) << "closed before its time";
    EXPECT_EQ (h.pool->phoneCount(), 1);

    h.advance (1);
    h.settle();
    EXPECT_EQ (h.pool->size(), 1);
    EXPECT_TRUE (bare->closesWithin (2000));
    EXPECT_TRUE (slow->closesWithin (2000));
    EXPECT_FALSE (bare->read (0).has_value()) << "a stranger got an answer";

    // The phone is served on, until it idles.
    ASSERT_TRUE (phone->send (request ("/secret/again")));
    ASSERT_TRUE (h.serveUntil ([&] { return phone->read (1).has_value(); }));
    h.advance (14999);
    h.settle();
    EXPECT_EQ (h.pool->phoneCount(), 1);
    h.advance (1);
    h.settle();
    EXPECT_EQ (h.pool->size(), 0);
    EXPECT_TRUE (phone->closesWithin (2000));
}

TEST (RemoteConnections, WhenEveryPlaceIsTakenTheOldestStrangerMakesRoomButNoPhoneDoes)
{
    Harness h ({ 4, 2, 2000, 15000, 8, 256 });
    std::vector<std::unique_ptr<RawHttpClient>> phones;
    for (int i = 0; i < 2; ++i)
    {
        phones.push_back (h.connect());
        ASSERT_TRUE (phones.back()->send (request ("/secret/")));
        ASSERT_TRUE (h.serveUntil ([&] { return h.pool->phoneCount() == i + 1; }));
        h.advance (10);
    }

    auto older = h.connect();
    ASSERT_TRUE (h.serveUntil ([&] { return h.pool->size() == 3; }));
    h.advance (10);
    auto newer = h.connect();
    ASSERT_TRUE (h.serveUntil ([&] { return h.pool->size() == 4; }));
    h.advance (10);

    // A fifth arrival: the older stranger goes, the phones and the newer stranger stay.
    auto newest = h.connect();
    EXPECT_TRUE (h.serveUntil ([&] { return older->closesWithin (1); }));
    h.settle();
    EXPECT_EQ (h.pool->size(), 4);
    EXPECT_EQ (h.pool->phoneCount(), 2);

    // The newcomer is served, but a third phone finds no room and is refused.
    ASSERT_TRUE (newest->send (request ("/secret/")));
    std::optional<morva::test::HttpAnswer> answer;
    ASSERT_TRUE (h.serveUntil ([&] { return (answer = newest->read (1)).has_value(); }));
    EXPECT_EQ (answer->status, 503);
    EXPECT_EQ (h.pool->phoneCount(), 2);

    for (auto& p : phones)
    {
        ASSERT_TRUE (p->send (request ("/secret/still")));
        std::optional<morva::test::HttpAnswer> still;
        ASSERT_TRUE (h.serveUntil ([&] { return (still = p->read (1)).has_value(); }));
        EXPECT_EQ (still->status, 200);
    }
    EXPECT_FALSE (newer->closesWithin (1));
}

TEST (RemoteConnections, RoomIsSharedByAddressSoOneHostsFloodPushesOutOnlyItsOwn)
{
    Harness h ({ 6, 2, 2000, 15000, 3, 256 });
    const auto guestArrived = h.now;
    auto guest = h.connect ("127.0.0.2");
    ASSERT_TRUE (h.serveUntil ([&] { return h.pool->size() == 1; }));

    // One host fills its share, then floods: each newcomer of its own pushes out its own oldest.
    std::vector<std::unique_ptr<RawHttpClient>> flood;
    for (int i = 0; i < 3; ++i)
    {
        flood.push_back (h.connect());
        ASSERT_TRUE (h.serveUntil ([&] { return h.pool->size() == 2 + i; }));
        h.advance (10);
    }
    for (std::size_t i = 0; i < 20; ++i)
    {
        SCOPED_TRACE (i);
        flood.push_back (h.connect());
        ASSERT_TRUE (h.serveUntil ([&] { return flood[i]->closesWithin (1); }));
        h.advance (10);
    }
    h.settle();
    EXPECT_EQ (h.pool->size(), 4);
    EXPECT_FALSE (guest->closesWithin (1)) << "another host's flood pushed the guest out";

    // Every place taken by three hosts: the one holding most gives up its oldest.
    auto third = h.connect ("127.0.0.3");
    auto thirdAgain = h.connect ("127.0.0.3");
    ASSERT_TRUE (h.serveUntil ([&] { return h.pool->size() == 6; }));
    h.advance (10);
    auto fourth = h.connect ("127.0.0.4");
    ASSERT_TRUE (h.serveUntil ([&] { return flood[20]->closesWithin (1); }));
    h.settle();
    EXPECT_EQ (h.pool->size(), 6);
    for (auto* kept : { guest.get(), third.get(), thirdAgain.get(), fourth.get(), flood[21].get(), flood[22].get() })
        EXPECT_FALSE (kept->closesWithin (1));

    // The guest kept its place all along and asks now, just before its deadline.
    h.advance (1999 - (int) std::chrono::duration_cast<std::chrono::milliseconds> (h.now - guestArrived).count());
    ASSERT_TRUE (guest->send (request ("/secret/")));
    std::optional<morva::test::HttpAnswer> answer;
    ASSERT_TRUE (h.serveUntil ([&] { return (answer = guest->read (1)).has_value(); }));
    EXPECT_EQ (answer->status, 200);
    EXPECT_EQ (h.pool->phoneCount(), 1);
}

TEST (RemoteConnections, ANewcomerIsReadBeforeLaterArrivalsCanPushItOutAndTheirSurplusIsClosedAtOnce)
{
    Harness h ({ 8, 8, 2000, 15000, 4, 256 });
    auto phone = h.connect();
    ASSERT_TRUE (phone->send (request ("/secret/")));
    std::vector<std::unique_ptr<RawHttpClient>> flood;
    for (int i = 0; i < 40; ++i)
        flood.push_back (h.connect());

    // The phone arrived first and sent at once: it is read before the flood from its own address
    // can push it out. Arrivals that could push out only arrivals as new as themselves are the
    // surplus: the whole queue is taken, four strangers kept and the rest closed.
    std::optional<morva::test::HttpAnswer> answer;
    ASSERT_TRUE (h.serveUntil ([&] { return (answer = phone->read (1)).has_value(); }));
    EXPECT_EQ (answer->status, 200);
    h.settle();
    EXPECT_EQ (h.pool->phoneCount(), 1);
    EXPECT_EQ (h.pool->size(), 5);
    EXPECT_EQ (std::count_if (flood.begin(), flood.end(), [] (const auto& c) { return c->closesWithin (1); }), 36);
}

TEST (RemoteConnections, APeerThatShutsItsSendingSideGetsEveryAnswerItAskedFor)
{
    // Answers larger than the socket's buffer, so that they go out over many rounds.
    Harness h ({ 64, 8, 2000, 15000, 8, 256 }, 600 * 1024);
    auto client = h.connect();
    ASSERT_TRUE (client->send (request ("/secret/1") + request ("/secret/2") + request ("/secret/3") + "GET /secret/unfin"));
    client->shutdownSending();

    int answers = 0;
    ASSERT_TRUE (h.serveUntil ([&]
    {
        while (const auto a = client->read (1))
        {
            EXPECT_EQ (a->status, 200);
            EXPECT_EQ (a->body.size(), 600u * 1024u);
            ++answers;
        }
        return answers == 3;
    }, 20000));
    // The unfinished fourth never comes: the connection then closes.
    EXPECT_TRUE (h.serveUntil ([&] { return client->closesWithin (1); }));
    h.settle();
    EXPECT_EQ (h.pool->size(), 0);
}

TEST (RemoteConnections, ATurnTakesUpToItsAcceptRateAndItsFirstArrivalsStayUntilTheNextTurnHasReadThem)
{
    // Forty arrivals from one host that may hold four, all waiting before a single turn.
    for (const int acceptsPerRound : { 256, 16 })
    {
        SCOPED_TRACE (acceptsPerRound);
        Harness h ({ 8, 8, 2000, 15000, 4, acceptsPerRound });
        std::vector<std::unique_ptr<RawHttpClient>> arrivals;
        for (int i = 0; i < 40; ++i)
            arrivals.push_back (h.connect());
        h.round (5000); // the listener is readable already

        // The turn took its share of the queue: the first four stay, as the next turn has not
        // read them yet; the later ones it took are the surplus; the rest wait in the queue.
        const int taken = std::min (acceptsPerRound, 40);
        EXPECT_EQ (h.pool->size(), 4);
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ (arrivals[(std::size_t) i]->closesWithin (1), i >= 4 && i < taken) << "arrival " << i;

        // The first arrival asks only now, and is served.
        ASSERT_TRUE (arrivals[0]->send (request ("/secret/")));
        std::optional<morva::test::HttpAnswer> answer;
        ASSERT_TRUE (h.serveUntil ([&] { return (answer = arrivals[0]->read (1)).has_value(); }));
        EXPECT_EQ (answer->status, 200);
    }
}

TEST (RemoteConnections, AFullRoomRefilledWithinOneTurnKeepsAHostHoldingFewAndLetsANewHostIn)
{
    Harness h ({ 6, 2, 2000, 15000, 3, 256 });
    auto guest = h.connect ("127.0.0.2");
    ASSERT_TRUE (h.serveUntil ([&] { return h.pool->size() == 1; }));
    h.advance (10);
    std::vector<std::unique_ptr<RawHttpClient>> earlier;
    for (const char* from : { "127.0.0.3", "127.0.0.3", "127.0.0.3", "127.0.0.4", "127.0.0.4" })
        earlier.push_back (h.connect (from));
    ASSERT_TRUE (h.serveUntil ([&] { return h.pool->size() == 6; }));
    h.advance (10);

    // Within one turn: .3 (at its share) and .4 replace every place they held with newcomers,
    // and .4 arrives once more; then a host of its own, then .3 again.
    std::vector<std::unique_ptr<RawHttpClient>> turn;
    for (const char* from : { "127.0.0.3", "127.0.0.3", "127.0.0.3", "127.0.0.4", "127.0.0.4", "127.0.0.4", "127.0.0.5", "127.0.0.3" })
        turn.push_back (h.connect (from));
    h.round (5000);
    EXPECT_EQ (h.pool->size(), 6);

    for (std::size_t i = 0; i < earlier.size(); ++i)
        EXPECT_TRUE (earlier[i]->closesWithin (1)) << "earlier " << i << " kept its place";
    // .4's third would hold three, where the guest's host holds one: it is the surplus. The
    // newcomer of a host holding none takes the place of .3's first, new as it is, as .3 holds
    // three; .3, just pushed out, makes no more room for itself this turn.
    const std::vector<bool> closed { true, false, false, false, false, true, false, true };
    for (std::size_t i = 0; i < turn.size(); ++i)
        EXPECT_EQ (turn[i]->closesWithin (1), closed[i]) << "arrival " << i << " of the turn";
    EXPECT_FALSE (guest->closesWithin (1)) << "the guest's place was given to a host holding more";

    for (auto* phone : { guest.get(), turn[6].get() })
    {
        ASSERT_TRUE (phone->send (request ("/secret/")));
        std::optional<morva::test::HttpAnswer> answer;
        ASSERT_TRUE (h.serveUntil ([&] { return (answer = phone->read (1)).has_value(); }));
        EXPECT_EQ (answer->status, 200);
    }
    EXPECT_EQ (h.pool->phoneCount(), 2);
}

TEST (RemoteConnections, AHostPushedOutTakesNoOtherPlaceUntilItHasLeftThePortAloneForAStrangersDeadline)
{
    // Two phones and one place for a stranger, wanted by hosts holding one each.
    Harness h ({ 3, 2, 2000, 15000, 8, 256 });
    std::vector<std::unique_ptr<RawHttpClient>> phones;
    for (const char* from : { "127.0.0.11", "127.0.0.12" })
    {
        phones.push_back (h.connect (from));
        ASSERT_TRUE (phones.back()->send (request ("/secret/")));
        ASSERT_TRUE (h.serveUntil ([&] { return h.pool->phoneCount() == (int) phones.size(); }));
    }
    const auto start = h.now;
    const auto arriveAt = [&] (int ms, const char* from)
    {
        h.advance ((int) (ms - std::chrono::duration_cast<std::chrono::milliseconds> (h.now - start).count()));
        h.settle();
        return h.connect (from);
    };
    auto first = arriveAt (0, "127.0.0.10");
    ASSERT_TRUE (h.serveUntil ([&] { return h.pool->size() == 3; }));

    // A host holding none takes the place of one holding one...
    auto second = arriveAt (10, "127.0.0.13");
    ASSERT_TRUE (h.serveUntil ([&] { return first->closesWithin (1); }));

    // ...which may not take it back, nor anyone's, while it keeps knocking: not even a place
    // left free when the newcomer's deadline has passed, 2 s not having passed since it knocked
    // at the full room.
    auto back = arriveAt (1000, "127.0.0.10");
    EXPECT_TRUE (h.serveUntil ([&] { return back->closesWithin (1); }));
    EXPECT_FALSE (second->closesWithin (1));
    auto backAgain = arriveAt (2500, "127.0.0.10");
    EXPECT_TRUE (second->closesWithin (1)) << "the newcomer outlived its deadline";
    EXPECT_TRUE (h.serveUntil ([&] { return backAgain->closesWithin (1); })) << "took a free place 1500 ms after knocking at the full room";
    h.settle();
    EXPECT_EQ (h.pool->size(), 2);

    // Once it has left the port alone for 2 s it is a host like any other.
    auto third = arriveAt (3000, "127.0.0.14");
    ASSERT_TRUE (h.serveUntil ([&] { return h.pool->size() == 3; }));
    auto backAfter = arriveAt (4500, "127.0.0.10");
    EXPECT_TRUE (h.serveUntil ([&] { return third->closesWithin (1); }));
    h.settle();
    EXPECT_FALSE (backAfter->closesWithin (1));
    EXPECT_EQ (h.pool->size(), 3);
    EXPECT_EQ (h.pool->phoneCount(), 2);
}

TEST (RemoteConnections, AHostHoldingAPhoneIsNeverHeldBackAndAPushedOutHostRetryingGetsInOnceTheRoomIsNoLongerFull)
{
    {
        SCOPED_TRACE ("a phone's browser opens a second connection");
        Harness h ({ 3, 2, 2000, 15000, 8, 256 });
        auto phone = h.connect ("127.0.0.41");
        ASSERT_TRUE (phone->send (request ("/secret/")));
        ASSERT_TRUE (h.serveUntil ([&] { return h.pool->phoneCount() == 1; }));
        ASSERT_TRUE (phone->read().has_value());
        h.advance (10);
        auto waiting = h.connect ("127.0.0.41");
        ASSERT_TRUE (h.serveUntil ([&] { return h.pool->size() == 2; }));
        h.advance (10);
        auto other = h.connect ("127.0.0.42");
        ASSERT_TRUE (h.serveUntil ([&] { return h.pool->size() == 3; }));
        h.advance (10);

        // A newcomer pushes out the phone's host's waiting stranger, the oldest: that host is
        // remembered as pushed out, yet its next connection, a touch, is the phone's own.
        auto newcomer = h.connect ("127.0.0.43");
        ASSERT_TRUE (h.serveUntil ([&] { return waiting->closesWithin (1); }));
        h.advance (10);
        auto touch = h.connect ("127.0.0.41");
        ASSERT_TRUE (touch->send (request ("/secret/touch")));
        std::optional<morva::test::HttpAnswer> answer;
        ASSERT_TRUE (h.serveUntil ([&] { return (answer = touch->read (1)).has_value() || touch->closesWithin (1); }));
        ASSERT_TRUE (answer.has_value()) << "the phone's second connection was refused";
        EXPECT_EQ (answer->status, 200);
        EXPECT_TRUE (other->closesWithin (1)) << "the oldest stranger of a host holding one made room";
        EXPECT_FALSE (newcomer->closesWithin (1));
        EXPECT_EQ (h.pool->phoneCount(), 2);
    }
    {
        SCOPED_TRACE ("a pushed-out host retrying every 16 ms");
        Harness h ({ 2, 2, 2000, 15000, 8, 256 });
        const auto start = h.now;
        const auto at = [&] { return (int) std::chrono::duration_cast<std::chrono::milliseconds> (h.now - start).count(); };
        auto first = h.connect ("127.0.0.51");
        ASSERT_TRUE (h.serveUntil ([&] { return h.pool->size() == 1; }));
        h.advance (10);
        auto second = h.connect ("127.0.0.52");
        ASSERT_TRUE (h.serveUntil ([&] { return h.pool->size() == 2; }));
        h.advance (10);
        auto third = h.connect ("127.0.0.53");
        ASSERT_TRUE (h.serveUntil ([&] { return first->closesWithin (1); }));

        // The second's deadline, at 2010 ms, leaves a place free; by 2020 ms the room is empty.
        // While the room is full the retries are refused; once it is not, they stop renewing the
        // memory, which runs out 2 s after the last retry into a full room.
        constexpr int noLongerFullAt = 2010;
        int gotInAt = -1;
        while (gotInAt < 0 && at() < noLongerFullAt + 3000)
        {
            h.advance (16);
            auto retry = h.connect ("127.0.0.51");
            ASSERT_TRUE (retry->send (request ("/secret/")));
            std::optional<morva::test::HttpAnswer> answer;
            ASSERT_TRUE (h.serveUntil ([&] { return (answer = retry->read (1)).has_value() || retry->closesWithin (1); }));
            if (at() < noLongerFullAt)
            {
                ASSERT_FALSE (answer.has_value()) << "a host pushed out took a place in a full room at " << at() << " ms";
            }
            if (answer.has_value())
                gotInAt = at();
        }
        ASSERT_GE (gotInAt, 0) << "the retries kept their host out " << at() - noLongerFullAt << " ms after the room was no longer full";
        EXPECT_LE (gotInAt, noLongerFullAt + 2000 + 16);
        EXPECT_EQ (h.pool->phoneCount(), 1);
    }
}

TEST (RemoteConnections, HostsThatReplaceTheirOnePlaceEveryTurnGiveWayBeforeAQuietGuest)
{
    // Four places, held by four hosts holding one each.
    Harness h ({ 4, 2, 2000, 15000, 8, 256 });
    std::vector<std::string> churners { "127.0.0.21", "127.0.0.22", "127.0.0.23", "127.0.0.24" };
    std::vector<std::unique_ptr<RawHttpClient>> held;
    for (const auto& from : churners)
    {
        held.push_back (h.connect (from));
        ASSERT_TRUE (h.serveUntil ([&] { return h.pool->size() == (int) held.size(); }));
        h.advance (10);
    }

    // A guest from a quiet host takes the oldest's place...
    auto guest = h.connect ("127.0.0.2");
    ASSERT_TRUE (h.serveUntil ([&] { return held[0]->closesWithin (1); }));
    h.advance (10);

    // ...then the others replace their own place, each in a turn of its own, so that every place
    // but the guest's is younger than the guest.
    for (std::size_t i = 1; i < churners.size(); ++i)
    {
        auto again = h.connect (churners[i]);
        ASSERT_TRUE (h.serveUntil ([&] { return held[i]->closesWithin (1); }));
        held[i] = std::move (again);
        h.advance (10);
    }

    // A newcomer from a host holding none: a churner gives way, not the guest.
    auto newcomer = h.connect ("127.0.0.30");
    ASSERT_TRUE (h.serveUntil ([&] { return std::any_of (held.begin() + 1, held.end(), [] (const auto& c) { return c->closesWithin (1); })
                                             || guest->closesWithin (1); }));
    h.settle();
    EXPECT_FALSE (guest->closesWithin (1)) << "the guest, the oldest, made room though the others churn";
    EXPECT_TRUE (held[1]->closesWithin (1)) << "the oldest churner kept its place";
    EXPECT_FALSE (newcomer->closesWithin (1));
    EXPECT_EQ (h.pool->size(), 4);
}

TEST (RemoteConnections, TheMemoryOfHostsPushedOutIsBoundedAndForgetsTheOneHeardFromLongestAgo)
{
    // One place, and room to remember two hosts: each arrival pushes out the one before.
    Harness h ({ 1, 1, 2000, 15000, 8, 256, 2 });
    std::vector<std::unique_ptr<RawHttpClient>> arrivals;
    for (const char* from : { "127.0.0.31", "127.0.0.32", "127.0.0.33", "127.0.0.34" })
    {
        arrivals.push_back (h.connect (from));
        const auto before = arrivals.size() >= 2 ? arrivals[arrivals.size() - 2].get() : nullptr;
        ASSERT_TRUE (h.serveUntil ([&] { return before != nullptr ? before->closesWithin (1) : h.pool->size() == 1; })) << from;
        h.advance (10);
    }

    // .31, .32 and .33 were pushed out in turn, two remembered: .31, heard from longest ago, is
    // forgotten and may take the place again; .33 may not.
    auto firstAgain = h.connect ("127.0.0.31");
    ASSERT_TRUE (h.serveUntil ([&] { return arrivals[3]->closesWithin (1) || firstAgain->closesWithin (1); }));
    EXPECT_FALSE (firstAgain->closesWithin (1)) << "the host heard from longest ago was still remembered";
    EXPECT_TRUE (arrivals[3]->closesWithin (1));
    h.advance (10);
    auto thirdAgain = h.connect ("127.0.0.33");
    EXPECT_TRUE (h.serveUntil ([&] { return thirdAgain->closesWithin (1); })) << "a host pushed out lately was forgotten";
    EXPECT_FALSE (firstAgain->closesWithin (1));
}

TEST (RemoteConnections, AGuestThatCameInAsAFloodsStrangersReachedTheirDeadlineTogetherKeepsItsPlaceWhenTheyComeBack)
{
    // Every place held by a host of one connection that reconnects once it is dropped, all
    // arrived in one turn, so all reach their deadline together. A guest comes in before they
    // are back and takes a place one of them left; they come back, every one younger than the
    // guest, and the last finds the room full, holding nothing and pushed out by no one.
    Harness h ({ 4, 2, 2000, 15000, 8, 256 });
    const std::vector<std::string> flood { "127.0.0.21", "127.0.0.22", "127.0.0.23", "127.0.0.24" };
    std::vector<std::unique_ptr<RawHttpClient>> held;
    for (const auto& from : flood)
        held.push_back (h.connect (from));
    ASSERT_TRUE (h.serveUntil ([&] { return h.pool->size() == 4; }));

    h.advance (2000);
    h.settle();
    ASSERT_EQ (h.pool->size(), 0);
    for (auto& c : held)
        EXPECT_TRUE (c->closesWithin (2000)) << "a stranger outlived its deadline";

    const auto guestArrived = h.now;
    auto guest = h.connect ("127.0.0.2");
    ASSERT_TRUE (h.serveUntil ([&] { return h.pool->size() == 1; }));
    h.advance (5);
    for (std::size_t i = 0; i < 3; ++i)
        held[i] = h.connect (flood[i]);
    ASSERT_TRUE (h.serveUntil ([&] { return h.pool->size() == 4; }));
    h.advance (5);

    // The last to come back lost its place at its deadline as surely as if it had been pushed
    // out: it takes no other, and is refused as long as it keeps knocking at the full room.
    for (int knock = 0; knock < 3; ++knock)
    {
        SCOPED_TRACE (knock);
        auto last = h.connect (flood[3]);
        ASSERT_TRUE (h.serveUntil ([&] { return last->closesWithin (1) || guest->closesWithin (1); }));
        h.settle();
        ASSERT_FALSE (guest->closesWithin (1)) << "the guest's place went to a host whose stranger had just run out its deadline";
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_FALSE (held[i]->closesWithin (1)) << "arrival " << i << " gave up its place";
        EXPECT_EQ (h.pool->size(), 4);
        h.advance (500);
    }

    // The guest asks just before its own deadline.
    h.advance (1999 - (int) std::chrono::duration_cast<std::chrono::milliseconds> (h.now - guestArrived).count());
    ASSERT_TRUE (guest->send (request ("/secret/")));
    std::optional<morva::test::HttpAnswer> answer;
    ASSERT_TRUE (h.serveUntil ([&] { return (answer = guest->read (1)).has_value() || guest->closesWithin (1); }));
    ASSERT_TRUE (answer.has_value()) << "the guest was closed before its deadline";
    EXPECT_EQ (answer->status, 200);
    EXPECT_EQ (h.pool->phoneCount(), 1);
}

TEST (RemoteConnections, InAFullRoomNoHostGetsAPlaceThatLeavesItHoldingMoreNorAPlaceNotYetReadOfAHostHoldingOneMore)
{
    // Hosts arrive one turn after another, then several in one turn; then the guest asks.
    struct Case
    {
        const char* name;
        int places;
        std::vector<std::string> before, turn;
        std::vector<bool> closed; ///< of `before`, then of `turn`
        std::size_t guest;        ///< index into `before`, then `turn`
    };
    const std::vector<Case> cases {
        { "a host filling the room in one turn takes no place of a host holding fewer", 4, { "127.0.0.2" },
          { "127.0.0.3", "127.0.0.3", "127.0.0.3", "127.0.0.3" }, { false, false, false, false, true }, 0 },
        { "a newcomer takes no place of its own turn from a host holding one", 2, { "127.0.0.31", "127.0.0.32" },
          { "127.0.0.2", "127.0.0.33", "127.0.0.34" }, { true, true, false, false, true }, 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Harness h ({ c.places, 2, 2000, 15000, 8, 256 });
        std::vector<std::unique_ptr<RawHttpClient>> arrivals;
        for (const auto& from : c.before)
        {
            arrivals.push_back (h.connect (from));
            ASSERT_TRUE (h.serveUntil ([&] { return h.pool->size() == (int) arrivals.size(); }));
            h.advance (10);
        }
        for (const auto& from : c.turn)
            arrivals.push_back (h.connect (from));
        h.round (5000); // the listener is readable already
        EXPECT_EQ (h.pool->size(), c.places);
        for (std::size_t i = 0; i < arrivals.size(); ++i)
            EXPECT_EQ (arrivals[i]->closesWithin (1), c.closed[i]) << "arrival " << i;

        auto& guest = arrivals[c.guest];
        ASSERT_TRUE (guest->send (request ("/secret/")));
        std::optional<morva::test::HttpAnswer> answer;
        ASSERT_TRUE (h.serveUntil ([&] { return (answer = guest->read (1)).has_value() || guest->closesWithin (1); }));
        ASSERT_TRUE (answer.has_value()) << "the guest was closed";
        EXPECT_EQ (answer->status, 200);
    }
}
