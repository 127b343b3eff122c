#pragma once

#include <string>
#include <vector>

namespace morva
{
/** Finds a shared library by the name a program would pass to dlopen, in the folders the dynamic
    linker searches, without loading it. Loading a library runs its start-up code in the caller's
    process; a plug-in asking whether a library is there must not start another program's threads
    inside its host. */
class LibraryLocator
{
public:
    /** Searches the given folders, in order. */
    explicit LibraryLocator (std::vector<std::string> foldersToSearch);

    /** The folders of this system, in the dynamic linker's order: LD_LIBRARY_PATH, the folders
        that /etc/ld.so.conf names (its includes followed), then the system's own. */
    static LibraryLocator forThisSystem();

    /** The folders named by an ld.so.conf file and the files it includes (at most a few levels
        deep, each read only up to a size no real one reaches). */
    static std::vector<std::string> readLinkerConfig (const std::string& configFile);

    /** True when a readable regular file (or a link to one) of that name is in a folder searched. */
    bool canFind (const std::string& libraryName) const;

    const std::vector<std::string>& getFolders() const { return folders; }

private:
    std::vector<std::string> folders;
};
} // namespace morva
