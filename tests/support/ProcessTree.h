#pragma once

// Processes as the kernel lists them: who descends from whom, and who is still alive, for
// tests that start programs and check what they leave running.

#include <juce_core/juce_core.h>

#include <set>
#include <sys/types.h>

namespace morva::test
{
/** The parent of a process, or -1 when it is gone. */
inline pid_t parentOf (pid_t pid)
{
    const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
    // "pid (name) state ppid ...": the name may hold blanks and parentheses, so read after its last ')'.
    const auto rest = stat.fromLastOccurrenceOf (")", false, false).trim();
    return rest.isEmpty() ? -1 : (pid_t) juce::StringArray::fromTokens (rest, " ", {})[1].getIntValue();
}

/** Alive: listed and not a zombie waiting to be reaped. */
inline bool isAlive (pid_t pid)
{
    const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
    const auto rest = stat.fromLastOccurrenceOf (")", false, false).trim();
    return rest.isNotEmpty() && ! rest.startsWithChar ('Z') && ! rest.startsWithChar ('X');
}

/** The threads of this process. A thread that has just been joined can still be listed for a
    moment (the kernel wakes whoever joins it before it takes the thread off the list), so a test
    waits for the count it expects instead of reading it once. */
inline int countThreads()
{
    return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
}

/** Every process below this one, children, grandchildren and so on. */
inline std::set<pid_t> descendantsOf (pid_t root)
{
    std::set<pid_t> found { root };
    bool grew = true;
    while (grew)
    {
        grew = false;
        for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
        {
            if (! entry.getFileName().containsOnly ("0123456789"))
                continue;
            const auto pid = (pid_t) entry.getFileName().getIntValue();
            if (found.count (pid) == 0 && found.count (parentOf (pid)) > 0)
                grew = found.insert (pid).second || grew;
        }
    }
    found.erase (root);
    return found;
}

/** The command line of a process, its arguments joined by blanks. */
inline juce::String commandLineOf (pid_t pid)
{
    juce::MemoryBlock bytes;
    juce::File ("/proc/" + juce::String (pid) + "/cmdline").loadFileAsData (bytes);
    for (size_t i = 0; i < bytes.getSize(); ++i)
        if (bytes[i] == 0)
            bytes[i] = ' ';
    return bytes.toString().trim();
}
} // namespace morva::test
