/*
 * Chooses the answer to one parsed request without reading any body, checking in a fixed order: a
 * request with a body, a wrong Host or no token is refused before capacity, method or path are
 * looked at. The helpers compare Host and Origin without regard to case, match the token with a
 * loop that does not stop early, and build refusals whose connection is a phone's exactly when it
 * stays open.
 */
#include "RemoteRoutes.h"

#include <algorithm>

namespace morva::remote
{
namespace
{
RouteAnswer refuse (std::string_view status, bool keepAlive)
{
    RouteAnswer answer;
    answer.status = status;
    answer.keepAlive = keepAlive;
    answer.phone = keepAlive; // only requests under the secret are answered and kept
    return answer;
}

bool sameText (std::string_view a, std::string_view b, bool ignoreCase)
{
    if (a.size() != b.size())
        return false;
    const auto lower = [] (char c) { return c >= 'A' && c <= 'Z' ? (char) (c - 'A' + 'a') : c; };
    return std::equal (a.begin(), a.end(), b.begin(), [&] (char x, char y) { return ignoreCase ? lower (x) == lower (y) : x == y; });
}

/** Compares every byte whatever the first difference, so the answer time does not tell a
    guesser how much of the token was right. */
bool tokenMatches (std::string_view target, std::string_view token)
{
    // The target must start "/TOKEN/": for token "ab", "/ab/frame" passes this test while "/ab"
    // and "/abc/" fail before any token byte is compared; the size test keeps both indexes in
    // range.
    if (target.size() < token.size() + 2 || target[0] != '/' || target[token.size() + 1] != '/')
        return false;
    unsigned difference = 0;
    for (std::size_t i = 0; i < token.size(); ++i)
        difference |= (unsigned) ((unsigned char) target[i + 1] ^ (unsigned char) token[i]);
    // An empty token never matches, so every request is refused when no token is set.
    return difference == 0 && ! token.empty();
}

bool hasBody (const RequestHead& request)
{
    if (! request.find ("Transfer-Encoding").empty())
        return true;
    const auto lengths = request.find ("Content-Length");
    // Any Content-Length other than the exact text "0" counts as a body, so "00" is refused too.
    return std::any_of (lengths.begin(), lengths.end(), [] (std::string_view v) { return v != "0"; });
}

bool startsWith (std::string_view text, std::string_view prefix)
{
    return text.substr (0, prefix.size()) == prefix;
}
} // namespace

RouteAnswer routeRequest (const RequestHead& request, const RouteContext& context, bool roomForAPhone)
{
    if (hasBody (request) || ! startsWith (request.version, "HTTP/1."))
        return refuse ("400 Bad Request", false);

    const auto hosts = request.find ("Host");
    if (hosts.size() != 1 || ! sameText (hosts[0], context.host, true))
        return refuse ("421 Misdirected Request", false);

    const std::string_view target (request.target);
    if (! tokenMatches (target, context.token))
        return refuse ("404 Not Found", false);
    // Capacity is checked only after the token, so a full server still answers 404 to a wrong
    // token.
    if (! roomForAPhone)
        return refuse ("503 Service Unavailable", false);

    if (request.method != "GET")
        return refuse ("400 Bad Request", true);
    // The path keeps its leading slash: with token "ab", "/ab/t?e=d" gives "/t?e=d".
    const auto path = target.substr (context.token.size() + 1);

    RouteAnswer answer;
    answer.status = "200 OK";
    answer.phone = true;
    // These are prefix tests, so "/index.html" and "/frame?123" match as well.
    if (path == "/" || startsWith (path, "/index"))
    {
        answer.kind = RouteAnswer::Kind::page;
        answer.contentType = "text/html; charset=utf-8";
        return answer;
    }
    if (startsWith (path, "/frame"))
    {
        answer.kind = RouteAnswer::Kind::frame;
        answer.contentType = "image/png";
        return answer;
    }
    if (startsWith (path, "/t?"))
    {
        const auto origins = request.find ("Origin");
        // A touch carrying no Origin field is accepted; only a present one that differs is
        // refused.
        if (std::any_of (origins.begin(), origins.end(), [&] (std::string_view o) { return ! sameText (o, context.origin, true); }))
            return refuse ("403 Forbidden", false);

        const auto touch = parseTouchQuery (path.substr (3), context.viewWidth, context.viewHeight);
        if (! touch)
            return refuse ("400 Bad Request", true);
        answer.kind = RouteAnswer::Kind::touch;
        answer.status = "204 No Content";
        answer.touch = *touch;
        return answer;
    }
    return refuse ("404 Not Found", true);
}
} // namespace morva::remote
