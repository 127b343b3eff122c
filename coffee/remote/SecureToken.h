#pragma once

#include <string>

namespace morva::remote
{
/** 128 bits from the system's secure random source as 32 lower-case hexadecimal digits; empty
    when the source cannot be read. */
std::string makeSecureToken();
} // namespace morva::remote
