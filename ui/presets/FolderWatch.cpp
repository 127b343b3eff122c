#include "FolderWatch.h"

#include <cerrno>

#include <sys/inotify.h>
#include <unistd.h>

namespace morva
{

namespace
{
constexpr uint32_t folderChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF
                                   | IN_ONLYDIR;
} // namespace

FolderWatch::FolderWatch() = default;

FolderWatch::~FolderWatch()
{
    if (descriptor >= 0)
        ::close (descriptor);
}

void FolderWatch::clear()
{
    // A fresh descriptor drops the old watches and whatever they queued, in one step.
    if (descriptor >= 0)
        ::close (descriptor);
    descriptor = ::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
    failed = descriptor < 0;
    seenChange = false;
    watched = 0;
}

void FolderWatch::add (const juce::File& folder)
{
    if (failed)
        return;
    if (::inotify_add_watch (descriptor, folder.getFullPathName().toRawUTF8(), folderChanges) < 0)
        failed = true;
    else
        ++watched;
}

bool FolderWatch::changed()
{
    // Nothing watched (no folder could be listed) is no promise that nothing changed.
    if (failed || seenChange || watched == 0)
        return true;

    alignas (struct inotify_event) char buffer[4096];
    for (;;)
    {
        const auto n = ::read (descriptor, buffer, sizeof (buffer));
        if (n > 0)
        {
            // Any event counts, the kernel's overflow notice included.
            seenChange = true;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            failed = true;
        break;
    }
    return failed || seenChange;
}

} // namespace morva
