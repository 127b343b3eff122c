#pragma once

#if defined(__SSE__) || defined(__x86_64__)
 #include <xmmintrin.h>
#endif

namespace morva::dsp
{

/** Turns flush-to-zero and denormals-are-zero on for its lifetime, so decaying filter tails
    after loud material never fall into the slow denormal range. */
class ScopedFlushDenormals
{
public:
    ScopedFlushDenormals() noexcept
    {
       #if defined(__SSE__) || defined(__x86_64__)
        saved = _mm_getcsr();
        _mm_setcsr (saved | 0x8040u); // FTZ (bit 15) and DAZ (bit 6)
       #endif
    }

    ~ScopedFlushDenormals() noexcept
    {
       #if defined(__SSE__) || defined(__x86_64__)
        _mm_setcsr (saved);
       #endif
    }

    ScopedFlushDenormals (const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator= (const ScopedFlushDenormals&) = delete;

private:
    unsigned int saved = 0;
};

} // namespace morva::dsp
