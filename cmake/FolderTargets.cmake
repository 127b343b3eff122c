# Each folder of game/, coffee/ and ui/ is a library of its own that sees the headers of the
# folders it lists and no others, so an include that crosses an unlisted boundary fails to build.
# Includes name headers as "folder/File.h" (game/), as a bare "File.h" (ui/, coffee/) or from the
# top ("engine/File.h"); a folder added as an include path would show its neighbours under the
# same root, so each library instead gets a view: a folder of its own in the build tree holding
# links to just what it offers, under the names the includes use.

# morva_expose(<target> <base> <item>...): each <item> (a folder or a header under <base>, a
# path of the checkout) becomes includable as "<item>..." for <target> and whatever links it.
function(morva_expose target base)
    set(_view "${CMAKE_BINARY_DIR}/include-views/${target}")
    file(REMOVE_RECURSE "${_view}")
    foreach(_item IN LISTS ARGN)
        get_filename_component(_parent "${_view}/${_item}" DIRECTORY)
        file(MAKE_DIRECTORY "${_parent}")
        file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${base}/${_item}" "${_view}/${_item}" SYMBOLIC)
    endforeach()
    get_target_property(_type ${target} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE "${_view}")
    else()
        target_include_directories(${target} PUBLIC "${_view}")
    endif()
endfunction()

# The headers directly in a folder (not its subfolders), as names relative to it.
function(morva_folder_headers out folder)
    file(GLOB _headers RELATIVE "${CMAKE_SOURCE_DIR}/${folder}" CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.h")
    set(${out} "${_headers}" PARENT_SCOPE)
endfunction()

# The JUCE usage of the plug-in's shared code (its modules' and the JuceHeader's include paths and
# settings) and nothing else of it: read from its own properties and those of the JUCE targets it
# links, not from everything it links, since it links every folder's library.
function(morva_borrow_juce_only target)
    if(NOT TARGET morva_juce_usage)
        add_library(morva_juce_usage INTERFACE)
        string(REPLACE "." "\\." _source "${CMAKE_SOURCE_DIR}")
        get_target_property(_dirs MORVAEncore INCLUDE_DIRECTORIES)
        list(FILTER _dirs EXCLUDE REGEX "^${_source}(/.*)?$")
        get_target_property(_definitions MORVAEncore COMPILE_DEFINITIONS)
        get_target_property(_links MORVAEncore LINK_LIBRARIES)
        list(FILTER _links INCLUDE REGEX "^juce::")
        list(FILTER _links EXCLUDE REGEX "^juce::juce_recommended_")
        foreach(_link IN LISTS _links)
            list(APPEND _dirs "$<TARGET_PROPERTY:${_link},INTERFACE_INCLUDE_DIRECTORIES>")
            list(APPEND _definitions "$<TARGET_PROPERTY:${_link},INTERFACE_COMPILE_DEFINITIONS>")
        endforeach()
        target_include_directories(morva_juce_usage INTERFACE ${_dirs})
        target_compile_definitions(morva_juce_usage INTERFACE ${_definitions})
    endif()
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:morva_juce_usage,INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:morva_juce_usage,INTERFACE_COMPILE_DEFINITIONS>)
    target_compile_features(${target} PRIVATE cxx_std_20)
endfunction()

# morva_folder_library(<target> SOURCES <file>... [UI]): an object library of the plug-in's
# shared code, compiled against JUCE. UI libraries are compiled as the plug-in's own sources
# were (JUCE's recommended flags and warnings, hidden symbols); the game's with its warning set.
function(morva_folder_library target)
    cmake_parse_arguments(arg "UI" "" "SOURCES" ${ARGN})
    add_library(${target} OBJECT ${arg_SOURCES})
    morva_borrow_juce_only(${target})
    if(arg_UI)
        target_link_libraries(${target} PRIVATE juce::juce_recommended_config_flags juce::juce_recommended_warning_flags)
        set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
    endif()
    target_link_libraries(MORVAEncore PRIVATE ${target})
endfunction()
