# SPDX-License-Identifier: MIT
# What a Linux desktop shows of Trelvix: the menu entry, which opens it in a terminal; its icon in
# the hicolor theme's sizes, committed as packaging/linux/make_icons.sh made them; and the
# AppStream metainfo that software centres read, its releases made from CHANGELOG.md and its
# screenshots the pictures of docs/images/, as the project's page serves them for this version.
include(${CMAKE_CURRENT_LIST_DIR}/release_notes.cmake)
trelvix_read_release_notes(${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)

# AppStream names a component by a domain its authors hold, reversed, then the component: the
# project's page's, or for a repository on GitHub its owner's Pages domain, <owner>.github.io.
# Each part in lower case, a hyphen as an underscore, and one that starts with a digit after an
# underscore, as AppStream asks.
if(TRELVIX_PROJECT_URL MATCHES "^https?://github\\.com/([^/]+)/([^/]+)/*$")
    set(id_parts io github ${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
elseif(TRELVIX_PROJECT_URL MATCHES "^https?://([^/:]+)")
    string(REPLACE "." ";" host_parts "${CMAKE_MATCH_1}")
    list(REVERSE host_parts)
    set(id_parts ${host_parts} ${PROJECT_NAME})
else()
    message(FATAL_ERROR "TRELVIX_PROJECT_URL, \"${TRELVIX_PROJECT_URL}\", is not a web address")
endif()
set(TRELVIX_APPSTREAM_ID)
foreach(part IN LISTS id_parts)
    string(TOLOWER "${part}" part)
    string(REGEX REPLACE "[^a-z0-9_]" "_" part "${part}")
    if(part MATCHES "^[0-9]")
        set(part "_${part}")
    endif()
    list(APPEND TRELVIX_APPSTREAM_ID ${part})
endforeach()
list(JOIN TRELVIX_APPSTREAM_ID "." TRELVIX_APPSTREAM_ID)

function(xml_escaped text out)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A PNG's width and height, from its header, so that what the metainfo says of a picture is true.
function(png_size file out_width out_height)
    file(READ ${file} header LIMIT 8 OFFSET 16 HEX)
    string(SUBSTRING ${header} 0 8 width)
    string(SUBSTRING ${header} 8 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    set(${out_width} ${width} PARENT_SCOPE)
    set(${out_height} ${height} PARENT_SCOPE)
endfunction()

# The pictures a software centre shows, the first by default: each its file, then its captions
# in English and in Portuguese (Brazil).
set(screenshots
    linux-xterm "Trelvix counting in a terminal, xterm on Linux"
        "O Trelvix contando num terminal, o xterm no Linux"
    windows-console "Trelvix counting in a Windows console"
        "O Trelvix contando num console do Windows")
set(SCREENSHOTS)
set(kind default)
while(screenshots)
    list(POP_FRONT screenshots name caption caption_pt_br)
    set(picture docs/images/${name}.png)
    png_size(${PROJECT_SOURCE_DIR}/${picture} width height)
    xml_escaped("${caption}" caption)
    xml_escaped("${caption_pt_br}" caption_pt_br)
    string(APPEND SCREENSHOTS
        "    <screenshot type=\"${kind}\">\n"
        "      <caption>${caption}</caption>\n"
        "      <caption xml:lang=\"pt_BR\">${caption_pt_br}</caption>\n"
        "      <image type=\"source\" width=\"${width}\" height=\"${height}\">"
        "${TRELVIX_PROJECT_URL}/raw/v${PROJECT_VERSION}/${picture}</image>\n"
        "    </screenshot>\n")
    set(kind extra)
endwhile()
string(STRIP "${SCREENSHOTS}" SCREENSHOTS)
set(SCREENSHOTS "    ${SCREENSHOTS}")

# Each release with its items, their continuation lines joined.
set(RELEASES)
foreach(version IN LISTS trelvix_releases)
    string(REPLACE "\n  " " " notes "\n${trelvix_release_${version}_notes}")
    xml_escaped("${notes}" notes)
    string(REGEX REPLACE "\n- ([^\n]*)" "\n          <li>\\1</li>" items "${notes}")
    string(APPEND RELEASES
        "    <release version=\"${version}\" date=\"${trelvix_release_${version}_date}\">\n"
        "      <description>\n"
        "        <ul>${items}\n"
        "        </ul>\n"
        "      </description>\n"
        "    </release>\n")
endforeach()
string(STRIP "${RELEASES}" RELEASES)
set(RELEASES "    ${RELEASES}")

set(APPSTREAM_ID ${TRELVIX_APPSTREAM_ID})
set(TRELVIX_METAINFO ${PROJECT_BINARY_DIR}/linux/${TRELVIX_APPSTREAM_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/trelvix.metainfo.xml.in ${TRELVIX_METAINFO}
    @ONLY)

set(share ${CMAKE_INSTALL_DATADIR})
install(FILES packaging/linux/trelvix.desktop DESTINATION ${share}/applications
    RENAME ${TRELVIX_APPSTREAM_ID}.desktop COMPONENT desktop)
install(FILES ${TRELVIX_METAINFO} DESTINATION ${share}/metainfo COMPONENT desktop)
set(TRELVIX_ICON_SIZES 16 24 32 48 64 128 256)
foreach(size IN LISTS TRELVIX_ICON_SIZES)
    install(FILES packaging/linux/hicolor-${size}.png
        DESTINATION ${share}/icons/hicolor/${size}x${size}/apps RENAME trelvix.png
        COMPONENT desktop)
endforeach()
install(FILES src/windows/trelvix.svg DESTINATION ${share}/icons/hicolor/scalable/apps
    COMPONENT desktop)
