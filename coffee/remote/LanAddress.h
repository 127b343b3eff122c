#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace morva::remote
{
/** One IPv4 address of a network interface that is up. */
struct InterfaceAddress
{
    std::string interfaceName;
    std::uint32_t address = 0; ///< host byte order: 192.168.1.2 is 0xc0a80102
};

/** True for the private ranges 10/8, 172.16/12 and 192.168/16. */
bool isPrivateIPv4 (std::uint32_t address);

/** The address a phone on the same network reaches this machine at: the first private address
    of the default route's interface, else the first private address in the given order, else
    the loopback address. */
std::uint32_t chooseLanAddress (const std::vector<InterfaceAddress>& addresses, const std::string& defaultRouteInterface);

/** The interfaces' IPv4 addresses as the system lists them (loopback left out), and the
    interface of the default route (empty when there is none). */
std::vector<InterfaceAddress> listInterfaceAddresses();
std::string findDefaultRouteInterface();

/** chooseLanAddress over this machine's interfaces, as dotted text. */
std::string getLanAddress();

std::string toDottedText (std::uint32_t address);
} // namespace morva::remote
