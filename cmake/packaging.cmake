# SPDX-License-Identifier: MIT
# Release packages: an installer and a ZIP for Windows users, a portable .tar.gz, a .deb and an
# .rpm for Linux. Two builds of one commit give the same bytes: every file is dated when the commit was
# made, and what the archives record beyond the files is normalised.
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR ${TRELVIX_PUBLISHER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
# Lines short enough for Debian's package lists.
set(CPACK_PACKAGE_DESCRIPTION "\
Trelvix coaches you, in Portuguese, through the Home and Power button
sequence that puts into DFU mode an iPhone 6s or earlier (the first iPhone
SE included), any iPod touch, or an iPad with a Home button: hold Home and
Power together for ten seconds, then release Power and hold Home alone for
ten seconds more. It counts both phases on the terminal, one number a
second, and says when to let go of Power. It never talks to the device.
The iPhone 7 and later do not use this sequence: the iPhone 7 and 7 Plus
take the side button and volume down, and the iPhone 8, 8 Plus and SE (2nd
and 3rd generation), though they have a Home button, take volume up, volume
down, then the side button.")
set(CPACK_PACKAGE_CONTACT "Trelvix developers <maintainers@trelvix.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL ${TRELVIX_PROJECT_URL})
# MinGW's linker strips the .exe already (windows_program.cmake), and strip again would date its
# header: the .exe shipped is the one built and tested.
if(NOT WIN32)
    set(CPACK_STRIP_FILES ON)
endif()
# Named for the system and architecture, in one spelling whichever toolchain built it.
set(architecture ${CMAKE_SYSTEM_PROCESSOR})
if(architecture MATCHES "^(AMD64|amd64|x64|x86_64)$")
    set(architecture x86_64)
endif()
string(TOLOWER "${CMAKE_SYSTEM_NAME}-${architecture}" CPACK_SYSTEM_NAME)

include(${CMAKE_CURRENT_LIST_DIR}/release_notes.cmake)
trelvix_read_release_notes(${PROJECT_SOURCE_DIR}/CHANGELOG.md)
trelvix_source_date_epoch(CPACK_TRELVIX_SOURCE_DATE_EPOCH)

# Each package's SHA-256 beside it, in <package>.sha256; .ci/run gathers them in SHA256SUMS.
set(CPACK_PACKAGE_CHECKSUM SHA256)

# Each generator installs its own components into one tree (package_per_generator.cmake).
set(CPACK_TRELVIX_BINARY_DIR ${PROJECT_BINARY_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_per_generator.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/normalize_package_tree.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/finish_packages.cmake)
find_program(STRIP_NONDETERMINISM strip-nondeterminism)
set(CPACK_TRELVIX_STRIP_NONDETERMINISM ${STRIP_NONDETERMINISM})
set(CPACK_TRELVIX_PORTABLE ${TRELVIX_PORTABLE})
set(CPACK_TRELVIX_OBJCOPY ${CMAKE_OBJCOPY})

# GNU tar can sort an archive's entries; another tar leaves the tarball as cpack made it.
foreach(candidate gtar tar)
    find_program(TRELVIX_TAR_${candidate} ${candidate})
    if(TRELVIX_TAR_${candidate})
        execute_process(COMMAND ${TRELVIX_TAR_${candidate}} --version
            OUTPUT_VARIABLE tar_version ERROR_QUIET)
        if(tar_version MATCHES "GNU tar")
            set(CPACK_TRELVIX_GNU_TAR ${TRELVIX_TAR_${candidate}})
            break()
        endif()
    endif()
endforeach()

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    include(${CMAKE_CURRENT_LIST_DIR}/windows_installer.cmake)
elseif(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(CPACK_GENERATOR TGZ)
else()
    set(CPACK_GENERATOR TGZ DEB)
    include(${CMAKE_CURRENT_LIST_DIR}/debian_files.cmake)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
    find_program(DPKG_DEB dpkg-deb)
    set(CPACK_TRELVIX_DPKG_DEB ${DPKG_DEB})
    find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
    if(DPKG_SHLIBDEPS)
        set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    else()
        set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
    endif()
    include(${CMAKE_CURRENT_LIST_DIR}/rpm_package.cmake)
endif()
include(CPack)
