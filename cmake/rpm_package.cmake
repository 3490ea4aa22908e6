# SPDX-License-Identifier: MIT
# The .rpm, for Fedora, RHEL and their kin, by CPack's RPM generator: the dynamically linked
# program, as the .deb's, with the same documents, and a changelog made from CHANGELOG.md. Two
# builds of one commit give the same bytes: the build time, the file times and the build host are
# fixed, and no build-id links are added, which could only clash with the system's.
find_program(RPMBUILD rpmbuild)
if(NOT RPMBUILD)
    message(WARNING "rpmbuild (Debian's rpm) was not found: no .rpm is made")
    return()
endif()
list(APPEND CPACK_GENERATOR RPM)
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP "Applications/System")
set(CPACK_RPM_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RPM_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_PACKAGE_RELOCATABLE OFF)
# The folders of the manual pages, the menu entries and the metainfo belong to the system's
# filesystem package, and the icon theme's to the theme's package, which the icons need.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/man /usr/share/man/man1 /usr/share/man/pt_BR /usr/share/man/pt_BR/man1
    /usr/share/applications /usr/share/metainfo /usr/share/icons /usr/share/icons/hicolor
    /usr/share/icons/hicolor/scalable /usr/share/icons/hicolor/scalable/apps)
foreach(size IN LISTS TRELVIX_ICON_SIZES)
    list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
        /usr/share/icons/hicolor/${size}x${size} /usr/share/icons/hicolor/${size}x${size}/apps)
endforeach()
set(CPACK_RPM_PACKAGE_REQUIRES hicolor-icon-theme)
set(CPACK_RPM_SPEC_MORE_DEFINE "%define _buildhost reproducible
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _build_id_links none")

# One entry a release, dated on the day CHANGELOG.md gives it.
set(changelog)
foreach(version IN LISTS trelvix_releases)
    trelvix_format_release_date(${version} "%a %b %d %Y" date)
    string(REPLACE "\n  " "\n" notes "${trelvix_release_${version}_notes}")
    string(APPEND changelog "* ${date} ${CPACK_PACKAGE_CONTACT} - ${version}-1\n${notes}\n\n")
endforeach()
file(WRITE ${PROJECT_BINARY_DIR}/rpm/changelog "${changelog}")
set(CPACK_RPM_CHANGELOG_FILE ${PROJECT_BINARY_DIR}/rpm/changelog)
