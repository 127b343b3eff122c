#pragma once

#include "RemoteHttp.h"

#include <string_view>

namespace morva::remote
{
/** What the server knows of itself when it answers: the secret first path segment, the Host a
    phone must name (address and port) and the only Origin a touch may come from. */
struct RouteContext
{
    std::string_view token;
    std::string_view host;    ///< "ADDRESS:PORT"
    std::string_view origin;  ///< "http://ADDRESS:PORT"
    int viewWidth = 320, viewHeight = 480;
};

/** The answer to one request, without its body: the server fills in the page or the latest
    frame for those two kinds. A refusal that ends the connection has keepAlive false; phone is
    set when the request named the secret and the server's own Host, which makes its connection
    a phone's. */
struct RouteAnswer
{
    enum class Kind { page, frame, touch, refusal };

    Kind kind = Kind::refusal;
    std::string_view status, contentType = "text/plain";
    bool keepAlive = true;
    bool phone = false;
    Touch touch; ///< for Kind::touch: already checked and clamped
};

/** Decides the answer to a parsed request:
    - a body (Content-Length other than 0, or Transfer-Encoding): 400, closed;
    - a missing, repeated or other Host than the server's own: 421, closed (a page that
      rebinds a name of its own to this address cannot read frames);
    - a target outside "/TOKEN/": 404, closed;
    - under the token but no room for another phone (roomForAPhone false): 503, closed;
    - a method other than GET: 400, kept open;
    - "/TOKEN/" and "/TOKEN/index...": the page; "/TOKEN/frame...": the latest frame;
    - "/TOKEN/t?...": a touch (204) when every Origin it carries is the server's own (else 403,
      closed) and the query holds a valid touch (else 400, kept open);
    - anything else under the token: 404, kept open.
    Every answer that keeps the connection open makes it a phone's. */
RouteAnswer routeRequest (const RequestHead& request, const RouteContext& context, bool roomForAPhone = true);
} // namespace morva::remote
