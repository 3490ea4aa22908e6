# SPDX-License-Identifier: MIT
# Fails unless the .exe carries what Windows shows of it: its icon, in each of the eight sizes of
# src/windows/trelvix.ico, and in its Properties a version resource with the project's version, in
# Portuguese; and a manifest that runs it with the user's own rights on Windows 7 to 11. windres
# decompiles the .exe's resource section back into a resource script.
# Usage: cmake -DWINDRES=... -DEXE=... -DVERSION=1.2.3 -P check_identity.cmake
cmake_minimum_required(VERSION 3.18)

execute_process(COMMAND ${WINDRES} -i ${EXE} -O rc
    OUTPUT_VARIABLE resources ERROR_VARIABLE errors RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${WINDRES} could not read the resources of ${EXE}: ${errors}")
endif()
# Join the manifest's quoted lines back into its text.
string(REPLACE "\"\"" "\"" resources "${resources}")
string(REPLACE "\\n\"\n  \"" "\n" resources "${resources}")

string(REPLACE "." ", " numeric_version "${VERSION}")
set(expected
    "LANGUAGE 22, 1\n\n1 VERSIONINFO"
    "FILEVERSION ${numeric_version}, 0"
    "PRODUCTVERSION ${numeric_version}, 0"
    "FILETYPE 0x1\n"
    "BLOCK \"041604B0\""
    "VALUE \"FileDescription\", \"Trelvix - Coloque seu iPod em DFU facilmente\""
    "VALUE \"FileVersion\", \"${VERSION}\""
    "VALUE \"InternalName\", \"trelvix\""
    "VALUE \"CompanyName\", \"Os autores do Trelvix\""
    "VALUE \"LegalCopyright\", \"Copyright (C) Os autores do Trelvix\""
    "VALUE \"OriginalFilename\", \"trelvix.exe\""
    "VALUE \"ProductName\", \"Trelvix\""
    "VALUE \"ProductVersion\", \"${VERSION}\""
    "VALUE \"Translation\", 0x416, 1200"
    "1 24 /* RT_MANIFEST */"
    "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"
    "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>"
    "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>"
    "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>"
    "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>")
string(REGEX MATCHALL "\n[0-9]+ 3 /\\* RT_ICON \\*/" icon_images "${resources}")
list(LENGTH icon_images icon_image_count)
if(NOT icon_image_count EQUAL 8 OR NOT resources MATCHES "\n1 14 /\\* RT_GROUP_ICON \\*/")
    message(SEND_ERROR "${EXE} lacks its icon: ${icon_image_count} images, not 8, or no group")
endif()

foreach(part IN LISTS expected)
    string(FIND "${resources}" "${part}" found)
    if(found EQUAL -1)
        message(SEND_ERROR "${EXE} lacks: ${part}")
    endif()
endforeach()
