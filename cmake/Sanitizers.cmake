# -DMORVA_SANITIZE=ON: all our own code compiled with AddressSanitizer and
# UndefinedBehaviorSanitizer (engine, ui, presets, guide, editor, coffee, game, tools and tests:
# cmake/OwnCode.cmake instruments every own source of every target); scripts/test builds and runs
# there the test programs labelled sanitized (morva_sanitized_program, tests/CMakeLists.txt). An undefined behaviour stops the program like a memory error does, so a test cannot
# pass over one.
#
# The JUCE modules keep their usual flags: their objects then come from the compiler cache that
# the ordinary build has just filled, which keeps this build within CI's time. What reaches them
# from outside (saved states) is bounded and checked by our own, instrumented, code first.
option(MORVA_SANITIZE "Build our own code with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

# -O1 last: about half the compile time of the build type's -O3, and reports keep their lines.
# The line tables name files relative to the checkout: otherwise the compiler cache would key
# every object to the folder it was compiled in, and a fresh clone would recompile them all.
set(MORVA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -O1 -g1
    "-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.")

if(MORVA_SANITIZE)
    add_link_options(-fsanitize=address,undefined)
    # The runtime options every program starts from (why, beside them); morva_hold_own_code links
    # them into each executable, the plug-in's app and the test programs alike.
    add_library(morva_sanitizer_defaults OBJECT ${CMAKE_CURRENT_LIST_DIR}/SanitizerDefaults.cpp)
    set(MORVA_BUILD_BENCH OFF CACHE BOOL "" FORCE)
    message(STATUS "Sanitizers: address, undefined")
endif()
