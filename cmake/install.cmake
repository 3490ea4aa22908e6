# SPDX-License-Identifier: MIT
# What an install puts where, in components so that each package takes its own share:
# a plain install takes the program, its documents and notices; the tarball takes the portable
# program instead, and the .deb adds the copyright file and changelog Debian requires. On
# Windows, the ZIP and the installer take the program, the read-me and the notices.
if(WIN32)
    # Windows users find the program and its documents side by side.
    set(trelvix_bindir .)
else()
    set(trelvix_bindir ${CMAKE_INSTALL_BINDIR})
    set(trelvix_docdir ${CMAKE_INSTALL_DOCDIR})
endif()

install(TARGETS trelvix RUNTIME DESTINATION ${trelvix_bindir} COMPONENT program)
if(WIN32)
    # For the person with the phone, in Portuguese; the README is for developers. Windows opens
    # only .txt files with Notepad, and Notepad before Windows 10 shows LF line ends as one line;
    # the text has no @NAME@ for configure_file to fill in.
    install(FILES packaging/windows/LEIA-ME.txt DESTINATION . COMPONENT docs)
    foreach(notice IN ITEMS LICENSE CHANGELOG)
        set(source ${PROJECT_SOURCE_DIR}/${notice})
        if(notice STREQUAL "CHANGELOG")
            set(source ${source}.md)
        endif()
        configure_file(${source} ${notice}.txt @ONLY NEWLINE_STYLE CRLF)
        install(FILES ${PROJECT_BINARY_DIR}/${notice}.txt DESTINATION . COMPONENT notices)
    endforeach()
else()
    install(FILES README.md DESTINATION ${trelvix_docdir} COMPONENT docs)
    install(FILES LICENSE CHANGELOG.md DESTINATION ${trelvix_docdir} COMPONENT notices)
    install(FILES man/trelvix.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT docs)
    install(FILES man/pt_BR/trelvix.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/pt_BR/man1
        COMPONENT docs)
endif()

if(TRELVIX_PORTABLE)
    install(TARGETS trelvix_portable RUNTIME DESTINATION ${trelvix_bindir}
        COMPONENT portable EXCLUDE_FROM_ALL)
endif()
