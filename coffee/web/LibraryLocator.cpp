/*
 * Checks whether a shared library exists in the dynamic linker's search folders by looking at
 * files with stat and access, without loading anything. forThisSystem joins the folders of
 * LD_LIBRARY_PATH, those named by /etc/ld.so.conf (readConfig follows its include lines through
 * glob, recursively) and a fixed list of system folders. canFind then tries them in that order and
 * stops at the first readable regular file.
 */
#include "LibraryLocator.h"

#include <cstdlib>
#include <fstream>
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morva
{
namespace
{
// Each config file is read up to this many bytes; anything past it is silently dropped.
constexpr std::streamsize maxConfigBytes = 64 * 1024;
// The top file is read at depth 0, so includes nest at most four levels below it; this also ends a
// file that includes itself.
constexpr int maxIncludeDepth = 4;

std::string trimmed (const std::string& s)
{
    const auto first = s.find_first_not_of (" \t\r");
    if (first == std::string::npos)
        return {};
    // For example, "  /usr/lib \r" becomes "/usr/lib"; a line of only blanks becomes empty.
    return s.substr (first, s.find_last_not_of (" \t\r") - first + 1);
}

/** The non-empty pieces of s between any of the separators. */
std::vector<std::string> splitOnAny (const std::string& s, const char* separators)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    // Runs of separators are skipped, so "a::b" gives {"a","b"}; when no separator follows, end is
    // npos and the rest of the string is taken.
    while ((start = s.find_first_not_of (separators, start)) != std::string::npos)
    {
        const auto end = s.find_first_of (separators, start);
        parts.push_back (s.substr (start, end - start));
        start = end;
    }
    return parts;
}

void readConfig (const std::string& file, int depth, std::vector<std::string>& folders)
{
    if (depth > maxIncludeDepth)
        return;
    std::ifstream in (file, std::ios::binary);
    if (! in)
        return;
    std::string text (static_cast<size_t> (maxConfigBytes), '\0');
    in.read (text.data(), maxConfigBytes);
    // Shrinks the buffer to the bytes actually read, so a short file leaves no trailing zeros.
    text.resize (static_cast<size_t> (in.gcount()));

    // Keeps the trailing slash, so "/etc/ld.so.conf" gives "/etc/"; a name without a slash gives
    // "", because npos + 1 wraps to 0.
    const auto folderOfFile = file.substr (0, file.find_last_of ('/') + 1);
    for (auto line : splitOnAny (text, "\n"))
    {
        line = trimmed (line.substr (0, line.find ('#')));
        if (line.empty() || line.rfind ("hwcap ", 0) == 0)
            continue;
        if (line.rfind ("include", 0) == 0 && (line.size() > 7 && (line[7] == ' ' || line[7] == '\t')))
        {
            auto pattern = trimmed (line.substr (7));
            if (! pattern.empty() && pattern.front() != '/')
                pattern = folderOfFile + pattern;
            glob_t found {};
            // glob returns non-zero when nothing matches, and those includes are skipped; globfree
            // runs in either case.
            if (::glob (pattern.c_str(), 0, nullptr, &found) == 0)
                for (size_t i = 0; i < found.gl_pathc; ++i)
                    readConfig (found.gl_pathv[i], depth + 1, folders);
            ::globfree (&found);
            continue;
        }
        // A line may list several folders, with any separator the linker's cache tool accepts.
        for (auto& folder : splitOnAny (line, ":, \t"))
            folders.push_back (std::move (folder));
    }
}
} // namespace

LibraryLocator::LibraryLocator (std::vector<std::string> foldersToSearch) : folders (std::move (foldersToSearch)) {}

LibraryLocator LibraryLocator::forThisSystem()
{
    std::vector<std::string> all;
    if (const char* path = std::getenv ("LD_LIBRARY_PATH"))
        for (auto& folder : splitOnAny (path, ":;"))
            all.push_back (std::move (folder));

    const auto configured = readLinkerConfig ("/etc/ld.so.conf");
    all.insert (all.end(), configured.begin(), configured.end());

    // Duplicates are kept, so a folder listed twice is simply checked twice.
    for (const char* folder : { "/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/lib64", "/usr/lib64", "/lib", "/usr/lib" })
        all.emplace_back (folder);
    return LibraryLocator (std::move (all));
}

std::vector<std::string> LibraryLocator::readLinkerConfig (const std::string& configFile)
{
    std::vector<std::string> folders;
    readConfig (configFile, 0, folders);
    return folders;
}

bool LibraryLocator::canFind (const std::string& libraryName) const
{
    // Only bare names are searched. An empty name, or one containing a slash, gives false without
    // touching the file system.
    if (libraryName.empty() || libraryName.find ('/') != std::string::npos)
        return false;
    for (const auto& folder : folders)
    {
        const auto path = folder + "/" + libraryName;
        struct stat info {};
        // stat follows links, so a link to a regular file counts. access then checks that the file
        // is readable.
        if (::stat (path.c_str(), &info) == 0 && S_ISREG (info.st_mode) && ::access (path.c_str(), R_OK) == 0)
            return true;
    }
    return false;
}
} // namespace morva
