// A library loaded at run time with thread-locals of its own: each thread that touches them gets
// its block from the C library's malloc, through __tls_get_addr (LeakCheckAtExitTest.cpp).

extern "C" __attribute__ ((visibility ("default"))) char* morva_thread_local_block();

namespace
{
thread_local char block[40];
} // namespace

extern "C" char* morva_thread_local_block()
{
    block[0] = 1;
    return block;
}
