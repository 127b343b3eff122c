/*
 * Fills 16 bytes from getrandom, retrying after short reads and interrupted calls, then writes
 * each byte as two hex digits, high half first.
 */
#include "SecureToken.h"

#include <cerrno>
#include <cstdint>
#include <sys/random.h>

namespace morva::remote
{
std::string makeSecureToken()
{
    std::uint8_t bytes[16];
    std::size_t filled = 0;
    while (filled < sizeof (bytes))
    {
        const auto n = ::getrandom (bytes + filled, sizeof (bytes) - filled, 0);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            // Any other error gives an empty token and discards the bytes read so far.
            return {};
        }
        filled += (std::size_t) n;
    }

    static constexpr char digits[] = "0123456789abcdef";
    std::string token;
    for (const auto b : bytes)
    {
        token += digits[b >> 4];
        token += digits[b & 15];
    }
    return token;
}
} // namespace morva::remote
