#pragma once

// A child program whose standard output is read line by line, each line awaited with a deadline
// of its own, so that a test can tell a child that crashed from one that hangs and from one that
// finished, and can stop a hung one. The child's standard error passes through to the test's,
// or is read with its output when the test asks for it.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace morva::test
{
class WatchedChild
{
public:
    WatchedChild() = default;
    WatchedChild (const WatchedChild&) = delete;
    WatchedChild& operator= (const WatchedChild&) = delete;
    ~WatchedChild() { stop(); }

    /** Starts the program (args[0] is its path, each argument passed byte for byte); false,
        with the reason, when it could not. With readStandardError its standard error is read
        among its output's lines. */
    bool start (const std::vector<std::string>& args, std::string& error, bool readStandardError = false)
    {
        int fds[2];
        if (::pipe2 (fds, O_CLOEXEC) != 0)
        {
            error = std::string ("pipe: ") + std::strerror (errno);
            return false;
        }

        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init (&actions);
        ::posix_spawn_file_actions_adddup2 (&actions, fds[1], STDOUT_FILENO);
        if (readStandardError)
            ::posix_spawn_file_actions_adddup2 (&actions, fds[1], STDERR_FILENO);

        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back (const_cast<char*> (a.c_str()));
        argv.push_back (nullptr);

        const int failed = ::posix_spawn (&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
        ::posix_spawn_file_actions_destroy (&actions);
        ::close (fds[1]);
        if (failed != 0)
        {
            ::close (fds[0]);
            pid = -1;
            error = "cannot start " + args[0] + ": " + std::strerror (failed);
            return false;
        }
        out = fds[0];
        pending.clear();
        return true;
    }

    enum class Read { line, ended, timedOut };

    /** The next line of the child's output (without its line end), waiting at most deadlineMs
        for it; ended when the child closed its output (it exited or crashed). */
    Read readLine (std::string& line, int deadlineMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (deadlineMs);
        for (;;)
        {
            if (const auto newline = pending.find ('\n'); newline != std::string::npos)
            {
                line = pending.substr (0, newline);
                pending.erase (0, newline + 1);
                return Read::line;
            }
            if (out < 0)
                return Read::ended;

            const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - std::chrono::steady_clock::now()).count();
            if (left <= 0)
                return Read::timedOut;

            pollfd p { out, POLLIN, 0 };
            const int ready = ::poll (&p, 1, (int) left);
            if (ready < 0 && errno != EINTR)
                return Read::ended;
            if (ready <= 0)
                continue;

            char buffer[4096];
            const auto n = ::read (out, buffer, sizeof (buffer));
            if (n > 0)
                pending.append (buffer, (std::size_t) n);
            else if (n == 0 || errno != EINTR)
            {
                ::close (out);
                out = -1;
            }
        }
    }

    /** How the child ended: reaped here, so call it once its output ended (or after stop). */
    std::string howItEnded()
    {
        if (pid <= 0)
            return ended;
        int status = 0;
        if (::waitpid (pid, &status, 0) == pid)
        {
            if (WIFSIGNALED (status))
                ended = "killed by signal " + std::to_string (WTERMSIG (status)) + " (" + ::strsignal (WTERMSIG (status)) + ")";
            else
                ended = "exit code " + std::to_string (WEXITSTATUS (status));
            exitedCleanly = WIFEXITED (status) && WEXITSTATUS (status) == 0;
        }
        pid = -1;
        return ended;
    }

    bool endedWithExitCodeZero() const { return exitedCleanly; }

    /** Kills the child (when it still runs) and reaps it. */
    void stop()
    {
        if (pid > 0)
        {
            ::kill (pid, SIGKILL);
            howItEnded();
        }
        if (out >= 0)
        {
            ::close (out);
            out = -1;
        }
    }

private:
    pid_t pid = -1;
    int out = -1;
    std::string pending;
    std::string ended;
    bool exitedCleanly = false;
};
} // namespace morva::test
