/*
 * Turns raw request bytes into a checked request or touch, and builds the answer text.
 * scanRequestHead decides whether the buffer holds a whole head within the size limits; only then
 * is the head, up to headLength, fit for parseRequestHead, whose fields are looked up by name
 * through RequestHead::find. A touch query passes through getQueryParameter and readCoordinate
 * into parseTouchQuery, and makeHttpResponse writes the reply. Each function works only on the
 * text it is given and keeps no state between calls.
 */
#include "RemoteHttp.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace morva::remote
{
namespace
{
std::string_view trim (std::string_view s)
{
    while (! s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix (1);
    while (! s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix (1);
    return s;
}

// Case folding covers A to Z only, so "Host" equals "hOST" but any other bytes must match exactly.
bool equalsIgnoringCase (std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal (a.begin(), a.end(), b.begin(), [] (char x, char y)
           {
               const auto lower = [] (char c) { return c >= 'A' && c <= 'Z' ? (char) (c - 'A' + 'a') : c; };
               return lower (x) == lower (y);
           });
}

bool isTokenChar (char c)
{
    // A field name is an HTTP token: visible characters other than separators.
    return c > 0x20 && c < 0x7f && std::string_view ("()<>@,;:\\\"/[]?={}").find (c) == std::string_view::npos;
}

/** A coordinate: missing or unreadable text counts as 0 (as the page never sends either); a
    number that is not finite, or too large for a float, is refused. */
std::optional<float> readCoordinate (std::string_view text)
{
    if (text.empty())
        return 0.0f;
    double value = 0.0;
    // from_chars reads the longest leading number and ignores the rest, so "12abc" yields 12; it
    // also accepts "inf" and "nan", which the finiteness test below refuses.
    const auto [end, error] = std::from_chars (text.data(), text.data() + text.size(), value);
    // A decimal beyond double's range, such as 1e400, is refused rather than read as 0.
    if (error == std::errc::result_out_of_range)
        return std::nullopt;
    if (error != std::errc() || end == text.data())
        return 0.0f;
    // Reading as double lets 3.5e38, above the largest float (about 3.4e38), be caught here
    // instead of overflowing in the cast.
    if (! std::isfinite (value) || std::abs (value) > (double) std::numeric_limits<float>::max())
        return std::nullopt;
    return (float) value;
}
} // namespace

HeadScan scanRequestHead (std::string_view buffer)
{
    const auto lineEnd = buffer.find ("\r\n");
    // Until a CRLF arrives the whole buffer counts as the request line, so 2049 bytes without one
    // are already too long.
    if ((lineEnd == std::string_view::npos ? buffer.size() : lineEnd) > maxRequestLineBytes)
        return { HeadScan::State::lineTooLong, 0 };

    const auto headEnd = buffer.find ("\r\n\r\n");
    if (headEnd == std::string_view::npos)
    {
        // The blank line may be partly present: an 8192-byte head plus "\r\n\r" makes 8195 bytes
        // with no match, so only from 8196 bytes is the head certainly too long.
        if (buffer.size() > maxRequestHeadBytes + 3)
            return { HeadScan::State::headTooLong, 0 };
        return { HeadScan::State::incomplete, 0 };
    }
    if (headEnd > maxRequestHeadBytes)
        return { HeadScan::State::headTooLong, 0 };
    // headLength stops before the four terminator bytes, so whatever follows the head starts at
    // headLength + 4.
    return { HeadScan::State::complete, headEnd };
}

std::vector<std::string_view> RequestHead::find (std::string_view name) const
{
    std::vector<std::string_view> values;
    for (const auto& [fieldName, value] : fields)
        if (equalsIgnoringCase (fieldName, name))
            values.push_back (value);
    return values;
}

std::optional<RequestHead> parseRequestHead (std::string_view head)
{
    const auto lineEnd = std::min (head.find ("\r\n"), head.size());
    const auto line = head.substr (0, lineEnd);

    RequestHead request;
    const auto firstBlank = line.find (' ');
    const auto secondBlank = firstBlank == std::string_view::npos ? firstBlank : line.find (' ', firstBlank + 1);
    // Exactly two single blanks are needed: "GET  /x HTTP/1.1" leaves an empty target and is
    // refused below, and a third blank anywhere refuses the line.
    if (secondBlank == std::string_view::npos || line.find (' ', secondBlank + 1) != std::string_view::npos)
        return std::nullopt;
    request.method = line.substr (0, firstBlank);
    request.target = line.substr (firstBlank + 1, secondBlank - firstBlank - 1);
    request.version = line.substr (secondBlank + 1);
    if (request.method.empty() || request.target.empty() || request.version.empty())
        return std::nullopt;

    auto rest = lineEnd < head.size() ? head.substr (lineEnd + 2) : std::string_view();
    while (! rest.empty())
    {
        const auto end = std::min (rest.find ("\r\n"), rest.size());
        const auto fieldLine = rest.substr (0, end);
        rest = end < rest.size() ? rest.substr (end + 2) : std::string_view();

        const auto colon = fieldLine.find (':');
        // A line without a colon, or starting with one, refuses the whole head instead of being
        // skipped.
        if (colon == std::string_view::npos || colon == 0)
            return std::nullopt;
        const auto name = fieldLine.substr (0, colon);
        if (! std::all_of (name.begin(), name.end(), isTokenChar))
            return std::nullopt;
        // Names are kept as sent and values trimmed; a repeated name becomes another entry, which
        // find returns in order.
        request.fields.emplace_back (std::string (name), std::string (trim (fieldLine.substr (colon + 1))));
    }
    return request;
}

// Only whole keys match: for key "x", "xx=1" is skipped and "x=" gives an empty value, the same as
// a missing key.
std::string getQueryParameter (std::string_view query, std::string_view key)
{
    while (true)
    {
        const auto amp = query.find ('&');
        const auto piece = query.substr (0, amp);
        if (piece.size() > key.size() && piece.substr (0, key.size()) == key && piece[key.size()] == '=')
            return std::string (piece.substr (key.size() + 1));
        if (amp == std::string_view::npos)
            return {};
        query.remove_prefix (amp + 1);
    }
}

std::optional<Touch> parseTouchQuery (std::string_view query, int viewWidth, int viewHeight)
{
    const auto kind = getQueryParameter (query, "e");
    Touch touch;
    if (kind == "d")
        touch.type = 0;
    else if (kind == "m")
        touch.type = 1;
    else if (kind == "u")
        touch.type = 2;
    else
        return std::nullopt;

    const auto x = readCoordinate (getQueryParameter (query, "x"));
    const auto y = readCoordinate (getQueryParameter (query, "y"));
    if (! x || ! y)
        return std::nullopt;
    // The upper bound is never below 0, which keeps std::clamp's low-not-above-high rule even for
    // a negative view size; with a 320-wide view, x=-5 becomes 0 and x=400 becomes 320.
    touch.x = std::clamp (*x, 0.0f, (float) std::max (0, viewWidth));
    touch.y = std::clamp (*y, 0.0f, (float) std::max (0, viewHeight));
    return touch;
}

std::string makeHttpResponse (std::string_view status, std::string_view contentType, std::string_view body, bool keepAlive)
{
    std::string response;
    // The fixed header text is under 100 bytes; 160 leaves room for a short status, content type
    // and length digits.
    response.reserve (160 + body.size());
    response.append ("HTTP/1.1 ").append (status).append ("\r\n");
    response.append ("Content-Type: ").append (contentType).append ("\r\n");
    response.append ("Content-Length: ").append (std::to_string (body.size())).append ("\r\n");
    response.append ("Cache-Control: no-store\r\n");
    response.append (keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n");
    response.append ("\r\n");
    response.append (body);
    return response;
}
} // namespace morva::remote
