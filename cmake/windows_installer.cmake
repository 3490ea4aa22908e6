# SPDX-License-Identifier: MIT
# The Windows installer, trelvix-<version>-windows-x86_64-setup.exe, made by CPack's NSIS
# generator from our own template (packaging/windows/NSIS.template.in), beside the ZIP; and the
# Authenticode signing of both, when a certificate and its key are given.
find_program(TRELVIX_MAKENSIS makensis
    PATHS "[HKEY_LOCAL_MACHINE\\SOFTWARE\\NSIS]" "[HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\NSIS]")
if(TRELVIX_MAKENSIS)
    list(APPEND CPACK_GENERATOR NSIS)
    set(CPACK_NSIS_EXECUTABLE ${TRELVIX_MAKENSIS})
    set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
    set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/src/windows/trelvix.ico)
    # Of its own, so that it does not pass for the program beside it in the same folder.
    set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/src/windows/desinstalar.ico)
else()
    message(WARNING "makensis (NSIS; Debian's nsis) was not found: only the ZIP is made, no "
        "installer")
endif()

set(TRELVIX_SIGN_CERT "" CACHE FILEPATH
    "Sign the Windows program and installer with this Authenticode certificate (PEM)")
set(TRELVIX_SIGN_KEY "" CACHE STRING
    "Its private key: a PKCS#11 URI (pkcs11:...) of a key kept in a token or HSM, or a PEM file")
set(TRELVIX_SIGN_PKCS11_MODULE "" CACHE FILEPATH
    "The PKCS#11 module that reaches the token or HSM holding the key")
set(TRELVIX_SIGN_TIMESTAMP_URL "" CACHE STRING
    "An RFC 3161 time-stamp server for the signatures (none by default)")
if(NOT TRELVIX_SIGN_CERT STREQUAL "" OR NOT TRELVIX_SIGN_KEY STREQUAL "")
    if(TRELVIX_SIGN_CERT STREQUAL "" OR TRELVIX_SIGN_KEY STREQUAL "")
        message(FATAL_ERROR "Signing needs both TRELVIX_SIGN_CERT and TRELVIX_SIGN_KEY")
    endif()
    set(files_given ${TRELVIX_SIGN_CERT})
    if(TRELVIX_SIGN_KEY MATCHES "^pkcs11:")
        if(TRELVIX_SIGN_PKCS11_MODULE STREQUAL "")
            message(FATAL_ERROR "A PKCS#11 key needs its module, TRELVIX_SIGN_PKCS11_MODULE")
        endif()
        list(APPEND files_given ${TRELVIX_SIGN_PKCS11_MODULE})
    else()
        list(APPEND files_given ${TRELVIX_SIGN_KEY})
    endif()
    foreach(file IN LISTS files_given)
        if(NOT EXISTS ${file})
            message(FATAL_ERROR "${file}, given to sign with, does not exist")
        endif()
    endforeach()
endif()
find_program(TRELVIX_OSSLSIGNCODE osslsigncode)
if(TRELVIX_SIGN_CERT AND NOT TRELVIX_OSSLSIGNCODE)
    message(FATAL_ERROR "Signing needs osslsigncode (Debian's osslsigncode), which was not found")
endif()
# Read by cpack's scripts (cmake/authenticode.cmake); cpack -D can give them too.
set(CPACK_TRELVIX_SIGN_CERT ${TRELVIX_SIGN_CERT})
set(CPACK_TRELVIX_SIGN_KEY ${TRELVIX_SIGN_KEY})
set(CPACK_TRELVIX_SIGN_PKCS11_MODULE ${TRELVIX_SIGN_PKCS11_MODULE})
set(CPACK_TRELVIX_SIGN_TIMESTAMP_URL ${TRELVIX_SIGN_TIMESTAMP_URL})
set(CPACK_TRELVIX_OSSLSIGNCODE ${TRELVIX_OSSLSIGNCODE})

# What makensis runs on the uninstaller it makes, to sign it (cmake/sign_uninstaller.cmake).
set(CPACK_TRELVIX_CMAKE_COMMAND ${CMAKE_COMMAND})
# The welcome and finish pages' picture, made from src/windows/trelvix.svg.
set(CPACK_TRELVIX_WIZARD_BITMAP ${PROJECT_SOURCE_DIR}/packaging/windows/wizard.bmp)
