#pragma once

// Listening sockets as the kernel lists them, so that a test can tell its own server's socket
// from another program's that took the same port as soon as it was free (another test run's
// server on this machine, say): an answer on a port says nothing about whose it is.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace morva::test
{
/** The inodes of every TCP socket listening on `port` (IPv4 or IPv6, any address), whoever
    holds it. */
inline std::set<unsigned long> listeningSocketsOn (int port)
{
    std::set<unsigned long> found;
    for (const char* table : { "/proc/net/tcp", "/proc/net/tcp6" })
    {
        std::ifstream in (table);
        std::string line;
        std::getline (in, line); // the columns' names
        while (std::getline (in, line))
        {
            // slot, local address:port, remote, state, queues, timer, retransmits, uid, timeout, inode
            std::istringstream fields (line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
            unsigned long inode = 0;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            const auto colon = local.rfind (':');
            if (fields && state == "0A" && colon != std::string::npos
                && std::strtol (local.c_str() + colon + 1, nullptr, 16) == port)
                found.insert (inode);
        }
    }
    return found;
}

/** Those of them that this process holds open. */
inline std::set<unsigned long> ownListeningSocketsOn (int port)
{
    const auto listening = listeningSocketsOn (port);
    std::set<unsigned long> own;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator ("/proc/self/fd", error))
    {
        std::error_code unreadable; // closed meanwhile by another thread
        const auto target = std::filesystem::read_symlink (entry.path(), unreadable).string();
        unsigned long inode = 0;
        if (! unreadable && std::sscanf (target.c_str(), "socket:[%lu]", &inode) == 1 && listening.count (inode) > 0)
            own.insert (inode);
    }
    return own;
}
} // namespace morva::test
