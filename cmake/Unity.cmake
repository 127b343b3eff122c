# Our own sources compiled in batches: one unit of the build includes several of a target's source
# files, so the JUCE and GoogleTest headers that nearly every one of them includes are read and
# compiled once a batch instead of once a file (they are most of the time of a unit of ours).
#
# Not CMake's UNITY_BUILD: before CMake 3.32 its batch files include every source by its absolute
# path, which ends up in the compiler cache's key (and in __FILE__, which GoogleTest's macros
# expand), so a clone in another folder would compile every batch again. Ours include each source
# relative to the batch file, which lies in the build tree inside the checkout.
#
# A source with options, definitions or include paths of its own keeps its own unit, and so does
# one marked SKIP_UNITY_BUILD_INCLUSION; a target opts out with the target property
# MORVA_NO_BATCHES. -DMORVA_BATCH_SIZE=1 turns batches off.

set(MORVA_BATCH_SIZE 8 CACHE STRING "Own source files compiled together in one unit (1: each alone)")

function(_morva_batchable target path out)
    set(${out} FALSE PARENT_SCOPE)
    if(NOT path MATCHES "\\.(cpp|cc)$" OR path MATCHES "^${CMAKE_BINARY_DIR}/")
        return()
    endif()
    foreach(_property IN ITEMS COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES
                               SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY)
        get_source_file_property(_value "${path}" TARGET_DIRECTORY ${target} ${_property})
        if(_value)
            return()
        endif()
    endforeach()
    # The X headers define macros (None, Status, KeyPress, ...) that break JUCE's headers in any
    # source after them.
    file(STRINGS "${path}" _x_headers REGEX "#include <X11/|INCLUDE_XHEADERS")
    if(_x_headers)
        return()
    endif()
    set(${out} TRUE PARENT_SCOPE)
endfunction()

# morva_batch_sources(<target> <own source>...): replaces the given sources of the target by
# batch files of at most MORVA_BATCH_SIZE each; a target with fewer than two sources to batch
# keeps them as they are.
function(morva_batch_sources target)
    get_target_property(_skip ${target} MORVA_NO_BATCHES)
    if(_skip OR MORVA_BATCH_SIZE LESS 2)
        return()
    endif()
    set(_batchable)
    foreach(_path IN LISTS ARGN)
        _morva_batchable(${target} "${_path}" _ok)
        if(_ok)
            list(APPEND _batchable "${_path}")
        endif()
    endforeach()
    list(LENGTH _batchable _count)
    if(_count LESS 2)
        return()
    endif()

    get_target_property(_binary_dir ${target} BINARY_DIR)
    set(_batch_dir "${_binary_dir}/${target}_batches")
    math(EXPR _batches "(${_count} + ${MORVA_BATCH_SIZE} - 1) / ${MORVA_BATCH_SIZE}")
    # Spread evenly: 9 sources make batches of 5 and 4, not of 8 and 1.
    math(EXPR _size "(${_count} + ${_batches} - 1) / ${_batches}")
    set(_batch_files)
    set(_first 0)
    set(_index 0)
    while(_first LESS _count)
        list(SUBLIST _batchable ${_first} ${_size} _members)
        set(_content "")
        foreach(_path IN LISTS _members)
            file(RELATIVE_PATH _relative "${_batch_dir}" "${_path}")
            string(APPEND _content "#include \"${_relative}\"\n")
        endforeach()
        set(_file "${_batch_dir}/batch_${_index}.cpp")
        file(CONFIGURE OUTPUT "${_file}" CONTENT "${_content}" @ONLY)
        list(APPEND _batch_files "${_file}")
        math(EXPR _first "${_first} + ${_size}")
        math(EXPR _index "${_index} + 1")
    endwhile()

    # The sources stay in the target (IDEs, the include checks), compiled only through a batch.
    # HEADER_FILE_ONLY is a property of the file in its folder, which other targets there may
    # compile on their own (the leak test's copy of a game test); so they leave SOURCES instead.
    get_target_property(_sources ${target} SOURCES)
    get_target_property(_source_dir ${target} SOURCE_DIR)
    set(_kept)
    foreach(_source IN LISTS _sources)
        set(_path "${_source}")
        if(NOT _source MATCHES "^\\$<")
            cmake_path(ABSOLUTE_PATH _source BASE_DIRECTORY "${_source_dir}" OUTPUT_VARIABLE _path)
        endif()
        if(NOT _path IN_LIST _batchable)
            list(APPEND _kept "${_source}")
        endif()
    endforeach()
    set_property(TARGET ${target} PROPERTY SOURCES ${_kept} ${_batch_files})
    set_property(TARGET ${target} PROPERTY MORVA_BATCHED_SOURCES ${_batchable})
    foreach(_file IN LISTS _batch_files)
        # A class of a source that derives from a type in its anonymous namespace (a test fixture)
        # is no concern inside the one unit that compiles that source, which is what a batch is;
        # the warning assumes an included file is a header that many units include.
        set_source_files_properties("${_file}" TARGET_DIRECTORY ${target} PROPERTIES MORVA_BATCH ON
                                    COMPILE_OPTIONS -Wno-subobject-linkage)
    endforeach()
endfunction()
