# SPDX-License-Identifier: MIT
# What an install puts where, in components so that each package takes its own share:
# a plain install takes the program, its documents and notices, and on Linux its menu entry; the
# tarball takes the portable program instead, and the .deb adds the copyright file and changelog
# Debian requires. On Windows, the ZIP and the installer take the program, the read-me and the
# license.
if(WIN32)
    # Windows users find the program and its documents side by side.
    set(trelvix_bindir .)
else()
    set(trelvix_bindir ${CMAKE_INSTALL_BINDIR})
    set(trelvix_docdir ${CMAKE_INSTALL_DOCDIR})
endif()

install(TARGETS trelvix RUNTIME DESTINATION ${trelvix_bindir} COMPONENT program)
if(WIN32)
    # What the person with the phone reads: the read-me, in Portuguese, and the license; the
    # README and the changelog are for developers. Windows opens only .txt files with Notepad,
    # and Notepad before Windows 10 shows LF line ends as one line; the license has no @NAME@ for
    # configure_file to fill in.
    install(FILES packaging/windows/LEIA-ME.txt DESTINATION . COMPONENT docs)
    configure_file(LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
    install(FILES ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION . COMPONENT notices)
else()
    install(FILES README.md DESTINATION ${trelvix_docdir} COMPONENT docs)
    install(FILES LICENSE CHANGELOG.md DESTINATION ${trelvix_docdir} COMPONENT notices)
    # The pages name the project's page, where to ask for help and report a fault.
    foreach(page IN ITEMS trelvix.1 pt_BR/trelvix.1)
        configure_file(man/${page} man/${page} @ONLY)
    endforeach()
    install(FILES ${PROJECT_BINARY_DIR}/man/trelvix.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT docs)
    install(FILES ${PROJECT_BINARY_DIR}/man/pt_BR/trelvix.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/pt_BR/man1 COMPONENT docs)
endif()
# The menu entry, its icons and its metainfo, for the desktops of Linux and its kin; macOS has
# none of them.
if(UNIX AND NOT APPLE)
    include(${CMAKE_CURRENT_LIST_DIR}/desktop_entry.cmake)
endif()

if(TRELVIX_PORTABLE)
    install(TARGETS trelvix_portable RUNTIME DESTINATION ${trelvix_bindir}
        COMPONENT portable EXCLUDE_FROM_ALL)
endif()
