# -DMORVA_SANITIZE=ON: everything compiled with AddressSanitizer and UndefinedBehaviorSanitizer,
# and only the tests that run under them (the DSP library's and the state fuzz test) are built.
# An undefined behaviour stops the program like a memory error does, so a test cannot pass
# over one.
option(MORVA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(MORVA_SANITIZE)
    set(_morva_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
    # -O1 after the build type's own level: about half the compile time of -O3, and the
    # reports keep their lines.
    add_compile_options(${_morva_sanitizers} -fno-omit-frame-pointer -O1 -g1)
    add_link_options(${_morva_sanitizers})
    set(MORVA_BUILD_BENCH OFF CACHE BOOL "" FORCE)
    message(STATUS "Sanitizers: address, undefined")
endif()
