#include "FolderOpener.h"

#include <cerrno>

#include <sys/wait.h>
#include <unistd.h>

namespace morva
{

bool openInFileBrowser (const juce::File& folder)
{
    if (folder.getFullPathName().isEmpty() || ! folder.isDirectory())
        return false;

    // Everything the child needs is made before the fork: only exec and exit run after it.
    const std::string path = folder.getFullPathName().toStdString();
    const char* const argv[] = { "xdg-open", path.c_str(), nullptr };

    // The child forks the opener and leaves at once, so the opener is nobody's child here and
    // leaves no zombie behind in the host.
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        ::setsid();
        if (::fork() == 0)
        {
            ::execvp (argv[0], const_cast<char* const*> (argv));
            ::_exit (127);
        }
        ::_exit (0);
    }

    int status = 0;
    while (::waitpid (child, &status, 0) < 0 && errno == EINTR) {}
    return true;
}

} // namespace morva
