# Stages the coffee-break web app for packing and for the browser tests: assets/web/ as it is,
# plus the QR encoder from Debian's node-qrcode-generator, which is copied in at build time and
# never committed. The staged tree is ${KILN_WEB_STAGE}; ${KILN_WEB_STAMP} is touched after each
# complete staging, so a packing step can depend on it.
set(KILN_WEB_SOURCE ${PROJECT_SOURCE_DIR}/assets/web)
set(KILN_WEB_STAGE ${CMAKE_BINARY_DIR}/web)
set(KILN_WEB_STAMP ${CMAKE_BINARY_DIR}/web.stamp)
set(KILN_APP_FOLDER kiln-v0.1-20260929)

find_file(KILN_QRCODE_JS qrcode.js
    PATHS /usr/share/javascript/qrcode-generator /usr/share/nodejs/qrcode-generator
    NO_DEFAULT_PATH)
if(NOT KILN_QRCODE_JS)
    message(FATAL_ERROR "qrcode.js of node-qrcode-generator not found: run scripts/setup")
endif()

# Node runs the app's tests and the benchmark of its computer player.
find_program(MORVA_NODE NAMES node nodejs)
if(NOT MORVA_NODE)
    message(FATAL_ERROR "node not found: run scripts/setup")
endif()

file(GLOB_RECURSE KILN_WEB_FILES CONFIGURE_DEPENDS ${KILN_WEB_SOURCE}/*)
add_custom_command(
    OUTPUT ${KILN_WEB_STAMP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${KILN_WEB_STAGE}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${KILN_WEB_SOURCE} ${KILN_WEB_STAGE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KILN_WEB_STAGE}/${KILN_APP_FOLDER}/vendor
    COMMAND ${CMAKE_COMMAND} -E copy ${KILN_QRCODE_JS} ${KILN_WEB_STAGE}/${KILN_APP_FOLDER}/vendor/qrcode.js
    COMMAND ${CMAKE_COMMAND} -E touch ${KILN_WEB_STAMP}
    DEPENDS ${KILN_WEB_FILES} ${KILN_QRCODE_JS}
    COMMENT "Staging the coffee-break web app"
    VERBATIM)
add_custom_target(kiln_web_app ALL DEPENDS ${KILN_WEB_STAMP})
