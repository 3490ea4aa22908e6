# SPDX-License-Identifier: MIT
# Runs the Windows program with "S" and Enter on a pipe, as a wrapper would, and fails unless it
# exits with 0 and writes exactly the expected bytes (its texts, with Windows line ends), then
# the command interpreter's pause prompt, in the system's language, and nothing more.
# cmake -DPROGRAM=<.exe> -DEXPECTED=<file> -DWORK_DIR=<dir> [-DLAUNCHER=<wine>] -P ...
cmake_minimum_required(VERSION 3.18)

file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/consent.txt "S\n")
# Started by its whole path in the host's own form, as Windows, given a path with slashes, may
# not find it.
get_filename_component(program "${PROGRAM}" ABSOLUTE)
file(TO_NATIVE_PATH "${program}" program)
execute_process(COMMAND ${LAUNCHER} ${program}
    INPUT_FILE ${WORK_DIR}/consent.txt
    OUTPUT_VARIABLE output
    RESULT_VARIABLE status
    TIMEOUT 120)
if(NOT status STREQUAL "0")
    message(FATAL_ERROR "The program ended with ${status}, not 0")
endif()

file(READ ${EXPECTED} expected)
string(LENGTH "${expected}" expected_length)
string(SUBSTRING "${output}" 0 ${expected_length} head)
if(NOT head STREQUAL expected)
    file(WRITE ${WORK_DIR}/piped_run.out "${output}")
    message(FATAL_ERROR "The output differs from ${EXPECTED}; it is in ${WORK_DIR}/piped_run.out")
endif()

string(SUBSTRING "${output}" ${expected_length} -1 pause)
string(REGEX REPLACE "\r\n$" "" pause_prompt "${pause}")
if(pause_prompt STREQUAL "" OR pause_prompt MATCHES "[\r\n]")
    message(FATAL_ERROR "After the texts came \"${pause}\", not one line of the pause's prompt")
endif()
message(STATUS "The piped run wrote the expected bytes, then the pause's \"${pause_prompt}\"")
