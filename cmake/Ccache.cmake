# Compile through ccache when it is installed: CI rebuilds the JUCE modules from a clean clone,
# and a warm cache turns that into a link step.
find_program(MORVA_CCACHE ccache)
if(MORVA_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_C_COMPILER_LAUNCHER "${MORVA_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${MORVA_CCACHE}")
    message(STATUS "Compiling through ${MORVA_CCACHE}")
endif()
