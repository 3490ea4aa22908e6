# SPDX-License-Identifier: MIT
# What the packages need of CHANGELOG.md, whose releases are headed "## <version> - <YYYY-MM-DD>",
# newest first, and the time they are said to be made at.

# Seconds since 1970 at midnight UTC of an ISO date, so that no clock is read.
function(trelvix_epoch_of_date date out)
    string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ "${date}")
    math(EXPR year "${CMAKE_MATCH_1}")
    math(EXPR month "${CMAKE_MATCH_2}")
    math(EXPR day "${CMAKE_MATCH_3}")
    # Days from the civil calendar, counting March as the first month so leap days come last.
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
        math(EXPR month "${month} + 9")
    else()
        math(EXPR month "${month} - 3")
    endif()
    math(EXPR era "${year} / 400")
    math(EXPR year_of_era "${year} - ${era} * 400")
    math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
    math(EXPR day_of_era
        "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
    math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
    math(EXPR seconds "${days} * 86400")
    set(${out} ${seconds} PARENT_SCOPE)
endfunction()

# Release `version`'s date, at midnight UTC, in string(TIMESTAMP)'s `format`. That formats only
# the clock or SOURCE_DATE_EPOCH, so the variable is set for the call and then put back.
function(trelvix_format_release_date version format out)
    trelvix_epoch_of_date(${trelvix_release_${version}_date} seconds)
    set(given "$ENV{SOURCE_DATE_EPOCH}")
    set(ENV{SOURCE_DATE_EPOCH} ${seconds})
    string(TIMESTAMP date "${format}" UTC)
    if(given STREQUAL "")
        unset(ENV{SOURCE_DATE_EPOCH})
    else()
        set(ENV{SOURCE_DATE_EPOCH} ${given})
    endif()
    set(${out} "${date}" PARENT_SCOPE)
endfunction()

# The releases in CHANGELOG.md, newest first, as the list trelvix_releases of their versions;
# for each, trelvix_release_<version>_date and trelvix_release_<version>_notes, its lines as they
# stand in the file.
function(trelvix_read_release_notes file)
    file(READ ${file} text)
    # Each release's heading starts a line; a "\n" in front lets the first one match too.
    set(rest "\n${text}")
    set(versions)
    while(rest MATCHES "\n## ([^ \n]+) - ([0-9]+-[0-9]+-[0-9]+)\n")
        set(version ${CMAKE_MATCH_1})
        set(date ${CMAKE_MATCH_2})
        string(FIND "${rest}" "${CMAKE_MATCH_0}" heading_at)
        string(LENGTH "${CMAKE_MATCH_0}" heading_length)
        math(EXPR body_at "${heading_at} + ${heading_length} - 1")
        string(SUBSTRING "${rest}" ${body_at} -1 rest)
        # The release's notes run up to the next heading of any level.
        string(FIND "${rest}" "\n#" next_heading_at)
        string(SUBSTRING "${rest}" 0 ${next_heading_at} notes)
        string(STRIP "${notes}" notes)
        list(APPEND versions ${version})
        set(trelvix_release_${version}_date ${date} PARENT_SCOPE)
        set(trelvix_release_${version}_notes "${notes}" PARENT_SCOPE)
    endwhile()
    if(NOT versions)
        message(FATAL_ERROR "${file} has no release heading \"## <version> - <YYYY-MM-DD>\"")
    endif()
    set(trelvix_releases ${versions} PARENT_SCOPE)
endfunction()

# When the packages say they were made: SOURCE_DATE_EPOCH when it is set, as reproducible builds
# do, else the last commit's time, else (a source tarball) the newest release's date.
function(trelvix_source_date_epoch out)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(${out} $ENV{SOURCE_DATE_EPOCH} PARENT_SCOPE)
        return()
    endif()
    find_package(Git QUIET)
    if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE git_failed ERROR_QUIET)
        if(NOT git_failed AND commit_time MATCHES "^[0-9]+$")
            set(${out} ${commit_time} PARENT_SCOPE)
            return()
        endif()
    endif()
    list(GET trelvix_releases 0 newest)
    trelvix_epoch_of_date(${trelvix_release_${newest}_date} seconds)
    set(${out} ${seconds} PARENT_SCOPE)
endfunction()
