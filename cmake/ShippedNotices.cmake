# Every notice the plug-in owes goes with it, into the VST3 bundle's Contents/Resources and beside
# the Standalone app, after every link of either: our font notice, which lists the glyph sources,
# and the notices of everything of others that the binaries are made of, found from what the build
# read (tools/notices/: the linker's record of each binary, ninja's graph and deps log) and taken
# from the installed packages and unpacked trees, never committed. With them go the notice that
# JUCE is changed, told from our patch files (scripts/patches/), and the full text of every
# licence of Debian's common-licenses folder that a notice points to. Nothing of others ships
# without a notice: a file with none stops the build. Included where the plug-in's targets are
# made, after ui/look.
if(NOT CMAKE_GENERATOR MATCHES "Ninja")
    message(FATAL_ERROR "The shipped notices are found from ninja's records: configure with -G Ninja")
endif()
set(_notice_dir "${CMAKE_BINARY_DIR}/notices")
set(_notice_targets MORVAEncore_VST3 MORVAEncore_Standalone)
set(_notice_folders "$<TARGET_FILE_DIR:MORVAEncore_VST3>/../Resources" "$<TARGET_FILE_DIR:MORVAEncore_Standalone>")
set(MORVA_LINKER_RECORDS)
foreach(_target IN LISTS _notice_targets)
    # The linker's own list of every object, archive and library it read for this binary.
    target_link_options(${_target} PRIVATE "LINKER:--dependency-file=${_notice_dir}/${_target}.link.d")
    list(APPEND MORVA_LINKER_RECORDS "${_notice_dir}/${_target}.link.d")
endforeach()
set(_ship_args --build-dir "${CMAKE_BINARY_DIR}" --ninja "${CMAKE_MAKE_PROGRAM}" --own-folder "${CMAKE_SOURCE_DIR}"
               --others-folder "${CMAKE_SOURCE_DIR}/.deps"
               --own "${CMAKE_SOURCE_DIR}/assets/font/NOTICE.txt=FONT-NOTICE.txt"
               --juce-patches "${CMAKE_SOURCE_DIR}/scripts/patches"
               # The README chooses the GPL-3 for the VST3 SDK's interfaces, whose own licence
               # file gives only a web address for it.
               --licence-text GPL-3)
foreach(_record IN LISTS MORVA_LINKER_RECORDS)
    list(APPEND _ship_args --linker-record "${_record}")
endforeach()
foreach(_folder IN LISTS _notice_folders)
    list(APPEND _ship_args --into "${_folder}")
endforeach()
file(GLOB _notice_tools CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/notices/*.py")
file(GLOB _juce_patches CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/scripts/patches/*.patch")
foreach(_target IN LISTS _notice_targets)
    # The linker writes its record but makes no folder for it.
    add_custom_command(TARGET ${_target} PRE_LINK COMMAND "${CMAKE_COMMAND}" -E make_directory "${_notice_dir}" VERBATIM)
    add_custom_command(TARGET ${_target} POST_BUILD
        COMMAND "${MORVA_ASSET_PYTHON}" "${CMAKE_SOURCE_DIR}/tools/notices/ship_notices.py" ${_ship_args}
        VERBATIM)
    # A changed notice, notice tool or patch file relinks, so that the copies never fall behind;
    # and so does a changed build graph (build.ninja is only rewritten when it changes), which is
    # where a new input of a generated file, a new glyph source or a new patch file say, first shows.
    set_property(TARGET ${_target} APPEND PROPERTY LINK_DEPENDS
        "${CMAKE_SOURCE_DIR}/assets/font/NOTICE.txt" ${_notice_tools} ${_juce_patches} "${CMAKE_BINARY_DIR}/build.ninja")
endforeach()
