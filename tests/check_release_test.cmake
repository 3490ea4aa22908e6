# SPDX-License-Identifier: MIT
# The release workflow's first step: a tag that names another version, or a version without its
# CHANGELOG.md entry, stops the release; this project's tag gives the entry as the notes. Without
# a tag, as on a push that only rehearses the release, the entry is still needed.
# Usage: cmake -DSOURCE_DIR=<project> -DVERSION=<its version> -DWORK_DIR=<dir> -P ...
cmake_minimum_required(VERSION 3.18)
set(check ${SOURCE_DIR}/cmake/check_release.cmake)

function(release_check tag source_dir expect_success)
    file(REMOVE ${WORK_DIR}/notes.md)
    execute_process(COMMAND ${CMAKE_COMMAND} "-DTAG=${tag}" -DNOTES=${WORK_DIR}/notes.md
            -DSOURCE_DIR=${source_dir} -P ${check}
        OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE failed)
    if(expect_success AND failed)
        message(SEND_ERROR "\"${tag}\" in ${source_dir} was refused: ${output}")
    elseif(NOT expect_success AND NOT failed)
        message(SEND_ERROR "\"${tag}\" in ${source_dir} was let through")
    endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/unnoted)
file(WRITE ${WORK_DIR}/unnoted/CMakeLists.txt "project(trelvix\n    VERSION 2.0.0\n    LANGUAGES CXX)\n")
file(WRITE ${WORK_DIR}/unnoted/CHANGELOG.md "# Changelog\n\n## 1.0.0 - 2026-12-18\n\n- First.\n")

foreach(tag IN ITEMS v${VERSION} "")
    release_check("${tag}" ${SOURCE_DIR} TRUE)
    file(READ ${WORK_DIR}/notes.md notes)
    if(NOT notes MATCHES "^- First release")
        message(SEND_ERROR "The notes for \"${tag}\" are not the entry's items: ${notes}")
    endif()
endforeach()
release_check(${VERSION} ${SOURCE_DIR} FALSE)
release_check(v${VERSION}.1 ${SOURCE_DIR} FALSE)
release_check(v2.0.0 ${WORK_DIR}/unnoted FALSE)
release_check(v1.0.0 ${WORK_DIR}/unnoted FALSE)
release_check("" ${WORK_DIR}/unnoted FALSE)
