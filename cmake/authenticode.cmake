# SPDX-License-Identifier: MIT
# Signs a Windows program, installer or uninstaller with Authenticode, in place, when the
# configure was given a certificate and its key (TRELVIX_SIGN_CERT, TRELVIX_SIGN_KEY); run by
# cpack's scripts and by makensis. The key is a PEM file, or a PKCS#11 URI of a key that stays in
# its token or HSM, reached through the module TRELVIX_SIGN_PKCS11_MODULE; the token's PIN, if it
# needs one, comes from the environment (TRELVIX_SIGN_PIN), never from the cache. Without a
# time-stamp server the signature is dated at SOURCE_DATE_EPOCH, so that the same commit and key
# give the same bytes.
function(trelvix_sign_if_asked file)
    if(NOT CPACK_TRELVIX_SIGN_CERT)
        return()
    endif()
    if(NOT CPACK_TRELVIX_OSSLSIGNCODE)
        message(FATAL_ERROR "osslsigncode is needed to sign ${file}, and was not found")
    endif()
    # The key stays out of this list: a PKCS#11 URI's attributes are separated by semicolons.
    set(arguments sign -certs ${CPACK_TRELVIX_SIGN_CERT} -h sha256 -n "Trelvix"
        -i ${CPACK_PACKAGE_HOMEPAGE_URL})
    set(pin_folder "")
    if(CPACK_TRELVIX_SIGN_KEY MATCHES "^pkcs11:")
        list(APPEND arguments -pkcs11module ${CPACK_TRELVIX_SIGN_PKCS11_MODULE})
        if(DEFINED ENV{TRELVIX_SIGN_PIN})
            # Read from a file only its owner can open, rather than put on a command line that
            # every user can see.
            string(RANDOM LENGTH 16 name)
            set(pin_folder ${file}.${name}.pin)
            file(MAKE_DIRECTORY ${pin_folder})
            file(CHMOD ${pin_folder} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
            file(WRITE ${pin_folder}/pin "$ENV{TRELVIX_SIGN_PIN}")
            list(APPEND arguments -readpass ${pin_folder}/pin)
        endif()
    endif()
    if(CPACK_TRELVIX_SIGN_TIMESTAMP_URL)
        list(APPEND arguments -ts ${CPACK_TRELVIX_SIGN_TIMESTAMP_URL})
    else()
        list(APPEND arguments -time $ENV{SOURCE_DATE_EPOCH})
    endif()
    file(REMOVE ${file}.signed)
    execute_process(COMMAND ${CPACK_TRELVIX_OSSLSIGNCODE} ${arguments}
            -key "${CPACK_TRELVIX_SIGN_KEY}" -in ${file} -out ${file}.signed
        OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE failed)
    if(pin_folder)
        file(REMOVE_RECURSE ${pin_folder})
    endif()
    if(failed)
        message(FATAL_ERROR "osslsigncode could not sign ${file}: ${output}")
    endif()
    file(RENAME ${file}.signed ${file})
endfunction()
