# SPDX-License-Identifier: MIT
# The two files Debian requires of a package beside its program: a machine-readable copyright
# file, made from LICENSE, and a changelog in Debian's format, made from CHANGELOG.md.
set(debian_dir ${PROJECT_BINARY_DIR}/debian)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md)

# Debian calls the MIT license "Expat"; its text follows, indented, with "." for blank lines.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(STRIP "${license}" license)
string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" license_terms "${license}")
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${license}")
set(copyright_holders ${CMAKE_MATCH_1})
string(REPLACE "\n\n" "\n.\n" license_terms "${license_terms}")
string(REPLACE "\n" "\n " license_terms "${license_terms}")
file(WRITE ${debian_dir}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}
Upstream-Contact: ${CPACK_PACKAGE_CONTACT}
Source: ${TRELVIX_PROJECT_URL}

Files: *
Copyright: ${copyright_holders}
License: Expat

License: Expat
 ${license_terms}
")

# One Debian entry a release, dated at midnight UTC of the day CHANGELOG.md gives it.
# A version without its entry still builds, but its .deb is not made (package_per_generator.cmake).
if(trelvix_release_${PROJECT_VERSION}_date)
    set(CPACK_TRELVIX_RELEASE_NOTED ON)
else()
    set(CPACK_TRELVIX_RELEASE_NOTED OFF)
    message(WARNING "CHANGELOG.md has no entry \"## ${PROJECT_VERSION} - <YYYY-MM-DD>\" for "
        "this version, which the .deb's changelog needs")
endif()
set(changelog)
foreach(version IN LISTS trelvix_releases)
    set(notes "\n${trelvix_release_${version}_notes}")
    string(REPLACE "\n  " "\n    " notes "${notes}")
    string(REPLACE "\n- " "\n  * " notes "${notes}")
    trelvix_format_release_date(${version} "%a, %d %b %Y %H:%M:%S +0000" date)
    string(APPEND changelog "${PROJECT_NAME} (${version}) unstable; urgency=medium\n${notes}\n\n"
        " -- ${CPACK_PACKAGE_CONTACT}  ${date}\n\n")
endforeach()
string(STRIP "${changelog}" changelog)
file(WRITE ${debian_dir}/changelog "${changelog}\n")

# Debian wants both compressed at the most, with no name or time in the header.
find_program(GZIP gzip REQUIRED)
execute_process(COMMAND ${GZIP} -9nf ${debian_dir}/changelog RESULT_VARIABLE gzip_failed)
if(gzip_failed)
    message(FATAL_ERROR "gzip could not compress ${debian_dir}/changelog")
endif()

install(FILES ${debian_dir}/copyright ${debian_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
    COMPONENT debian EXCLUDE_FROM_ALL)
