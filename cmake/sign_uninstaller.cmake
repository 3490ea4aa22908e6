# SPDX-License-Identifier: MIT
# Run by makensis on the uninstaller it has just made, before it packs it into the installer, so
# that it is signed as the rest are; the settings come from cpack (installer_include.cmake).
# cmake -DSETTINGS=<file> -DUNINSTALLER=<.exe> -P sign_uninstaller.cmake
cmake_minimum_required(VERSION 3.18)
include(${SETTINGS})
include(${CMAKE_CURRENT_LIST_DIR}/authenticode.cmake)
trelvix_sign_if_asked(${UNINSTALLER})
