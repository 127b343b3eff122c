#include "DamagedCopies.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace morva::game
{

namespace
{
bool isThere (const juce::File& path)
{
    struct stat info;
    return ::lstat (path.getFullPathName().toRawUTF8(), &info) == 0;
}

/** A rename that never replaces what is at the target. */
bool moveToFreeName (const juce::File& from, const juce::File& to)
{
    const auto source = from.getFullPathName(), target = to.getFullPathName();
    if (::renameat2 (AT_FDCWD, source.toRawUTF8(), AT_FDCWD, target.toRawUTF8(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: looking first leaves only a race between
    // two games setting the same file aside at once.
    return ! isThere (to) && ::rename (source.toRawUTF8(), target.toRawUTF8()) == 0;
}

/** Removes the oldest copy, which may be a folder that stood in a game file's place. */
bool drop (const juce::File& copy)
{
    if (! isThere (copy))
        return true;
    // deleteRecursively removes a symbolic link itself, never what it points to.
    return copy.isDirectory() && ! copy.isSymbolicLink() ? copy.deleteRecursively() : copy.deleteFile();
}
} // namespace

DamagedCopies::DamagedCopies (juce::File gameFolder)
    : folder (gameFolder == juce::File() ? juce::File() : gameFolder.getChildFile (folderName))
{
}

juce::File DamagedCopies::getCopy (const juce::String& fileName, int n) const
{
    return folder == juce::File() ? juce::File() : folder.getChildFile (fileName + "." + juce::String (n));
}

bool DamagedCopies::setAside (const juce::File& file) const
{
    if (file == juce::File() || ! isThere (file))
        return true;
    if (folder == juce::File() || ! folder.createDirectory())
        return false;

    const auto name = file.getFileName();
    if (! drop (getCopy (name, copiesKept)))
        return false;
    for (int n = copiesKept - 1; n >= 1; --n)
        if (isThere (getCopy (name, n)) && ! moveToFreeName (getCopy (name, n), getCopy (name, n + 1)))
            return false;
    return moveToFreeName (file, getCopy (name, 1));
}

} // namespace morva::game
