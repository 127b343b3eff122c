/*
 * Reports at run time whether this CPU runs the AVX-512 loop versions.
 */
#include "WideChoice.h"

#include "WideLoop.h"

namespace morva::dsp
{

bool WideChoice::eightLanesAvailable() noexcept
{
#if MORVA_HAS_AVX512_VERSION
    return __builtin_cpu_supports ("x86-64-v4");
#else
    return false;
#endif
}

} // namespace morva::dsp
