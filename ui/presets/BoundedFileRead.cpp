#include "BoundedFileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace morva
{

namespace
{
/** Closes the descriptor on every way out. */
struct Descriptor
{
    explicit Descriptor (int d) noexcept : fd (d) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }
    Descriptor (const Descriptor&) = delete;
    Descriptor& operator= (const Descriptor&) = delete;
    int fd;
};
} // namespace

BoundedRead readBoundedFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes)
{
    bytes.reset();
    if (file.getFullPathName().isEmpty())
        return BoundedRead::missing;

    // Without O_NONBLOCK opening a pipe would wait for a writer for ever.
    const Descriptor in (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (in.fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? BoundedRead::missing : BoundedRead::unreadable;
    struct stat info {};
    if (::fstat (in.fd, &info) != 0)
        return BoundedRead::unreadable;
    if (S_ISDIR (info.st_mode))
        return BoundedRead::folder;
    if (! S_ISREG (info.st_mode))
        return BoundedRead::unreadable;
    if (info.st_size > maxBytes)
        return BoundedRead::tooLarge;

    // The size can change between the look and the read: read one byte past the bound to see.
    char buffer[16384];
    for (;;)
    {
        const auto got = ::read (in.fd, buffer, sizeof (buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            bytes.reset();
            return BoundedRead::unreadable;
        }
        if (got == 0)
            break;
        bytes.append (buffer, (size_t) got);
        if ((juce::int64) bytes.getSize() > maxBytes)
        {
            bytes.reset();
            return BoundedRead::tooLarge;
        }
    }
    return BoundedRead::ok;
}

} // namespace morva
