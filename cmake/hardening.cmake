# SPDX-License-Identifier: MIT
# Debian's hardening flags (dpkg-buildflags with hardening=+all), for the programs it packages:
# checked buffer functions, stack protection, a position-independent program and a read-only
# relocation table that is resolved at start.
add_library(trelvix_hardening INTERFACE)
if(TRELVIX_HARDENING)
    # Some compilers define their own fortify level; this build asks for Debian's.
    target_compile_options(trelvix_hardening INTERFACE
        $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>
        -fstack-protector-strong -fstack-clash-protection -fcf-protection
        -Wformat -Werror=format-security)
    target_link_options(trelvix_hardening INTERFACE -Wl,-z,relro -Wl,-z,now)
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
