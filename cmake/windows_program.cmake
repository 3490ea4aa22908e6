# SPDX-License-Identifier: MIT
# How Windows shows trelvix.exe and how it is linked, for MinGW-w64 and MSVC alike.

# Its name, version and rights as Windows shows them, from one resource script for both
# toolchains.
enable_language(RC)
set(TRELVIX_MANIFEST ${PROJECT_SOURCE_DIR}/src/windows/trelvix.manifest)
# Made from trelvix.svg by src/windows/make_icon.sh, and committed so the build needs no tool.
set(TRELVIX_ICON ${PROJECT_SOURCE_DIR}/src/windows/trelvix.ico)
configure_file(src/windows/trelvix.rc.in trelvix.rc @ONLY)
target_sources(trelvix PRIVATE ${PROJECT_BINARY_DIR}/trelvix.rc)
set_property(SOURCE ${PROJECT_BINARY_DIR}/trelvix.rc APPEND PROPERTY OBJECT_DEPENDS
    ${TRELVIX_MANIFEST} ${TRELVIX_ICON})

# No time stamp in the PE header, so that two builds of one commit give the same bytes.
if(MINGW)
    # A user's PC has no MinGW runtime DLLs: link them in, and ship no symbols.
    target_link_options(trelvix PRIVATE -static -s -Wl,--no-insert-timestamp)
elseif(MSVC)
    # The manifest comes from the resource script, and a second one from the linker would clash.
    target_link_options(trelvix PRIVATE /MANIFEST:NO /Brepro)
    target_compile_options(trelvix PRIVATE /Brepro)
endif()
