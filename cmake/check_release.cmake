# SPDX-License-Identifier: MIT
# Fails unless CHANGELOG.md has the entry of the project's version and, when a TAG is given, the
# tag is "v" and that version; writes the entry's items to NOTES, which the GitHub Release shows,
# and prints them. Without a TAG it checks what a tag of this version would need, as the release
# workflow does on a push that publishes nothing.
# Usage: cmake [-DTAG=v1.2.3] -DNOTES=<file> [-DSOURCE_DIR=<project>] -P cmake/check_release.cmake
cmake_minimum_required(VERSION 3.18)
if(SOURCE_DIR)
    set(source_dir ${SOURCE_DIR})
else()
    get_filename_component(source_dir ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/project_version.cmake)
trelvix_project_version(${source_dir} version)
if(DEFINED TAG AND NOT TAG STREQUAL "" AND NOT TAG STREQUAL "v${version}")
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
