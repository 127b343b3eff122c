#include "Screenshot.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace morva::game
{
namespace
{
// A folder that already holds this many pictures of one second is not a folder to fill further.
constexpr int maxNumberedName = 9999;

bool writeAll (int fd, const void* data, size_t size)
{
    auto* bytes = static_cast<const char*> (data);
    while (size > 0)
    {
        const auto written = ::write (fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= (size_t) written;
    }
    return true;
}

/** A new hidden file in the folder holding the bytes, created exclusively so that nothing that
    exists is ever opened; empty when it cannot be written whole (and then it is gone). */
juce::File writeHiddenFile (const juce::File& folder, const juce::MemoryBlock& bytes)
{
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        const auto file = folder.getChildFile (".Bimsy_" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()) + ".part");
        const auto path = file.getFullPathName();
        const int fd = ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return {};

        const bool ok = writeAll (fd, bytes.getData(), bytes.getSize());
        if (::close (fd) == 0 && ok)
            return file;

        ::unlink (path.toRawUTF8());
        return {};
    }
    return {};
}

enum class Claim { done, taken, unsupported, failed };

/** Moves `from` to `to` only when `to` does not exist, in one step. */
Claim claimName (const juce::File& from, const juce::File& to)
{
    const auto* source = from.getFullPathName().toRawUTF8();
    const auto* target = to.getFullPathName().toRawUTF8();

    if (::renameat2 (AT_FDCWD, source, AT_FDCWD, target, RENAME_NOREPLACE) == 0)
        return Claim::done;
    if (errno == EEXIST)
        return Claim::taken;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return Claim::failed;

    // A filesystem without the exclusive rename: a hard link fails on an existing name too.
    if (::link (source, target) == 0)
    {
        ::unlink (source);
        return Claim::done;
    }
    if (errno == EEXIST)
        return Claim::taken;
    return errno == EPERM || errno == EOPNOTSUPP ? Claim::unsupported : Claim::failed;
}

/** The last resort of a filesystem with neither: a name checked free, then a plain rename. */
juce::File renameToUncheckedName (const juce::File& hidden, const juce::File& folder, const juce::String& name, int firstNumber)
{
    for (int n = firstNumber; n <= maxNumberedName; ++n)
    {
        const auto to = folder.getChildFile (makeNumberedScreenshotName (name, n));
        if (! to.exists())
            return ::rename (hidden.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0 ? to : juce::File();
    }
    return {};
}

juce::File renameToFreeName (const juce::File& hidden, const juce::File& folder, const juce::String& name)
{
    for (int n = 1; n <= maxNumberedName; ++n)
    {
        const auto to = folder.getChildFile (makeNumberedScreenshotName (name, n));
        switch (claimName (hidden, to))
        {
            case Claim::done:        return to;
            case Claim::taken:       continue;
            case Claim::failed:      return {};
            case Claim::unsupported: return renameToUncheckedName (hidden, folder, name, n);
        }
    }
    return {};
}
} // namespace

juce::String makeScreenshotName (juce::Time localTime)
{
    return "Bimsy_" + localTime.formatted ("%y%m%d_%H%M%S") + ".png";
}

juce::String makeNumberedScreenshotName (const juce::String& name, int n)
{
    if (n < 2)
        return name;
    const auto dot = name.lastIndexOfChar ('.');
    const auto stem = dot >= 0 ? name.substring (0, dot) : name;
    const auto extension = dot >= 0 ? name.substring (dot) : juce::String();
    return stem + "(" + juce::String (n) + ")" + extension;
}

juce::File chooseScreenshotFolder (const juce::String& chosenFolder, const juce::File& picturesFolder)
{
    if (chosenFolder.isNotEmpty())
        return juce::File::isAbsolutePath (chosenFolder) ? juce::File (chosenFolder) : juce::File();

    if (picturesFolder == juce::File() || picturesFolder.isRoot())
        return {};
    return picturesFolder.getChildFile ("Bimsy");
}

juce::File findUserPicturesFolder()
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    if (home == juce::File() || home.isRoot())
        return {};
    return juce::File::getSpecialLocation (juce::File::userPicturesDirectory);
}

juce::File saveScreenshot (const juce::Image& image, const juce::File& folder, juce::Time localTime)
{
    if (folder == juce::File() || ! image.isValid())
        return {};

    // A folder that cannot be made fails here, before any file is tried.
    if (! folder.createDirectory().wasOk() || ! folder.isDirectory())
        return {};

    juce::MemoryOutputStream png;
    if (! juce::PNGImageFormat().writeImageToStream (image, png))
        return {};

    const auto hidden = writeHiddenFile (folder, png.getMemoryBlock());
    if (hidden == juce::File())
        return {};

    const auto written = renameToFreeName (hidden, folder, makeScreenshotName (localTime));
    if (written == juce::File())
        hidden.deleteFile();
    return written;
}

juce::String& chosenScreenshotFolder()
{
    static juce::String folder;
    return folder;
}

bool saveGameScreenshot (const juce::Image& image, const ScreenshotPlace& place, bool reveal)
{
    const auto& chosen = chosenScreenshotFolder();
    const auto folder = chooseScreenshotFolder (chosen, place.picturesFolder);
    const auto written = saveScreenshot (image, folder, place.localTime != nullptr ? place.localTime() : juce::Time::getCurrentTime());
    if (written == juce::File())
        return false;

    if (reveal && chosen.isEmpty() && place.revealFile != nullptr)
        place.revealFile (written);
    return true;
}

} // namespace morva::game
