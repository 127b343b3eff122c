// Linked into every program of the sanitized build (morva_hold_own_code, cmake/OwnCode.cmake): the
// options the sanitizers' runtime starts from. ASAN_OPTIONS and LSAN_OPTIONS still override them.
//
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
