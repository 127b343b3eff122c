// The phone remote's HTTP pieces on their own: finding and reading request heads within their
// bounds, touch queries, the page's size substitutions and the choice of the LAN address.

#include "LanAddress.h"
#include "RemoteHttp.h"
#include "RemotePage.h"
#include "RemoteRoutes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morva::remote;

TEST (RemoteProtocol, RequestHeadsAreFoundWithinTheirBounds)
{
    // Ends with the empty line that closes a head, so the scanner can find the head's end; it is
    // 27 bytes long.
    const std::string shortHead = "GET / HTTP/1.1\r\nHost: a\r\n\r\n";
    // The limits come from maxRequestLineBytes and maxRequestHeadBytes themselves, so the cases
    // follow those constants. A first line exactly maxRequestLineBytes long with no line end is
    // still incomplete, and one byte more is lineTooLong. An overlong first line is lineTooLong
    // even when the head around it is complete, and an overlong head is headTooLong whether or not
    // its closing blank line has arrived.
    const struct
    {
        std::string buffer;
        HeadScan::State expected;
    } cases[] = {
        { shortHead, HeadScan::State::complete },
        { shortHead + "GET /second", HeadScan::State::complete },
        { "GET / HTTP/1.1\r\nHost: a\r\n", HeadScan::State::incomplete },
        { std::string (maxRequestLineBytes, 'a'), HeadScan::State::incomplete },
        { std::string (maxRequestLineBytes + 1, 'a'), HeadScan::State::lineTooLong },
        { "GET /" + std::string (maxRequestLineBytes, 'a') + " HTTP/1.1\r\n\r\n", HeadScan::State::lineTooLong },
        { "GET / HTTP/1.1\r\nX: " + std::string (maxRequestHeadBytes, 'a'), HeadScan::State::headTooLong },
        { "GET / HTTP/1.1\r\nX: " + std::string (maxRequestHeadBytes, 'a') + "\r\n\r\n", HeadScan::State::headTooLong },
    };
    // Only the first 40 characters go into a failure message, so the padded cases stay readable.
    for (const auto& c : cases)
        EXPECT_EQ (scanRequestHead (c.buffer).state, c.expected) << c.buffer.substr (0, 40);

    // headLength stops before the closing "\r\n\r\n" and ignores the next request's start: 16
    // bytes of request line plus the 7 of "Host: a" give 23, which is 27 minus 4.
    EXPECT_EQ (scanRequestHead (shortHead + "GET").headLength, shortHead.size() - 4);
}

TEST (RemoteProtocol, OnlyWellFormedHeadsAreRead)
{
    // The head is given without its closing blank line, in the shape the scanner's headLength
    // marks off. Header names are looked up regardless of case ("origin" found as "Origin", "Host"
    // as "HOST"), and values lose their surrounding spaces.
    const auto good = parseRequestHead ("GET /x?y HTTP/1.1\r\nHost: 10.0.0.2:45789\r\norigin:  http://a  ");
    ASSERT_TRUE (good.has_value());
    EXPECT_EQ (good->method, "GET");
    EXPECT_EQ (good->target, "/x?y");
    EXPECT_EQ (good->version, "HTTP/1.1");
    // find returns every value under the name, so checking the size shows there is exactly one
    // Origin.
    ASSERT_EQ (good->find ("Origin").size(), 1u);
    EXPECT_EQ (good->find ("Origin")[0], "http://a");
    EXPECT_EQ (good->find ("HOST")[0], "10.0.0.2:45789");

    // Refused in turn: a request line with no version, a doubled space, a fourth word, a header
    // with no colon, a name containing a space, and an empty name.
    for (const char* bad : { "GET /", "GET  / HTTP/1.1", "GET / HTTP/1.1 extra", "GET / HTTP/1.1\r\nNoColon",
                             "GET / HTTP/1.1\r\nBad Name: x", "GET / HTTP/1.1\r\n: empty name" })
        EXPECT_FALSE (parseRequestHead (bad).has_value()) << bad;
}

TEST (RemoteProtocol, TouchQueriesAreCheckedAndClamped)
{
    // The kind d, m or u becomes type 0, 1 or 2, and parameters may come in any order. A missing
    // or unreadable x or y reads as 0, as with "e=m" or "y=abc". Accepted values are clamped into
    // [0, width] and [0, height]: x=400 on a 320-wide view gives 320, and y=-5 gives 0. 1e38 still
    // fits a float and clamps to 195, while 1e300 and -1e39 fit a double but not a float and are
    // refused.
    const struct
    {
        const char* query;
        int width, height;
        bool accepted;
        int type;
        float x, y;
    } cases[] = {
        { "e=d&x=1&y=2", 320, 480, true, 0, 1.0f, 2.0f },
        { "x=1&y=2&e=d", 320, 480, true, 0, 1.0f, 2.0f },
        { "e=m", 320, 480, true, 1, 0.0f, 0.0f },
        { "e=u&x=12.5&y=abc", 320, 480, true, 2, 12.5f, 0.0f },
        { "e=d&x=400&y=-5", 320, 480, true, 0, 320.0f, 0.0f },
        { "e=d&x=1e38&y=1e-300", 195, 398, true, 0, 195.0f, 0.0f },
        { "e=m&x=194.9&y=500", 195, 398, true, 1, 194.9f, 398.0f },
        // Refused: unknown kinds, percent-encoded or missing kinds, and numbers that are not
        // finite as a float.
        { "e=x", 320, 480, false, 0, 0, 0 },
        { "ex=d", 320, 480, false, 0, 0, 0 },
        { "e=%64", 320, 480, false, 0, 0, 0 },
        { "e=dd", 320, 480, false, 0, 0, 0 },
        { "e=D", 320, 480, false, 0, 0, 0 },
        { "x=1&y=2", 320, 480, false, 0, 0, 0 },
        { "e=d&x=nan&y=1", 320, 480, false, 0, 0, 0 },
        { "e=d&x=NaN&y=1", 320, 480, false, 0, 0, 0 },
        { "e=d&x=1&y=inf", 320, 480, false, 0, 0, 0 },
        { "e=d&x=-infinity", 320, 480, false, 0, 0, 0 },
        { "e=d&x=1e300", 320, 480, false, 0, 0, 0 },
        { "e=d&x=-1e39", 320, 480, false, 0, 0, 0 },
        { "e=d&x=1e999", 320, 480, false, 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        const auto touch = parseTouchQuery (c.query, c.width, c.height);
        // An acceptance mismatch stops the test here; a refused case has no values to compare.
        ASSERT_EQ (touch.has_value(), c.accepted) << c.query;
        if (! touch)
            continue;
        EXPECT_EQ (touch->type, c.type) << c.query;
        EXPECT_FLOAT_EQ (touch->x, c.x) << c.query;
        EXPECT_FLOAT_EQ (touch->y, c.y) << c.query;
    }
}

// The first occurrence wins ("a" gives 1, not 3), and names match whole, so "ab" is not "b". A
// value runs to the next '&', keeping '=' and percent escapes as they are. A name with no '=' and
// an empty query both give the empty string.
TEST (RemoteProtocol, TheQueryIsReadWithoutDecoding)
{
    EXPECT_EQ (getQueryParameter ("a=1&b=2&a=3", "a"), "1");
    EXPECT_EQ (getQueryParameter ("ab=1&b=2", "b"), "2");
    EXPECT_EQ (getQueryParameter ("b=x%20y=z", "b"), "x%20y=z");
    EXPECT_EQ (getQueryParameter ("b", "b"), "");
    EXPECT_EQ (getQueryParameter ("", "b"), "");
}

TEST (RemoteProtocol, ThePageIsSizedForTheView)
{
    // For a 195 by 398 view, the canvas and drawing are at twice that size, 390 by 796, and touch
    // coordinates are scaled back to 195 and 398.
    const auto page = makeRemotePage (195, 398);
    for (const char* expected : { "width=\"390\" height=\"796\"", "innerWidth/390,innerHeight/796",
                                  "(390*s)+'px';c.style.height=(796*s)", "g.drawImage(im,0,0,390,796)",
                                  "r.width*195,y:(t.clientY-r.top)/r.height*398" })
        EXPECT_NE (page.find (expected), std::string::npos) << expected;
    // None of the 320 by 480 sizes or their doubles may remain, so every size in the page comes
    // from the arguments.
    for (const char* gone : { "640", "960", "*320", "*480" })
        EXPECT_EQ (page.find (gone), std::string::npos) << gone;

    // The page's own requests stay under the path it was opened with.
    EXPECT_NE (page.find ("fetch('frame?'"), std::string::npos);
    EXPECT_NE (page.find ("'t?e='"), std::string::npos);
    // Paths starting with a slash would leave the secret prefix, so neither the frame nor the
    // touch request may be absolute.
    EXPECT_EQ (page.find ("'/frame"), std::string::npos);
    EXPECT_EQ (page.find ("'/t?"), std::string::npos);

    // The same rule at 320 by 480 doubles to 640 by 960.
    const auto game = makeRemotePage (320, 480);
    EXPECT_NE (game.find ("g.drawImage(im,0,0,640,960)"), std::string::npos);
    EXPECT_NE (game.find ("r.width*320,y:(t.clientY-r.top)/r.height*480"), std::string::npos);
}

TEST (RemoteProtocol, TheLanAddressIsAPrivateOnePreferablyOnTheDefaultRoute)
{
    // Packs four octets into a host-order number, so ip(10, 1, 2, 3) is 0x0A010203.
    const auto ip = [] (int a, int b, int c, int d) { return (std::uint32_t) ((a << 24) | (b << 16) | (c << 8) | d); };
    const struct
    {
        std::vector<InterfaceAddress> addresses;
        std::string defaultRoute;
        std::string expected;
    } cases[] = {
        { {}, "", "127.0.0.1" },
        { { { "eth0", ip (192, 0, 2, 2) } }, "eth0", "127.0.0.1" },           // documentation range
        { { { "eth0", ip (8, 8, 8, 8) } }, "eth0", "127.0.0.1" },             // public
        { { { "eth0", ip (172, 15, 255, 1) } }, "eth0", "127.0.0.1" },
        { { { "eth0", ip (172, 32, 0, 1) } }, "eth0", "127.0.0.1" },
        { { { "eth0", ip (172, 16, 0, 1) } }, "", "172.16.0.1" },
        { { { "eth0", ip (172, 31, 255, 254) } }, "", "172.31.255.254" },
        { { { "eth0", ip (10, 1, 2, 3) } }, "", "10.1.2.3" },
        { { { "wlan0", ip (192, 168, 1, 20) } }, "", "192.168.1.20" },
        { { { "docker0", ip (172, 17, 0, 1) }, { "wlan0", ip (192, 168, 1, 20) } }, "wlan0", "192.168.1.20" },
        { { { "docker0", ip (172, 17, 0, 1) }, { "wlan0", ip (192, 168, 1, 20) } }, "", "172.17.0.1" },
        { { { "eth0", ip (203, 0, 113, 5) }, { "wlan0", ip (10, 0, 0, 7) } }, "eth0", "10.0.0.7" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (toDottedText (chooseLanAddress (c.addresses, c.defaultRoute)), c.expected) << c.defaultRoute;
}

TEST (RemoteProtocol, OnlyAnswersUnderTheSecretToItsOwnHostMakeAPhone)
{
    // A token of 32 characters, the length the server's own tokens have.
    const std::string token (32, 'f');
    const RouteContext context { token, "127.0.0.1:45789", "http://127.0.0.1:45789", 320, 480 };
    const auto head = [] (const std::string& method, const std::string& target, const std::string& host)
    {
        // The parse is taken as it stands; every head built here is well formed, carrying a Host
        // field alone.
        return *parseRequestHead (method + " " + target + " HTTP/1.1\r\nHost: " + host);
    };
    const std::string under = "/" + token + "/";
    // room tells routeRequest whether one more phone may be admitted. Any request under the token
    // from the server's own host keeps the connection open and counts as a phone, even when it
    // gets 400 for HEAD or 404 for an unknown name. Without room, the answer is 503 before the
    // touch is read, and a path outside the token or a foreign Host is closed and never counted.
    const struct
    {
        RequestHead request;
        bool room;
        std::string_view status;
        bool keepAlive, phone;
    } cases[] = {
        { head ("GET", under, "127.0.0.1:45789"), true, "200 OK", true, true },
        { head ("GET", under + "frame?3", "127.0.0.1:45789"), true, "200 OK", true, true },
        { head ("GET", under + "t?e=d&x=1&y=2", "127.0.0.1:45789"), true, "204 No Content", true, true },
        { head ("GET", under + "t?e=q", "127.0.0.1:45789"), true, "400 Bad Request", true, true },
        { head ("GET", under + "favicon.ico", "127.0.0.1:45789"), true, "404 Not Found", true, true },
        { head ("HEAD", under, "127.0.0.1:45789"), true, "400 Bad Request", true, true },
        // No room for another phone: refused before anything is done.
        { head ("GET", under + "t?e=d&x=1&y=2", "127.0.0.1:45789"), false, "503 Service Unavailable", false, false },
        // Strangers: outside the secret, or another host, whatever the method.
        { head ("GET", "/", "127.0.0.1:45789"), true, "404 Not Found", false, false },
        { head ("HEAD", "/", "127.0.0.1:45789"), true, "404 Not Found", false, false },
        { head ("GET", under, "evil.example:45789"), true, "421 Misdirected Request", false, false },
    };
    for (const auto& c : cases)
    {
        // The answer bundles the status text with whether to keep the connection and whether it
        // counts as a phone.
        const auto answer = routeRequest (c.request, context, c.room);
        EXPECT_EQ (answer.status, c.status) << c.request.method << " " << c.request.target;
        EXPECT_EQ (answer.keepAlive, c.keepAlive) << c.request.target;
        EXPECT_EQ (answer.phone, c.phone) << c.request.target;
    }
}
