#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace morva::test
{

/** Sets or clears an environment variable for the life of the object, then puts back what was
    there. */
class ScopedEnv
{
public:
    ScopedEnv (const char* variable, const char* value) : name (variable)
    {
        if (const auto* old = std::getenv (name))
            previous = std::string (old);
        value != nullptr ? (void) ::setenv (name, value, 1) : (void) ::unsetenv (name);
    }

    ~ScopedEnv() { previous ? (void) ::setenv (name, previous->c_str(), 1) : (void) ::unsetenv (name); }

    ScopedEnv (const ScopedEnv&) = delete;
    ScopedEnv& operator= (const ScopedEnv&) = delete;

private:
    const char* name;
    std::optional<std::string> previous;
};

} // namespace morva::test
