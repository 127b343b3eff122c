#pragma once

// Where the tests' own phone-remote servers listen: the loopback address, on twenty ports the
// system just had free, so that other test runs on this machine using the remote's usual ports
// at the same time neither disturb them nor are disturbed.

#include "BimsyRemote.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace morva::test
{
/** The first of twenty ports starting at one the system just handed out for the asking. */
inline int testPortRange()
{
    const int fd = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in where {};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    socklen_t length = sizeof (where);
    ::bind (fd, reinterpret_cast<const sockaddr*> (&where), sizeof (where));
    ::getsockname (fd, reinterpret_cast<sockaddr*> (&where), &length);
    ::close (fd);
    return std::clamp ((int) ntohs (where.sin_port), 1024, 65535 - 19);
}

/** Loopback, a port range of the test's own, and the given deadlines. */
inline BimsyRemote::Settings testSettings (int firstRequestMs = 2000, int idleMs = 15000)
{
    BimsyRemote::Settings settings;
    settings.firstRequestMs = firstRequestMs;
    settings.idleMs = idleMs;
    settings.firstPort = testPortRange();
    settings.lastPort = settings.firstPort + 19;
    settings.address = "127.0.0.1";
    return settings;
}
} // namespace morva::test
