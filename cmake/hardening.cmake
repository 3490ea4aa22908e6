# SPDX-License-Identifier: MIT
# Debian's hardening flags for the programs it packages, as dpkg-buildflags gives them with
# hardening=+all on the machine that builds: fortified functions, stack protection, and a
# read-only relocation table resolved at start, with the build type's own optimisation kept. The
# program is position-independent too, as Debian's compilers make it by default.
add_library(trelvix_hardening INTERFACE)
if(TRELVIX_HARDENING)
    find_program(DPKG_BUILDFLAGS dpkg-buildflags)
    if(DPKG_BUILDFLAGS)
        foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
            # From the source folder, which the flags' file-prefix map then keeps out of the
            # program.
            execute_process(
                COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    "DEB_${kind}_MAINT_STRIP=-g -O2" ${DPKG_BUILDFLAGS} --get ${kind}
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
            if(failed)
                message(FATAL_ERROR "dpkg-buildflags could not give the ${kind}")
            endif()
            separate_arguments(${kind} UNIX_COMMAND "${flags}")
        endforeach()
        target_compile_options(trelvix_hardening INTERFACE ${CPPFLAGS} ${CXXFLAGS})
        target_link_options(trelvix_hardening INTERFACE ${LDFLAGS})
    else()
        message(WARNING "dpkg-buildflags (Debian's dpkg-dev) was not found: the programs are "
            "built without Debian's hardening flags")
    endif()
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
