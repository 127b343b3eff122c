#pragma once

#include "RemoteTouch.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/*  The phone remote's small piece of HTTP/1.1, as plain functions over text: finding a request
    head in what arrived, reading it, and writing an answer. Nothing here touches a socket.

    A request is only ever a GET without a body; every limit is checked before anything is read
    into a value, so a peer cannot make the server hold or parse more than a few kilobytes.
*/

namespace morva::remote
{
inline constexpr std::size_t maxRequestLineBytes = 2048;
inline constexpr std::size_t maxRequestHeadBytes = 8192;

/** Where the first complete request head in the buffer stands. */
struct HeadScan
{
    enum class State
    {
        incomplete,  ///< wait for more bytes
        complete,    ///< headLength bytes of head, then the blank line's four bytes
        lineTooLong, ///< the request line passed maxRequestLineBytes
        headTooLong  ///< the head passed maxRequestHeadBytes
    };

    State state = State::incomplete;
    std::size_t headLength = 0;
};

HeadScan scanRequestHead (std::string_view buffer);

/** The request line and header fields of one head. Field names are kept as sent; find()
    compares them without regard to case. */
struct RequestHead
{
    std::string method, target, version;
    std::vector<std::pair<std::string, std::string>> fields;

    /** The values of every field of that name (trimmed), in order. */
    std::vector<std::string_view> find (std::string_view name) const;
};

/** Reads a head (without its blank line). Empty when the request line is not three parts
    separated by single blanks, or a field line has no colon or a name with blanks. */
std::optional<RequestHead> parseRequestHead (std::string_view head);

/** The text after "key=" in the first "&"-separated piece of the query that starts so; empty
    when none does. No percent-decoding. */
std::string getQueryParameter (std::string_view query, std::string_view key);

/** A touch from a "t?" query: e exactly "d", "m" or "u"; x and y decimal numbers (missing ones
    count as 0) that must be finite as single-precision values; the position is clamped into the
    view. Empty when anything is refused. */
std::optional<Touch> parseTouchQuery (std::string_view query, int viewWidth, int viewHeight);

/** A whole answer: status line, Content-Type, Content-Length, Cache-Control: no-store and
    Connection (keep-alive or close), the blank line, then the body. */
std::string makeHttpResponse (std::string_view status, std::string_view contentType, std::string_view body, bool keepAlive);
} // namespace morva::remote
