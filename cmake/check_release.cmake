# SPDX-License-Identifier: MIT
# Fails unless TAG is "v" and the project's version, and CHANGELOG.md has that release's entry;
# writes the entry's items to NOTES, which the GitHub Release shows, and prints them.
# Usage: cmake -DTAG=v1.2.3 -DNOTES=<file> [-DSOURCE_DIR=<project>] -P cmake/check_release.cmake
cmake_minimum_required(VERSION 3.18)
if(SOURCE_DIR)
    set(source_dir ${SOURCE_DIR})
else()
    get_filename_component(source_dir ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
endif()

file(READ ${source_dir}/CMakeLists.txt project_file)
if(NOT project_file MATCHES "project\\(trelvix[^)]*VERSION ([0-9]+\\.[0-9]+\\.[0-9]+)")
    message(FATAL_ERROR "No version found in the project() of ${source_dir}/CMakeLists.txt")
endif()
set(version ${CMAKE_MATCH_1})
if(NOT TAG STREQUAL "v${version}")
    message(FATAL_ERROR "The tag \"${TAG}\" does not name this version: it must be v${version}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/release_notes.cmake)
trelvix_read_release_notes(${source_dir}/CHANGELOG.md)
if(NOT version IN_LIST trelvix_releases)
    message(FATAL_ERROR "CHANGELOG.md has no entry \"## ${version} - <YYYY-MM-DD>\"")
endif()
file(WRITE ${NOTES} "${trelvix_release_${version}_notes}\n")
message(STATUS "Release ${version} of ${trelvix_release_${version}_date}; its notes:\n"
    "${trelvix_release_${version}_notes}")
