# SPDX-License-Identifier: MIT
# Signs a Windows program or installer with Authenticode, in place, when the configure was given a
# certificate and its key (TRELVIX_SIGN_CERT, TRELVIX_SIGN_KEY); run by cpack's scripts, on the
# .exe as it goes into the ZIP and the installer, and on the installer. Without a time-stamp
# server the signature is dated at SOURCE_DATE_EPOCH, so that a signed package is as reproducible
# as the key allows: the same commit and key give the same bytes.
function(trelvix_sign_if_asked file)
    if(NOT CPACK_TRELVIX_SIGN_CERT)
        return()
    endif()
    if(NOT CPACK_TRELVIX_OSSLSIGNCODE)
        message(FATAL_ERROR "osslsigncode is needed to sign ${file}, and was not found")
    endif()
    set(arguments sign -certs ${CPACK_TRELVIX_SIGN_CERT} -key ${CPACK_TRELVIX_SIGN_KEY}
        -h sha256 -n "Trelvix" -i ${CPACK_PACKAGE_HOMEPAGE_URL})
    if(CPACK_TRELVIX_SIGN_TIMESTAMP_URL)
        list(APPEND arguments -ts ${CPACK_TRELVIX_SIGN_TIMESTAMP_URL})
    else()
        list(APPEND arguments -time $ENV{SOURCE_DATE_EPOCH})
    endif()
    file(REMOVE ${file}.signed)
    execute_process(COMMAND ${CPACK_TRELVIX_OSSLSIGNCODE} ${arguments} -in ${file}
            -out ${file}.signed
        OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "osslsigncode could not sign ${file}: ${output}")
    endif()
    file(RENAME ${file}.signed ${file})
endfunction()
