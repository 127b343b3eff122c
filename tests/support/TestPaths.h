#pragma once

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace morva::test
{
/** A path the build hands a test program at run time, through its environment (ctest sets it;
    a program run by hand needs the same variable). Paths stay out of the compile lines, where
    an absolute path would make every clone in another folder miss the compiler cache. A missing
    variable throws, so the test that needs it fails naming it instead of using a wrong place. */
inline std::string pathFromEnvironment (const char* name)
{
    const char* const value = std::getenv (name);
    if (value == nullptr || *value == '\0')
        throw std::runtime_error (std::string (name) + " is not set: run the tests through ctest, or set it to the path");
    return value;
}
} // namespace morva::test
