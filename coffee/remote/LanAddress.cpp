/*
 * Finds the IPv4 address a phone on the same network can reach. listInterfaceAddresses collects
 * the up, non-loopback IPv4 addresses, and findDefaultRouteInterface reads the default route's
 * interface from /proc/net/route. chooseLanAddress picks among them, and getLanAddress chains all
 * three into dotted text.
 */
#include "LanAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdio>
#include <memory>
#include <string_view>

namespace morva::remote
{
bool isPrivateIPv4 (std::uint32_t a)
{
    return (a >> 24) == 10 || (a >> 20) == 0xac1 || (a >> 16) == 0xc0a8;
}

std::uint32_t chooseLanAddress (const std::vector<InterfaceAddress>& addresses, const std::string& defaultRouteInterface)
{
    for (const auto& a : addresses)
        if (a.interfaceName == defaultRouteInterface && isPrivateIPv4 (a.address))
            return a.address;
    for (const auto& a : addresses)
        if (isPrivateIPv4 (a.address))
            return a.address;
    // With no private address, for example an empty list, the result is loopback, 127.0.0.1.
    return 0x7f000001;
}

std::vector<InterfaceAddress> listInterfaceAddresses()
{
    std::vector<InterfaceAddress> result;
    ifaddrs* list = nullptr;
    if (getifaddrs (&list) != 0)
        return result;
    for (auto* i = list; i != nullptr; i = i->ifa_next)
    {
        if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET || (i->ifa_flags & IFF_UP) == 0
            || (i->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        const auto* in = reinterpret_cast<const sockaddr_in*> (i->ifa_addr);
        // Converted to host byte order so the shifts in isPrivateIPv4 apply directly.
        result.push_back ({ i->ifa_name != nullptr ? i->ifa_name : "", ntohl (in->sin_addr.s_addr) });
    }
    freeifaddrs (list);
    return result;
}

std::string findDefaultRouteInterface()
{
    // Columns: Iface Destination Gateway Flags ...; the default route has destination 0. Read
    // with stdio, not iostreams: inside the plug-in loaded by a host, the sanitizer build's vptr
    // check reports std::ifstream's own constructor (libstdc++'s code, built without it).
    const std::unique_ptr<std::FILE, int (*) (std::FILE*)> routes (std::fopen ("/proc/net/route", "re"), &std::fclose);
    if (routes == nullptr)
        return {};
    char line[512];
    // Skips the header line of column names.
    if (std::fgets (line, sizeof (line), routes.get()) == nullptr)
        return {};
    while (std::fgets (line, sizeof (line), routes.get()) != nullptr)
    {
        char name[IFNAMSIZ + 1] {};
        char destination[9] {};
        // The widths leave room for each buffer's terminating zero; the destination is hex, so all
        // zeros marks the default route.
        if (std::sscanf (line, "%16s %8s", name, destination) == 2 && std::string_view (destination) == "00000000")
            return name;
    }
    return {};
}

std::string getLanAddress()
{
    return toDottedText (chooseLanAddress (listInterfaceAddresses(), findDefaultRouteInterface()));
}

std::string toDottedText (std::uint32_t a)
{
    return std::to_string (a >> 24) + "." + std::to_string ((a >> 16) & 0xff) + "." + std::to_string ((a >> 8) & 0xff) + "."
         + std::to_string (a & 0xff);
}
} // namespace morva::remote
