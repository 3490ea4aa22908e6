# SPDX-License-Identifier: MIT
# Fails unless the .exe imports no DLL beyond Windows' own, carries no symbols and stays under
# 1 MB, so that it runs on a PC without MinGW and ships no more than it needs.
# Usage: cmake -DOBJDUMP=... -DEXE=... -P check_exe.cmake
cmake_minimum_required(VERSION 3.18)
set(windows_own kernel32.dll msvcrt.dll)

execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${OBJDUMP} could not read ${EXE}")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
if(NOT imports)
    message(FATAL_ERROR "no imports found in ${EXE}: is it a Windows program?")
endif()
foreach(import IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${import}")
    string(TOLOWER "${dll}" dll)
    if(NOT dll IN_LIST windows_own)
        message(SEND_ERROR "${EXE} needs ${dll}, which Windows does not provide")
    endif()
endforeach()

string(FIND "${headers}" "symbols stripped" stripped)
if(stripped EQUAL -1)
    message(SEND_ERROR "${EXE} is not stripped")
endif()

file(SIZE ${EXE} size)
if(size GREATER_EQUAL 1048576)
    message(SEND_ERROR "${EXE} has grown to ${size} bytes, over 1 MB")
endif()
