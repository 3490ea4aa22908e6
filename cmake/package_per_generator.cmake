# SPDX-License-Identifier: MIT
# Read by cpack for each generator, before it installs anything.

# Every file, directory and archive member is dated when the commit was made: cpack dates the
# .deb's members and both archives' entries from SOURCE_DATE_EPOCH.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_TRELVIX_SOURCE_DATE_EPOCH})

if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_TRELVIX_RELEASE_NOTED)
    message(FATAL_ERROR "CHANGELOG.md has no entry for version ${CPACK_PACKAGE_VERSION}: the "
        ".deb's changelog would not tell of it")
endif()

if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_FILE_NAME}-setup)
endif()

# Which install components go into the package. The tarball is for any x86-64 Linux, so it takes
# the statically linked program; the .deb keeps Debian's dynamic linking and carries the
# copyright file and changelog in Debian's forms instead of LICENSE and CHANGELOG.md. Each
# Linux package takes the menu entry, which a Windows or macOS build does not make.
if(CPACK_GENERATOR STREQUAL "DEB")
    set(components program docs debian desktop)
elseif(CPACK_GENERATOR STREQUAL "TGZ" AND CPACK_TRELVIX_PORTABLE)
    set(components portable docs notices desktop)
else()
    set(components program docs notices desktop)
endif()
set(CPACK_INSTALL_CMAKE_PROJECTS)
foreach(component IN LISTS components)
    list(APPEND CPACK_INSTALL_CMAKE_PROJECTS ${CPACK_TRELVIX_BINARY_DIR} trelvix ${component} /)
endforeach()
