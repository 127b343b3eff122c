# -DMORVA_SANITIZE=ON: our own code compiled with AddressSanitizer and UndefinedBehaviorSanitizer
# (the DSP library, the plug-in's own sources and the tests), and only the tests that run under
# them built (the DSP library's and the state fuzz test). An undefined behaviour stops the
# program like a memory error does, so a test cannot pass over one.
#
# The JUCE modules keep their usual flags: their objects then come from the compiler cache that
# the ordinary build has just filled, which keeps this build within CI's time. What reaches them
# from outside (saved states) is bounded and checked by our own, instrumented, code first.
option(MORVA_SANITIZE "Build our own code with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

# -O1 last: about half the compile time of the build type's -O3, and reports keep their lines.
set(MORVA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -O1 -g1)

if(MORVA_SANITIZE)
    add_link_options(-fsanitize=address,undefined)
    set(MORVA_BUILD_BENCH OFF CACHE BOOL "" FORCE)
    message(STATUS "Sanitizers: address, undefined")
endif()

# Instruments a target's own sources: every source when it has only ours, otherwise each one
# that lies outside the unpacked dependencies and the build tree.
function(morva_sanitize target)
    if(NOT MORVA_SANITIZE)
        return()
    endif()
    get_target_property(_sources ${target} SOURCES)
    get_target_property(_dir ${target} SOURCE_DIR)
    foreach(_source IN LISTS _sources)
        cmake_path(ABSOLUTE_PATH _source BASE_DIRECTORY "${_dir}" OUTPUT_VARIABLE _path)
        if(_path MATCHES "\\.(cpp|cc|c)$" AND NOT _path MATCHES "/\\.deps/" AND NOT _path MATCHES "^${CMAKE_BINARY_DIR}/")
            set_source_files_properties("${_path}" TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "${MORVA_SANITIZER_FLAGS}")
        endif()
    endforeach()
endfunction()
