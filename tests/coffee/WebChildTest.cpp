#include "WebChildEngine.h"
#include "WebChildFolders.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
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

// The child's start-up says on standard error when the toolkit's main loop cannot be reached,
// as it does for every other part it cannot find: the engine would connect ahead unnoticed.
TEST (WebChild, SaysWhenTheToolkitsMainLoopCannotBeReached)
{
    struct Case
    {
        const char* library;
        const char* said; ///< nothing, where the main loop is reached
    };
    const Case cases[] = {
        { "libmorva-nowhere-2.0.so", "web child: libmorva-nowhere-2.0.so could not be loaded; links may connect ahead of the browser's refusal\n" },
        { "libm.so.6", "web child: g_idle_add_full was not found in libm.so.6; links may connect ahead of the browser's refusal\n" },
        { "libglib-2.0.so.0", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.library);
        int pipeEnds[2];
        ASSERT_EQ (::pipe (pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE (child, 0);
        if (child == 0)
        {
            ::dup2 (pipeEnds[1], STDERR_FILENO);
            ::close (pipeEnds[0]);
            ::close (pipeEnds[1]);
            morva::turnOffEngineConnectionsAhead (c.library);
            std::fflush (stderr);
            ::_exit (0);
        }
        ::close (pipeEnds[1]);
        std::string said;
        char chunk[256];
        for (ssize_t n; (n = ::read (pipeEnds[0], chunk, sizeof (chunk))) > 0 && said.size() < 4096;)
            said.append (chunk, (size_t) n);
        ::close (pipeEnds[0]);
        int status = 0;
        ASSERT_EQ (::waitpid (child, &status, 0), child);
        EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0);
        EXPECT_EQ (said, c.said);
    }
}
