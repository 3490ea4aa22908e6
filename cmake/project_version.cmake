# SPDX-License-Identifier: MIT
# The project's version as project() in CMakeLists.txt sets it: the one place that reads it for
# what runs outside a build (the release check, .ci/ and the workflows). Run as a script, it
# prints it:
#   cmake [-DSOURCE_DIR=<project>] -P cmake/project_version.cmake
function(trelvix_project_version source_dir out)
    file(READ ${source_dir}/CMakeLists.txt project_file)
    if(NOT project_file MATCHES "project\\(trelvix[^)]*VERSION ([0-9]+\\.[0-9]+\\.[0-9]+)")
        message(FATAL_ERROR "No version found in the project() of ${source_dir}/CMakeLists.txt")
    endif()
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT SOURCE_DIR)
        get_filename_component(SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
    endif()
    trelvix_project_version(${SOURCE_DIR} version)
    # To standard output, which message() does not write to.
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${version})
endif()
