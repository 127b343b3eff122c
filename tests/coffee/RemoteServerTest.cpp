// The phone remote's server through raw sockets: what it answers, what it refuses and closes,
// its limits, and that stopping it leaves nothing behind.

#include "BimsyRemote.h"
#include "ProcessTree.h"
#include "RawHttpClient.h"
#include "RemoteTestSettings.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <mutex>
#include <sys/resource.h>

using morva::BimsyRemote;
using morva::test::countThreads;
using morva::test::RawHttpClient;
using morva::test::testSettings;

namespace
{
int countDescriptors()
{
    // Counts this process's open descriptors by listing /proc/self/fd, so a test can compare the
    // counts before and after a server lives.
    return juce::File ("/proc/self/fd").getNumberOfChildFiles (juce::File::findFiles | juce::File::findDirectories);
}

using morva::test::waitUntil;

// Each test starts with a server at 320 by 480 and patient limits. Touches are gathered under
// touchLock, so takeTouches on the test thread can take them while the server is adding.
class RemoteServerTest : public ::testing::Test
{
protected:
    /** Silence limits far above the moments between a connection and its words here, even on
        a loaded machine: only the test that is about them meets them. */
    static BimsyRemote::Settings patient() { return testSettings (60000, 120000); }

    void SetUp() override { startServer (patient()); }

    // The view size and onTouch are set before start, so the first page and the first touch
    // already use them.
    void startServer (BimsyRemote::Settings settings, int width = 320, int height = 480)
    {
        server = std::make_unique<BimsyRemote> (settings);
        server->setViewSize (width, height);
        server->onTouch = [this] (const BimsyRemote::Touch& t)
        {
            const std::lock_guard<std::mutex> hold (touchLock);
            touches.push_back (t);
        };
        ASSERT_TRUE (server->start());

        const auto url = server->getUrl();
        address = server->getAddress().toStdString();
        host = address + ":" + std::to_string (server->port());
        token = url.fromLastOccurrenceOf (":", false, false).fromFirstOccurrenceOf ("/", false, false).upToFirstOccurrenceOf ("/", false, false).toStdString();
        // Rebuilding the whole address checks that the token was cut out exactly and the URL has
        // no other shape.
        ASSERT_EQ (url.toStdString(), "http://" + host + "/" + token + "/");
    }

    /** A connection from `from` when given: any loopback address is this machine, seen as
        another host. */
    std::unique_ptr<RawHttpClient> connect (const std::string& from = {}) const
    {
        return std::make_unique<RawHttpClient> (address, server->port(), from);
    }

    std::vector<BimsyRemote::Touch> takeTouches()
    {
        const std::lock_guard<std::mutex> hold (touchLock);
        // Swapping in an empty list means each call sees only the touches since the one before.
        return std::exchange (touches, {});
    }

    // under ("frame?1") gives "/<token>/frame?1".
    std::string under (const std::string& path) const { return "/" + token + "/" + path; }

    std::unique_ptr<BimsyRemote> server;
    std::string address, host, token;
    std::mutex touchLock;
    std::vector<BimsyRemote::Touch> touches;
};
} // namespace

TEST_F (RemoteServerTest, AnswersOnlyUnderItsTokenToItsOwnHost)
{
    // An Origin equal to the page's own, so the move touch that carries it is accepted.
    const std::string origin = "Origin: http://" + host + "\r\n";
    // The page is served for the bare path and for names starting with "index", and unknown names
    // under the token get 404 but stay open. Anything outside the token, with the wrong or missing
    // or doubled Host, with a foreign or "null" Origin on a touch, with a body, or with another
    // protocol version is answered and closed.
    const struct
    {
        std::string request;
        int status;
        bool staysOpen;
        const char* contentType;
    } cases[] = {
        { RawHttpClient::get (under (""), host), 200, true, "text/html; charset=utf-8" },
        { RawHttpClient::get (under ("index.html"), host), 200, true, "text/html; charset=utf-8" },
        { RawHttpClient::get (under ("indexfoo"), host), 200, true, "text/html; charset=utf-8" },
        { RawHttpClient::get (under ("frame?1234"), host), 200, true, "image/png" },
        { RawHttpClient::get (under ("t?e=d&x=1&y=2"), host), 204, true, "text/plain" },
        { RawHttpClient::get (under ("t?e=m&x=1&y=2"), host, origin), 204, true, "text/plain" },
        { RawHttpClient::get (under ("t?e=x"), host), 400, true, "text/plain" },
        { RawHttpClient::get (under ("favicon.ico"), host), 404, true, "text/plain" },
        { "HEAD " + under ("") + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n", 400, true, "text/plain" },
        // Outside the token: refused and closed.
        { RawHttpClient::get ("/", host), 404, false, "text/plain" },
        { RawHttpClient::get ("/index.html", host), 404, false, "text/plain" },
        { RawHttpClient::get ("/frame", host), 404, false, "text/plain" },
        { RawHttpClient::get ("/" + token, host), 404, false, "text/plain" },
        { RawHttpClient::get ("/" + std::string (token.size(), '0') + "/", host), 404, false, "text/plain" },
        { RawHttpClient::get ("/" + token.substr (1) + "/", host), 404, false, "text/plain" },
        // Another name for this address (a rebinding page), or none: refused and closed.
        { RawHttpClient::get (under (""), "rebind.example:" + std::to_string (server->port())), 421, false, "text/plain" },
        { RawHttpClient::get (under ("frame"), address + ":1"), 421, false, "text/plain" },
        { "GET " + under ("") + " HTTP/1.1\r\n\r\n", 421, false, "text/plain" },
        { "GET " + under ("") + " HTTP/1.1\r\nHost: " + host + "\r\nHost: " + host + "\r\n\r\n", 421, false, "text/plain" },
        // A touch from another page's origin, and requests with bodies.
        { RawHttpClient::get (under ("t?e=d&x=1&y=2"), host, "Origin: http://evil.example\r\n"), 403, false, "text/plain" },
        { RawHttpClient::get (under ("t?e=d&x=1&y=2"), host, "Origin: null\r\n"), 403, false, "text/plain" },
        { "POST " + under ("t?e=d") + " HTTP/1.1\r\nHost: " + host + "\r\nContent-Length: 3\r\n\r\nabc", 400, false, "text/plain" },
        { RawHttpClient::get (under (""), host, "Transfer-Encoding: chunked\r\n"), 400, false, "text/plain" },
        { "GET " + under ("") + " HTTP/2.0\r\nHost: " + host + "\r\n\r\n", 400, false, "text/plain" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.request.substr (0, c.request.find ('\r')));
        // Each case gets a fresh connection, so one case's closing cannot spoil the next.
        auto client = connect();
        ASSERT_TRUE (client->isConnected());
        ASSERT_TRUE (client->send (c.request));
        const auto answer = client->read();
        ASSERT_TRUE (answer.has_value());
        EXPECT_EQ (answer->status, c.status);
        EXPECT_EQ (answer->field ("Content-Type"), c.contentType);
        EXPECT_EQ (answer->field ("Cache-Control"), "no-store");
        EXPECT_EQ (answer->field ("Connection"), c.staysOpen ? "keep-alive" : "close");

        if (c.staysOpen)
        {
            // A second request on the same connection must still get the page, showing that
            // keep-alive held.
            ASSERT_TRUE (client->send (RawHttpClient::get (under (""), host)));
            const auto next = client->read();
            ASSERT_TRUE (next.has_value());
            EXPECT_EQ (next->status, 200);
        }
        else
        {
            EXPECT_TRUE (client->closesWithin (30000));
        }
    }

    // Only the touches the table accepted arrived: the down, then the move from the page's own origin.
    const auto arrived = takeTouches();
    // Of the touch requests in the table, only the down and the same-origin move passed; the 400,
    // the 403s and the POST delivered nothing.
    ASSERT_EQ (arrived.size(), 2u);
    EXPECT_EQ (arrived[0].type, 0);
    EXPECT_EQ (arrived[1].type, 1);
}

TEST_F (RemoteServerTest, PipelinedAndSplitHeadsAreAnsweredInOrder)
{
    auto client = connect();
    // Three requests in one write must be answered one by one and in order, and the 404 between
    // them does not close the connection.
    ASSERT_TRUE (client->send (RawHttpClient::get (under ("t?e=d&x=5&y=6"), host) + RawHttpClient::get (under ("nothing"), host)
                               + RawHttpClient::get (under ("t?e=u&x=7&y=8"), host)));
    for (const int expected : { 204, 404, 204 })
    {
        const auto answer = client->read();
        ASSERT_TRUE (answer.has_value());
        EXPECT_EQ (answer->status, expected);
    }

    const auto request = RawHttpClient::get (under ("index"), host);
    // The first 7 bytes alone must draw no answer within 150 ms; the rest then comes in two
    // pieces, split after byte 27.
    ASSERT_TRUE (client->send (request.substr (0, 7)));
    EXPECT_FALSE (client->read (150).has_value()) << "answered before the head was complete";
    ASSERT_TRUE (client->send (request.substr (7, 20)));
    ASSERT_TRUE (client->send (request.substr (27)));
    const auto page = client->read();
    ASSERT_TRUE (page.has_value());
    EXPECT_EQ (page->status, 200);

    const auto arrived = takeTouches();
    // The 404 in the middle was no touch, so the down at x 5 and the up at y 8 are all that
    // arrived.
    ASSERT_EQ (arrived.size(), 2u);
    EXPECT_EQ (arrived[0].type, 0);
    EXPECT_FLOAT_EQ (arrived[0].x, 5.0f);
    EXPECT_EQ (arrived[1].type, 2);
    EXPECT_FLOAT_EQ (arrived[1].y, 8.0f);
}

TEST_F (RemoteServerTest, OverlongHeadsAndBinaryOpeningsAreClosed)
{
    {
        auto client = connect();
        // A header padded to 9000 bytes takes the head past its limit: 431, then closed.
        ASSERT_TRUE (client->send ("GET " + under ("") + " HTTP/1.1\r\nHost: " + host + "\r\nX-Pad: " + std::string (9000, 'a')));
        const auto answer = client->read();
        ASSERT_TRUE (answer.has_value());
        EXPECT_EQ (answer->status, 431);
        EXPECT_TRUE (client->closesWithin (30000));
    }
    {
        auto client = connect();
        // A target of 3000 characters with no line end takes the first line past its limit: 414,
        // then closed.
        ASSERT_TRUE (client->send ("GET /" + std::string (3000, 'a')));
        const auto answer = client->read();
        ASSERT_TRUE (answer.has_value());
        EXPECT_EQ (answer->status, 414);
        EXPECT_TRUE (client->closesWithin (30000));
    }
    {
        // The opening of a TLS handshake: closed without a word.
        auto client = connect();
        ASSERT_TRUE (client->send (std::string ("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11)));
        // No answer within 3 seconds, then closed within 100 ms: the refusal is silent and prompt.
        EXPECT_FALSE (client->read (3000).has_value());
        EXPECT_TRUE (client->closesWithin (100));
    }
}

TEST_F (RemoteServerTest, NonFiniteTouchesAreRefusedAndTheRestClampedIntoTheView)
{
    // Restarted at 195 by 398 so the clamping bounds differ from the defaults.
    server.reset();
    startServer (patient(), 195, 398);

    auto client = connect();
    // All five use the same connection, so a 400 for a bad number leaves it open, and none of them
    // delivers a touch.
    for (const char* query : { "t?e=d&x=nan&y=1", "t?e=d&x=1&y=inf", "t?e=d&x=-inf&y=1", "t?e=d&x=1e300&y=1", "t?e=m&x=1&y=-1e300" })
    {
        ASSERT_TRUE (client->send (RawHttpClient::get (under (query), host)));
        const auto answer = client->read();
        ASSERT_TRUE (answer.has_value());
        EXPECT_EQ (answer->status, 400) << query;
    }
    EXPECT_TRUE (takeTouches().empty());

    // Clamped: x -20 becomes 0 and y 500 becomes 398; x 1000 becomes 195 and y -0.5 becomes 0; the
    // middle pair is inside and kept as sent.
    for (const char* query : { "t?e=d&x=-20&y=500", "t?e=m&x=97.5&y=199.25", "t?e=u&x=1000&y=-0.5" })
    {
        ASSERT_TRUE (client->send (RawHttpClient::get (under (query), host)));
        ASSERT_EQ (client->read()->status, 204) << query;
    }
    const auto arrived = takeTouches();
    ASSERT_EQ (arrived.size(), 3u);
    EXPECT_EQ (arrived[0].x, 0.0f);
    EXPECT_EQ (arrived[0].y, 398.0f);
    EXPECT_EQ (arrived[1].x, 97.5f);
    EXPECT_EQ (arrived[1].y, 199.25f);
    EXPECT_EQ (arrived[2].x, 195.0f);
    EXPECT_EQ (arrived[2].y, 0.0f);

    // The page is the one for this view.
    ASSERT_TRUE (client->send (RawHttpClient::get (under (""), host)));
    const auto page = client->read();
    ASSERT_TRUE (page.has_value());
    EXPECT_NE (page->body.find ("<canvas id=\"c\" width=\"390\" height=\"796\">"), std::string::npos);
    EXPECT_NE (page->body.find ("r.width*195,y:(t.clientY-r.top)/r.height*398"), std::string::npos);
}

TEST_F (RemoteServerTest, OnlyRequestsUnderTheSecretMakeAPhoneAndANinthPhoneIsRefused)
{
    // Bare connections are no phones: the owner sees nobody. (One address holds at most eight
    // places before it asks, so these come from hosts of their own.)
    std::vector<std::unique_ptr<RawHttpClient>> strangers;
    for (int i = 0; i < 12; ++i)
    {
        strangers.push_back (connect ("127.0.0." + std::to_string (10 + i)));
        ASSERT_TRUE (strangers.back()->isConnected());
    }
    auto outsider = connect();
    ASSERT_TRUE (outsider->send (RawHttpClient::get ("/", host)));
    ASSERT_EQ (outsider->read()->status, 404);

    std::vector<std::unique_ptr<RawHttpClient>> phones;
    for (int i = 0; i < BimsyRemote::maxPhones; ++i)
    {
        // Each new phone is counted only after its request is answered, hence the wait for i + 1
        // below.
        EXPECT_EQ (server->connectionCount(), i) << "a stranger counted as a phone";
        phones.push_back (connect());
        ASSERT_TRUE (phones.back()->send (RawHttpClient::get (under (""), host)));
        ASSERT_EQ (phones.back()->read()->status, 200);
        ASSERT_TRUE (waitUntil ([this, i] { return server->connectionCount() == i + 1; }));
    }

    // A ninth phone is turned away before anything it asks for is done.
    auto ninth = connect();
    // Asking for a touch shows the refusal comes first: no touch may arrive from the ninth.
    ASSERT_TRUE (ninth->send (RawHttpClient::get (under ("t?e=d&x=1&y=2"), host)));
    const auto refusal = ninth->read();
    ASSERT_TRUE (refusal.has_value());
    EXPECT_EQ (refusal->status, 503);
    EXPECT_TRUE (ninth->closesWithin (30000));
    EXPECT_TRUE (takeTouches().empty());
    EXPECT_EQ (server->connectionCount(), BimsyRemote::maxPhones);

    // The eight are still served; once one goes, its place is free again.
    ASSERT_TRUE (phones.back()->send (RawHttpClient::get (under (""), host)));
    EXPECT_EQ (phones.back()->read()->status, 200);
    // Dropping the client closes its socket, and the server must notice that and free the place.
    phones.pop_back();
    ASSERT_TRUE (waitUntil ([this] { return server->connectionCount() == BimsyRemote::maxPhones - 1; }));
    auto another = connect();
    ASSERT_TRUE (another->send (RawHttpClient::get (under (""), host)));
    const auto answer = another->read();
    ASSERT_TRUE (answer.has_value());
    EXPECT_EQ (answer->status, 200);
}

TEST_F (RemoteServerTest, SilentConnectionsTimeOut)
{
    // Limits well above the moments between a connection and its first words, even on a loaded
    // machine, and well below the waits for the closing.
    server.reset();
    // A first-request limit of 1000 ms and an idle limit of 2000 ms.
    startServer (testSettings (1000, 2000));

    // silent never speaks, talker is served and then stays idle, and slow sends part of a request
    // line; each must be closed by a limit, leaving no connection counted.
    auto silent = connect();
    auto talker = connect();
    ASSERT_TRUE (talker->send (RawHttpClient::get (under (""), host)));
    ASSERT_TRUE (talker->read().has_value());
    auto slow = connect();
    ASSERT_TRUE (slow->send ("GET " + under ("")));

    EXPECT_TRUE (silent->closesWithin (30000));
    EXPECT_TRUE (talker->closesWithin (30000));
    EXPECT_TRUE (slow->closesWithin (30000));
    EXPECT_TRUE (waitUntil ([this] { return server->connectionCount() == 0; }));
}

TEST_F (RemoteServerTest, FramesAreEncodedOnlyForAConnectedPhone)
{
    juce::Image frame (juce::Image::ARGB, 320, 480, true);
    frame.setPixelAt (10, 20, juce::Colours::red);

    // With no phone connected, publishing must not encode.
    server->publishFrame (frame);
    ASSERT_TRUE (waitUntil ([this] { return server->isEncoderIdle(); }));
    EXPECT_EQ (server->getEncodedFrameCount(), 0) << "encoded with nobody watching";

    // A stranger's connection is nobody watching.
    auto stranger = connect();
    // A partial head that will never reach the token makes no phone.
    ASSERT_TRUE (stranger->send ("GET /"));
    server->publishFrame (frame);
    ASSERT_TRUE (waitUntil ([this] { return server->isEncoderIdle(); }));
    EXPECT_EQ (server->getEncodedFrameCount(), 0) << "encoded for a stranger";

    auto phone = connect();
    ASSERT_TRUE (phone->send (RawHttpClient::get (under ("frame?0"), host)));
    ASSERT_TRUE (phone->read().has_value());
    // The frame published while nobody watched is encoded once a phone has been admitted.
    ASSERT_TRUE (waitUntil ([this] { return server->getEncodedFrameCount() == 1; })) << "the waiting frame was not encoded";
    ASSERT_TRUE (phone->send (RawHttpClient::get (under ("frame?1"), host)));
    const auto answer = phone->read();
    ASSERT_TRUE (answer.has_value());
    // The second frame request returns the encoded frame as PNG, carrying the red pixel at 10, 20.
    const auto decoded = juce::ImageFileFormat::loadFrom (answer->body.data(), answer->body.size());
    ASSERT_TRUE (decoded.isValid());
    EXPECT_EQ (decoded.getWidth(), 320);
    EXPECT_EQ (decoded.getHeight(), 480);
    EXPECT_EQ (decoded.getPixelAt (10, 20), juce::Colours::red);

    // The same frame is not encoded twice; a new one is.
    ASSERT_TRUE (waitUntil ([this] { return server->isEncoderIdle(); }));
    // The count stays at 1 after the encoder goes idle, so the waiting frame was not encoded
    // again. Publishing, even with the same pixels, makes a new frame that is encoded.
    EXPECT_EQ (server->getEncodedFrameCount(), 1);
    server->publishFrame (frame);
    EXPECT_TRUE (waitUntil ([this] { return server->getEncodedFrameCount() == 2; }));

    phone.reset();
    ASSERT_TRUE (waitUntil ([this] { return server->connectionCount() == 0; }));
    // Once the last phone is gone, encoding stops again.
    server->publishFrame (frame);
    ASSERT_TRUE (waitUntil ([this] { return server->isEncoderIdle(); }));
    EXPECT_EQ (server->getEncodedFrameCount(), 2);
}

TEST (RemoteServer, StopWithEightIdlePhonesJoinsEverythingAndClosesThem)
{
    const int threadsBefore = countThreads();
    const int descriptorsBefore = countDescriptors();
    {
        BimsyRemote server (testSettings());
        ASSERT_TRUE (server.start());
        // Starting adds exactly two threads.
        EXPECT_EQ (countThreads(), threadsBefore + 2);

        const auto url = server.getUrl().toStdString();
        const auto host = url.substr (7, url.find ('/', 7) - 7);
        std::vector<std::unique_ptr<RawHttpClient>> phones;
        for (int i = 0; i < BimsyRemote::maxPhones; ++i)
        {
            phones.push_back (std::make_unique<RawHttpClient> (server.getAddress().toStdString(), server.port()));
            ASSERT_TRUE (phones.back()->send (RawHttpClient::get (url.substr (url.find ('/', 7)), host)));
            ASSERT_TRUE (phones.back()->read().has_value());
        }
        ASSERT_TRUE (waitUntil ([&server] { return server.connectionCount() == BimsyRemote::maxPhones; }));

        // stop must join every thread and close all eight idle phones, and after it a start is
        // refused. The descriptor check after the server's scope shows nothing was left open.
        server.stop();
        EXPECT_TRUE (waitUntil ([threadsBefore] { return countThreads() == threadsBefore; }, 30000))
            << countThreads() << " threads, " << threadsBefore << " before the server";
        EXPECT_EQ (server.connectionCount(), 0);
        for (auto& phone : phones)
            EXPECT_TRUE (phone->closesWithin (30000));

        EXPECT_FALSE (server.start()) << "a stopped server started again";
    }
    EXPECT_EQ (countDescriptors(), descriptorsBefore);
}

TEST (RemoteServer, EveryStartDrawsANewToken)
{
    // Default settings: two servers at once must still get different ports and different tokens.
    BimsyRemote first, second;
    ASSERT_TRUE (first.start());
    ASSERT_TRUE (second.start());
    EXPECT_NE (first.port(), second.port());
    const auto tokenOf = [] (const BimsyRemote& s) { return s.getUrl().fromLastOccurrenceOf (":", false, false).fromFirstOccurrenceOf ("/", false, false); };
    EXPECT_NE (tokenOf (first), tokenOf (second));
    EXPECT_EQ (tokenOf (first).length(), 33) << "32 hexadecimal digits and the slash";
    EXPECT_TRUE (tokenOf (first).dropLastCharacters (1).containsOnly ("0123456789abcdef"));
}

TEST (RemoteServer, AStartThatFailsAfterBindingLeavesNothingBehind)
{
    const int threadsBefore = countThreads();
    const int descriptorsBefore = countDescriptors();

    // Room for exactly one more descriptor: the listener binds, the stop signal cannot be made.
    rlimit saved {};
    ASSERT_EQ (::getrlimit (RLIMIT_NOFILE, &saved), 0);
    // dup returns the lowest free descriptors, so firstFree is the lowest and secondFree the next.
    // With the soft limit at secondFree, only descriptors below it may open, and the only free one
    // there is firstFree: if 0 to 5 are in use, firstFree is 6, secondFree is 7, and only 6 can be
    // opened.
    const int firstFree = ::dup (0), secondFree = ::dup (0);
    ::close (firstFree);
    ::close (secondFree);
    ASSERT_LT (firstFree, secondFree);
    rlimit tight = saved;
    tight.rlim_cur = (rlim_t) secondFree;

    // Built before the limit tightens, so that only start meets it.
    BimsyRemote server (testSettings());
    ASSERT_EQ (::setrlimit (RLIMIT_NOFILE, &tight), 0);
    // The limit is restored at once, so the checks below and the test framework can open files
    // again.
    const bool started = server.start();
    ::setrlimit (RLIMIT_NOFILE, &saved);

    // A failed start must leave the server as if never started: not running, port 0, empty URL, no
    // extra threads, and the bound listener closed.
    EXPECT_FALSE (started);
    EXPECT_FALSE (server.isRunning());
    EXPECT_EQ (server.port(), 0);
    EXPECT_TRUE (server.getUrl().isEmpty());
    EXPECT_TRUE (waitUntil ([threadsBefore] { return countThreads() == threadsBefore; }, 30000))
        << countThreads() << " threads, " << threadsBefore << " before the server";
    EXPECT_EQ (countDescriptors(), descriptorsBefore) << "the listener was left open";
}
