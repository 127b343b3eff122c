// Linked into every program of the sanitized build (morva_hold_own_code, cmake/OwnCode.cmake): the
// options the sanitizers' runtime starts from (ASAN_OPTIONS and LSAN_OPTIONS still override them),
// and which runs skip the leak check.

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

// The leak check at a program's exit stops every thread and scans its stack and thread-local
// storage. A library loaded at run time (dlopen: the toolkit and web engine behind the web view,
// the plug-in inside a host, the sound system's own plug-ins) gets each thread's block of its
// thread-locals from the C library's malloc, through __tls_get_addr, and GCC 12's runtime notes
// every such block to scan it. When the block is not one the runtime saw allocated and it starts
// 16 bytes into a page, the runtime takes the 16 bytes before it for the header an old C library
// put there. They are its own allocator's header: the allocating thread's number and stack id,
// read as a start address (0x2600000190 is thread 38, stack 400) and a size in the terabytes. The
// leak check's tracer reads there, crashes, and the check ends in a fatal error instead of a
// report. Whether a block lands there depends on the heap's layout, so this came and went.
//
// Not noting the blocks loses nothing the check needs: it still takes every allocation the dynamic
// linker made (these blocks, which the C library allocates from there) as reachable and scans it,
// which is how it covered them before it noted them one by one.
extern "C" const char* __lsan_default_options();

extern "C" const char* __lsan_default_options()
{
    return "intercept_tls_get_addr=0";
}

// A web view's child (the app, the plug-in's helper or a web view test program run again with the
// framework's child switch) runs the web engine's code and none of ours, and the framework that
// started it reads nothing of its exit, but waits for it: when the check above crashed in such a
// child, the child never ended and held up the app or host above it until the test's limit. Such a
// run skips the check; memory errors are still caught as they happen. Asked at the exit, when the
// C++ library may be gone, so it reads its own command line with plain calls.
extern "C" int __lsan_is_turned_off();

extern "C" int __lsan_is_turned_off()
{
    constexpr const char childSwitch[] = "--juce-gtkwebkitfork-child";
    char arguments[8192];
    const int file = ::open ("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return 0;
    const auto length = ::read (file, arguments, sizeof (arguments) - 1);
    ::close (file);
    if (length <= 0)
        return 0;
    arguments[length] = '\0';
    for (auto at = 0; at < length; at += (int) std::strlen (arguments + at) + 1)
        if (std::strcmp (arguments + at, childSwitch) == 0)
            return 1;
    return 0;
}
