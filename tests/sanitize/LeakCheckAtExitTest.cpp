// The leak check that ends every program of the sanitized build, on what made it crash now and
// then (cmake/SanitizerDefaults.cpp): a thread still running at the exit holds its block of a
// run-time loaded library's thread-locals, and the block starts 16 bytes into a page. The program
// runs itself as the child that sets this up and exits; the child's leak check must pass and end
// it, and whatever it says reaches this test's output.

#include "WatchedChild.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <future>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{
constexpr const char* childSwitch = "--exit-holding-a-thread-local-block";

/** What the leak check takes for an old C library's header sits in the 16 bytes before it. */
bool startsSixteenBytesIntoAPage (std::uintptr_t address)
{
    return address % 4096 == 16;
}

/** Threads, one after another, each touching its block of the module's thread-locals: the first
    whose block starts 16 bytes into a page stays running through the exit, the others end. The
    runtime's quarantine keeps an ended thread's block from being handed out again, so each new
    block lies further on and one soon starts there. */
int exitHoldingABlockAtAPageStart()
{
    const char* module = std::getenv ("MORVA_THREAD_LOCAL_MODULE");
    void* library = module != nullptr ? ::dlopen (module, RTLD_NOW) : nullptr;
    if (library == nullptr)
    {
        std::printf ("cannot load the module: %s\n", module != nullptr ? ::dlerror() : "MORVA_THREAD_LOCAL_MODULE is not set");
        return 2;
    }
    const auto blockOfThisThread = reinterpret_cast<char* (*)()> (::dlsym (library, "morva_thread_local_block"));
    if (blockOfThisThread == nullptr)
    {
        std::printf ("the module has no morva_thread_local_block\n");
        return 2;
    }

    for (int attempt = 0; attempt < 4096; ++attempt)
    {
        std::promise<std::uintptr_t> where;
        auto found = where.get_future();
        std::thread thread ([where = std::move (where), blockOfThisThread]() mutable
        {
            const auto at = reinterpret_cast<std::uintptr_t> (blockOfThisThread());
            where.set_value (at);
            if (startsSixteenBytesIntoAPage (at))
                for (;;)
                    ::pause();
        });
        const auto at = found.get();
        if (startsSixteenBytesIntoAPage (at))
        {
            thread.detach();
            std::printf ("holding a block at %#zx\n", (std::size_t) at);
            std::fflush (stdout);
            return 0;
        }
        thread.join();
    }
    std::printf ("no block started 16 bytes into a page\n");
    return 3;
}
} // namespace

TEST (LeakCheckAtExit, PassesWhileAThreadHoldsALoadedLibrarysThreadLocalsAtAPageStart)
{
    char self[4096] {};
    ASSERT_GT (::readlink ("/proc/self/exe", self, sizeof (self) - 1), 0);

    morva::test::WatchedChild child;
    std::string error;
    ASSERT_TRUE (child.start ({ self, childSwitch }, error)) << error;

    std::string line;
    const auto setUp = child.readLine (line, 60000);
    if (setUp != morva::test::WatchedChild::Read::line)
        child.stop();
    ASSERT_EQ (setUp, morva::test::WatchedChild::Read::line) << "the child said nothing: " << child.howItEnded();
    EXPECT_EQ (line.rfind ("holding a block at ", 0), 0u) << line;

    // Its exit, through the leak check, ends it; a check that fails in itself must end it too.
    std::string more;
    const auto ending = child.readLine (more, 60000);
    if (ending != morva::test::WatchedChild::Read::ended)
        child.stop();
    EXPECT_EQ (ending, morva::test::WatchedChild::Read::ended) << "the child still ran a minute after it returned from main";
    const auto how = child.howItEnded();
    EXPECT_TRUE (child.endedWithExitCodeZero()) << how;
}

int main (int argc, char** argv)
{
    if (argc >= 2 && std::strcmp (argv[1], childSwitch) == 0)
        return exitHoldingABlockAtAPageStart();
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
