#include "WebChildFolders.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

// The framework waits for a closed web view's child to exit after terminating it, and only an
// exit ends that wait: a child killed by the signal would hang the plug-in's window for good.
TEST (WebChild, EndsWithAPlainExitWhenTerminated)
{
    const pid_t child = ::fork();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        morva::endCleanlyOnTerminate();
        ::kill (::getpid(), SIGTERM);
        ::_exit (3); // not reached when the signal ends the process
    }

    int status = 0;
    ASSERT_EQ (::waitpid (child, &status, 0), child);
    EXPECT_TRUE (WIFEXITED (status)) << "ended by signal " << (WIFSIGNALED (status) ? WTERMSIG (status) : 0);
    EXPECT_EQ (WIFEXITED (status) ? WEXITSTATUS (status) : -1, 0);
}
