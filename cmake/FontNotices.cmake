# The pixel font's notices go with the product: our own notice, which lists the glyph sources,
# and their licence files as they come (found by ui/look/CMakeLists.txt), into the VST3 bundle's
# Contents/Resources and beside the Standalone app. Copied after every link, and a changed
# notice relinks, so the copies never fall behind. Included where the plug-in's targets are
# made, after ui/look.
set(MORVA_NOTICE_FILES
    "${CMAKE_SOURCE_DIR}/assets/font/NOTICE.txt" "${MORVA_GALMURI_LICENCE}" "${MORVA_MPLUS_COPYRIGHT}" "${MORVA_EFONT_COPYRIGHT}")
set(_notice_names FONT-NOTICE.txt Galmuri-LICENSE.txt mplus-bitmap-fonts-copyright.txt efont-unicode-copyright.txt)
set(_notice_targets MORVAEncore_VST3 MORVAEncore_Standalone)
set(_notice_folders "$<TARGET_FILE_DIR:MORVAEncore_VST3>/../Resources" "$<TARGET_FILE_DIR:MORVAEncore_Standalone>")
foreach(_target _folder IN ZIP_LISTS _notice_targets _notice_folders)
    set(_copies)
    foreach(_file _name IN ZIP_LISTS MORVA_NOTICE_FILES _notice_names)
        list(APPEND _copies COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${_file}" "${_folder}/${_name}")
    endforeach()
    add_custom_command(TARGET ${_target} POST_BUILD
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${_folder}" ${_copies}
        VERBATIM)
    set_property(TARGET ${_target} APPEND PROPERTY LINK_DEPENDS ${MORVA_NOTICE_FILES})
endforeach()
