# SPDX-License-Identifier: MIT
# Writes what the package managers read, from the templates under packaging/: the DNF
# repository's definition always; given a release's SHA256SUMS, its winget manifests, Scoop
# manifest and Homebrew formula (or those CHANNELS names), and fails unless SHA256SUMS has every
# checksum they name; given the repositories' public key, the APT source that carries it. The
# project's page is the repository's on GitHub unless PROJECT_URL names another server's, and the
# repositories are served from the repository's GitHub Pages site unless SITE_URL names another.
# Usage: cmake -DREPOSITORY=<owner/name> -DOUT=<folder> [-DPROJECT_URL=<url>] [-DSITE_URL=<url>]
#        [-DVERSION=<x.y.z> -DSUMS=<SHA256SUMS> [-DCHANNELS=winget;scoop;homebrew]]
#        [-DKEY=<public key, armoured>] -P cmake/package_manager_files.cmake
cmake_minimum_required(VERSION 3.18)
get_filename_component(source_dir ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(templates ${source_dir}/packaging)
if(NOT OUT)
    message(FATAL_ERROR "OUT is not given")
endif()
if(NOT REPOSITORY MATCHES "^([A-Za-z0-9-]+)/([A-Za-z0-9._-]+)$")
    message(FATAL_ERROR "\"${REPOSITORY}\" is not a GitHub repository's owner/name")
endif()
string(TOLOWER "${CMAKE_MATCH_1}" owner)
if(NOT PROJECT_URL)
    set(PROJECT_URL https://github.com/${REPOSITORY})
endif()
if(SITE_URL)
    string(REGEX REPLACE "/+$" "" REPOSITORIES_URL "${SITE_URL}")
else()
    set(REPOSITORIES_URL https://${owner}.github.io/${CMAKE_MATCH_2})
endif()

configure_file(${templates}/dnf/trelvix.repo.in ${OUT}/rpm/trelvix.repo @ONLY)

# deb822 carries the key in the field itself: each line indented, an empty one as ".".
if(KEY)
    file(READ ${KEY} key)
    string(STRIP "${key}" key)
    string(REPLACE "\n\n" "\n.\n" key "${key}")
    string(REPLACE "\n" "\n " SIGNED_BY " ${key}")
    configure_file(${templates}/apt/trelvix.sources.in ${OUT}/apt/trelvix.sources @ONLY)
endif()

if(NOT SUMS)
    return()
endif()
if(NOT VERSION)
    message(FATAL_ERROR "VERSION is not given")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/release_notes.cmake)
trelvix_read_release_notes(${source_dir}/CHANGELOG.md)
if(NOT VERSION IN_LIST trelvix_releases)
    message(FATAL_ERROR "CHANGELOG.md has no entry for ${VERSION}")
endif()
set(RELEASE_DATE ${trelvix_release_${VERSION}_date})
set(RELEASE_PAGE ${PROJECT_URL}/releases/tag/v${VERSION})
set(RELEASE_URL ${PROJECT_URL}/releases/download/v${VERSION})

file(STRINGS ${SUMS} lines)
function(checksum_of file out)
    foreach(line IN LISTS lines)
        if(line MATCHES "^([0-9a-f]+)  (.+)$" AND CMAKE_MATCH_2 STREQUAL file)
            set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "${SUMS} has no checksum of ${file}")
endfunction()
if(NOT DEFINED CHANNELS)
    set(CHANNELS winget scoop homebrew)
endif()
if(winget IN_LIST CHANNELS)
    checksum_of(trelvix-${VERSION}-windows-x86_64-setup.exe SETUP_SHA256)
    checksum_of(trelvix-${VERSION}-windows-x86_64.zip ZIP_SHA256)
    # As winget-pkgs lays its manifests out.
    set(winget ${OUT}/winget/manifests/t/Trelvix/Trelvix/${VERSION})
    foreach(file IN ITEMS Trelvix.Trelvix.yaml Trelvix.Trelvix.installer.yaml
            Trelvix.Trelvix.locale.en-US.yaml Trelvix.Trelvix.locale.pt-BR.yaml)
        configure_file(${templates}/winget/${file}.in ${winget}/${file} @ONLY)
    endforeach()
endif()
if(scoop IN_LIST CHANNELS)
    checksum_of(trelvix-${VERSION}-windows-x86_64.zip ZIP_SHA256)
    configure_file(${templates}/scoop/trelvix.json.in ${OUT}/scoop/bucket/trelvix.json @ONLY)
endif()
if(homebrew IN_LIST CHANNELS)
    checksum_of(trelvix-${VERSION}.tar.gz SOURCE_SHA256)
    configure_file(${templates}/homebrew/trelvix.rb.in ${OUT}/homebrew/Formula/trelvix.rb @ONLY)
endif()
