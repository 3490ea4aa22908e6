# SPDX-License-Identifier: MIT
# Writes what the installer's template includes (packaging/windows/NSIS.template.in): the staged
# files in a fixed order, so that the installer's bytes do not follow the order in which a file
# system lists a folder, and, when the packages are signed, the signing of the uninstaller once
# makensis has made it.
function(trelvix_write_installer_include tree include_file)
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${tree} ${tree}/*)
    # Named the Windows way, as makensis on Windows needs them.
    string(REPLACE "/" "\\" windows_tree "${tree}")
    list(SORT files)
    set(install "!macro TRELVIX_INSTALL_FILES\n")
    set(delete "!macro TRELVIX_DELETE_FILES\n")
    set(folders)
    set(current_folder "")
    foreach(file IN LISTS files)
        get_filename_component(folder "${file}" DIRECTORY)
        string(REPLACE "/" "\\" windows_file "${file}")
        string(REPLACE "/" "\\" windows_folder "${folder}")
        if(NOT folder STREQUAL current_folder)
            string(APPEND install "    SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
            set(current_folder "${folder}")
            list(APPEND folders "${windows_folder}")
        endif()
        string(APPEND install "    File \"${windows_tree}\\${windows_file}\"\n")
        string(APPEND delete "    Delete \"$INSTDIR\\${windows_file}\"\n")
    endforeach()
    # Deepest first, so that each folder is empty when it is removed.
    list(REMOVE_DUPLICATES folders)
    list(REMOVE_ITEM folders "")
    list(SORT folders ORDER DESCENDING)
    foreach(folder IN LISTS folders)
        string(APPEND delete "    RMDir \"$INSTDIR\\${folder}\"\n")
    endforeach()
    string(APPEND install "!macroend\n")
    string(APPEND delete "!macroend\n")

    # The uninstaller is signed by another cmake, run by makensis, with these settings.
    set(finalize "")
    if(CPACK_TRELVIX_SIGN_CERT)
        set(settings ${CPACK_TOPLEVEL_DIRECTORY}/signing_settings.cmake)
        set(settings_text "")
        foreach(name IN ITEMS CPACK_PACKAGE_HOMEPAGE_URL CPACK_TRELVIX_SIGN_CERT
                CPACK_TRELVIX_SIGN_KEY CPACK_TRELVIX_SIGN_PKCS11_MODULE
                CPACK_TRELVIX_SIGN_TIMESTAMP_URL CPACK_TRELVIX_OSSLSIGNCODE)
            string(APPEND settings_text "set(${name} [==[${${name}}]==])\n")
        endforeach()
        file(WRITE ${settings} "${settings_text}")
        set(script ${CMAKE_CURRENT_LIST_DIR}/sign_uninstaller.cmake)
        set(finalize "!uninstfinalize '\"${CPACK_TRELVIX_CMAKE_COMMAND}\" \
\"-DSETTINGS=${settings}\" \"-DUNINSTALLER=%1\" -P \"${script}\"' = 0\n")
    endif()

    file(WRITE ${include_file} "${install}\n${delete}\n${finalize}")
endfunction()
