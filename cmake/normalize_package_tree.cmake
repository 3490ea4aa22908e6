# SPDX-License-Identifier: MIT
# Run by cpack on the tree it is about to pack, for what no CPack option does: a Windows program
# is signed when a certificate was given; the installer's list of files is written; the Linux
# programs lose the compiler's notes, which strip leaves and lintian flags (Debian's dh_strip
# takes them out too); and the .deb's manual pages and long documents are compressed, which
# CPack's DEB generator does not do. The files' permissions are install()'s.
set(tree ${CPACK_TEMPORARY_DIRECTORY})
include(${CMAKE_CURRENT_LIST_DIR}/authenticode.cmake)
file(GLOB_RECURSE windows_programs LIST_DIRECTORIES false ${tree}/*.exe)
foreach(program IN LISTS windows_programs)
    trelvix_sign_if_asked(${program})
endforeach()
if(CPACK_GENERATOR STREQUAL "NSIS")
    include(${CMAKE_CURRENT_LIST_DIR}/installer_include.cmake)
    set(CPACK_TRELVIX_INSTALLER_FILES ${CPACK_TOPLEVEL_DIRECTORY}/trelvix_files.nsh)
    trelvix_write_installer_include(${tree} ${CPACK_TRELVIX_INSTALLER_FILES})
    # makensis on Windows splits a path at backslashes only; Debian's takes them as well.
    foreach(path IN ITEMS CPACK_TRELVIX_INSTALLER_FILES CPACK_NSIS_MUI_ICON CPACK_NSIS_MUI_UNIICON
            CPACK_TRELVIX_WIZARD_BITMAP)
        string(REPLACE "/" "\\" ${path} "${${path}}")
    endforeach()
endif()
if(NOT CMAKE_HOST_UNIX)
    return()
endif()
# CMake applies the umask of whoever builds to the folders it makes, whatever
# CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS says.
execute_process(COMMAND find ${tree} -type d -exec chmod 0755 {} +)
file(GLOB_RECURSE files LIST_DIRECTORIES false ${tree}/*)
set(programs ${files})
list(FILTER programs INCLUDE REGEX "/bin/[^/]+$")
foreach(program IN LISTS programs)
    if(CPACK_TRELVIX_OBJCOPY)
        execute_process(COMMAND ${CPACK_TRELVIX_OBJCOPY} --remove-section=.comment ${program}
            RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "objcopy could not remove the compiler notes from ${program}")
        endif()
    endif()
endforeach()

function(compress)
    foreach(file IN LISTS ARGN)
        execute_process(COMMAND gzip -9nf ${file} RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "gzip could not compress ${file}")
        endif()
    endforeach()
endfunction()

# Debian wants the manual pages compressed, and every document over 4 kB but the copyright file;
# the .rpm's manual pages are compressed too, which Debian's rpmbuild cannot do (its
# brp-compress does not run under dash).
if(CPACK_GENERATOR STREQUAL "RPM")
    # rpm keeps each file's time, and brings down to SOURCE_DATE_EPOCH only a later one.
    execute_process(COMMAND find ${tree} -exec touch -h -d @$ENV{SOURCE_DATE_EPOCH} {} +
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "touch could not date the files of ${tree}")
    endif()
    file(GLOB_RECURSE pages LIST_DIRECTORIES false ${tree}/*/share/man/*.[1-9])
    compress(${pages})
endif()
if(CPACK_GENERATOR STREQUAL "DEB")
    set(to_compress)
    foreach(file IN LISTS files)
        file(SIZE ${file} size)
        if(file MATCHES "/share/man/.*\\.[1-9]$" OR
           (file MATCHES "/share/doc/[^/]+/[^/]+$" AND NOT file MATCHES "/copyright$|\\.gz$"
            AND size GREATER 4096))
            list(APPEND to_compress ${file})
        endif()
    endforeach()
    compress(${to_compress})
endif()
