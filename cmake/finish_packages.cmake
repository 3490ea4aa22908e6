# SPDX-License-Identifier: MIT
# Run by cpack on each package it has made, before it writes the package's checksum: to take out
# what depends on the file system and the user it was built by, which no CPack option does
# (archives list their entries in the order the file system gives them and record their owner,
# the ZIP their times and owner in extra fields, and the .deb's Installed-Size counts what
# directories take on disk), and to sign the Windows installer when a certificate was given.
set(epoch $ENV{SOURCE_DATE_EPOCH})

# The tarball again, from the same tree, with its entries sorted by name and owned by root.
function(repack_tarball tarball)
    if(NOT CPACK_TRELVIX_GNU_TAR)
        message(WARNING "GNU tar is not installed, so ${tarball} lists its entries in the order "
            "of the file system it was built on")
        return()
    endif()
    get_filename_component(tree_parent ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY)
    get_filename_component(tree_name ${CPACK_TEMPORARY_DIRECTORY} NAME)
    execute_process(
        COMMAND ${CPACK_TRELVIX_GNU_TAR} --create --format=gnu --sort=name --mtime=@${epoch}
            --owner=0 --group=0 --numeric-owner -C ${tree_parent} ${tree_name}
        COMMAND gzip -9n
        OUTPUT_FILE ${tarball}
        RESULTS_VARIABLE results)
    if(NOT results STREQUAL "0;0")
        message(FATAL_ERROR "GNU tar and gzip could not pack ${tarball} again")
    endif()
endfunction()

# The ZIP's members sorted, and their times and extra fields made canonical.
function(normalize_zip zip)
    if(NOT CPACK_TRELVIX_STRIP_NONDETERMINISM)
        message(WARNING "strip-nondeterminism is not installed, so ${zip} may differ from "
            "another build's")
        return()
    endif()
    execute_process(
        COMMAND ${CPACK_TRELVIX_STRIP_NONDETERMINISM} --type zip --timestamp ${epoch} ${zip}
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "strip-nondeterminism could not normalise ${zip}")
    endif()
endfunction()

# The .deb again, from its own contents, with Installed-Size counted as dpkg-gencontrol does:
# each file's size in KiB, rounded up, and one for every directory.
function(rebuild_deb deb)
    if(NOT CPACK_TRELVIX_DPKG_DEB)
        message(WARNING "dpkg-deb is not installed, so the Installed-Size of ${deb} depends on "
            "the file system it was built on")
        return()
    endif()
    set(tree ${CPACK_TOPLEVEL_DIRECTORY}/deb-contents)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND ${CPACK_TRELVIX_DPKG_DEB} --raw-extract ${deb} ${tree}
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "dpkg-deb could not unpack ${deb}")
    endif()
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${tree} ${tree}/*)
    set(kib 0)
    foreach(entry IN LISTS entries)
        if(entry MATCHES "^DEBIAN(/|$)")
            continue()
        elseif(IS_DIRECTORY ${tree}/${entry})
            math(EXPR kib "${kib} + 1")
        else()
            file(SIZE ${tree}/${entry} bytes)
            math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
        endif()
    endforeach()
    file(READ ${tree}/DEBIAN/control control)
    string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" control
        "${control}")
    file(WRITE ${tree}/DEBIAN/control "${control}")
    execute_process(
        COMMAND ${CPACK_TRELVIX_DPKG_DEB} --root-owner-group -Zxz --build ${tree} ${deb}
        OUTPUT_QUIET RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "dpkg-deb could not build ${deb} again")
    endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/authenticode.cmake)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.exe$")
        trelvix_sign_if_asked(${package})
    elseif(package MATCHES "\\.tar\\.gz$")
        repack_tarball(${package})
    elseif(package MATCHES "\\.deb$")
        rebuild_deb(${package})
    elseif(package MATCHES "\\.zip$")
        normalize_zip(${package})
    endif()
endforeach()
