#pragma once

/** Hot loops come in two versions, chosen once by the loader when the program or plug-in is
    loaded (GCC's function multi-versioning): one for the x86-64 baseline that every machine
    has, one for x86-64-v3 (AVX2 and FMA). So one build runs anywhere and uses the wide units
    where they exist. On one machine every call takes the same version, so the output does not
    depend on how the audio is cut into blocks; between the versions results differ only where
    a fused multiply-add rounds once instead of twice.

    A loop is written once, as an inline template over the machine's vector (StereoLanes on the
    baseline, FourLanes with AVX2), and a class declares two versions of one member:

        BASELINE_VERSION void run (...) noexcept;
        AVX2_VERSION void run (...) noexcept;

    both defined in the class's .cpp file, each calling the template with its vector, and a plain
    member there that calls run(), where GCC places the choice. Everything the template calls
    must be inlined into it (LANES_INLINE), so that it is compiled for the version's machine.

    A few loops also have a version for AVX-512 (x86-64-v4, eight lanes), under another name
    (AVX512_VERSION), which the loader does not choose: wider is not faster on every machine
    that has it, so WideChoice times both once per process and the class calls the faster.

    MORVA_BASELINE_ONLY builds the baseline versions alone (the library morva_dsp_baseline, whose
    tests run the path a machine without AVX2 takes). Data members never depend on it. */
#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__) && ! defined(MORVA_BASELINE_ONLY)
    #define BASELINE_VERSION __attribute__ ((target ("default")))
    #define AVX2_VERSION __attribute__ ((target ("arch=x86-64-v3")))
    #define MORVA_HAS_AVX2_VERSION 1
    #define AVX512_VERSION __attribute__ ((target ("arch=x86-64-v4")))
    #define MORVA_HAS_AVX512_VERSION 1
#else
    #define BASELINE_VERSION
    #define MORVA_HAS_AVX2_VERSION 0
    #define MORVA_HAS_AVX512_VERSION 0
#endif
