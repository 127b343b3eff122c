# JUCE 8 as Debian packages it: module sources unpacked by scripts/setup from Debian 13's
# packages, driven by Debian 12's juceaide (which serves JUCE 8 on Linux: it only writes binary
# data and the JuceHeader there).

set(MORVA_JUCE_ROOT "${CMAKE_SOURCE_DIR}/.deps/juce8" CACHE PATH "Unpacked JUCE 8 packages")
set(MORVA_JUCEAIDE "${CMAKE_SOURCE_DIR}/.deps/juceaide/usr/lib/x86_64-linux-gnu/juce/juceaide"
    CACHE FILEPATH "juceaide from Debian 12's JUCE package")

set(_juce_cmake_dir "${MORVA_JUCE_ROOT}/usr/lib/x86_64-linux-gnu/cmake/JUCE-8.0.6")
set(_juce_modules "${MORVA_JUCE_ROOT}/usr/share/juce/modules")

if(NOT EXISTS "${_juce_cmake_dir}/JUCEUtils.cmake" OR NOT EXISTS "${_juce_modules}/juce_core/juce_core.h")
    message(FATAL_ERROR "JUCE 8 is not unpacked in ${MORVA_JUCE_ROOT}: run scripts/setup first")
endif()
if(NOT EXISTS "${MORVA_JUCEAIDE}")
    message(FATAL_ERROR "juceaide not found at ${MORVA_JUCEAIDE}: run scripts/setup first")
endif()

file(STRINGS "${_juce_modules}/juce_core/juce_core.h" _juce_version_line REGEX "^  version: +[0-9]")
if(NOT _juce_version_line MATCHES "version: +8\\.0\\.6$")
    message(FATAL_ERROR "The unpacked JUCE modules are not JUCE 8.0.6 (${_juce_version_line}): "
                        "remove ${MORVA_JUCE_ROOT} and run scripts/setup")
endif()

add_executable(juce::juceaide IMPORTED GLOBAL)
set_target_properties(juce::juceaide PROPERTIES IMPORTED_LOCATION "${MORVA_JUCEAIDE}")

set(JUCE_MODULES_DIR "${_juce_modules}" CACHE INTERNAL "The path to JUCE modules")
# Not VST3_HELPER.cmake: without its prebuilt helper (which needs a newer glibc) JUCE builds
# juce_vst3_helper from source and writes the bundle's moduleinfo.json with it.
include("${_juce_cmake_dir}/JUCEModuleSupport.cmake")
include("${_juce_cmake_dir}/JUCEUtils.cmake")

foreach(_m IN ITEMS juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
                    juce_audio_basics juce_audio_devices juce_audio_formats juce_audio_processors
                    juce_audio_utils juce_audio_plugin_client juce_dsp)
    juce_add_module("${_juce_modules}/${_m}" ALIAS_NAMESPACE juce)
endforeach()

# Debian's JUCE leaves out its bundled image and compression libraries; the system ones stand in.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MORVA_SYSTEM_IMAGE_LIBS REQUIRED IMPORTED_TARGET libpng libjpeg zlib)

# Copies the include directories and compile definitions of a target that compiled the JUCE
# modules, so tests and tools can use that target's objects without compiling JUCE again.
function(morva_borrow_juce_usage target from)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${from},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${from},COMPILE_DEFINITIONS>)
    target_compile_features(${target} PRIVATE cxx_std_20)
endfunction()
