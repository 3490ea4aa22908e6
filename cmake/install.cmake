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
    # For the person with the phone, in Portuguese; the README is for developers. A LICENSE
    # without an extension would ask Windows users what to open it with.
    install(FILES packaging/windows/LEIA-ME.txt DESTINATION . COMPONENT docs)
    install(FILES LICENSE DESTINATION . RENAME LICENSE.txt COMPONENT notices)
    install(FILES CHANGELOG.md DESTINATION . COMPONENT notices)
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
