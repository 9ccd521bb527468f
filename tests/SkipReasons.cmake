# SPDX-License-Identifier: MIT
# Run by ctest after the tests (CTEST_CUSTOM_POST_TEST, from the build tree's CTestCustom.cmake):
# prints why each skipped test was skipped, from the test's own words in ctest's log: a process
# test's "SKIP: ..." line, GoogleTest's message after "Skipped". Prints nothing when no test was
# skipped, so that ctest's summary stays the last line then.
#   cmake -DLOG_DIR=BUILD/Testing/Temporary -P tests/SkipReasons.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB logs "${LOG_DIR}/LastTest.log" "${LOG_DIR}/LastTest_*.log")
if(NOT logs)
    return()
endif()
# The newest log: the run that just ended.
set(newest "")
foreach(log IN LISTS logs)
    if(newest STREQUAL "" OR "${log}" IS_NEWER_THAN "${newest}")
        set(newest "${log}")
    endif()
endforeach()
# One list element a line: brackets and semicolons would bind or split a CMake list's elements.
file(READ "${newest}" log)
string(REPLACE "[" "(" log "${log}")
string(REPLACE "]" ")" log "${log}")
string(REPLACE ";" "," log "${log}")
string(REPLACE "\n" ";" lines "${log}")
set(test "")
set(reasons "")
set(after_skipped OFF)
foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9]+/[0-9]+ Test: (.*)$")
        set(test "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^SKIP: (.*)$")
        list(APPEND reasons "  ${test}: ${CMAKE_MATCH_1}")
    elseif(after_skipped)
        list(APPEND reasons "  ${test}: ${line}")
        set(after_skipped OFF)
    elseif(line MATCHES ": Skipped$")
        set(after_skipped ON)
    endif()
endforeach()
if(reasons)
    list(REMOVE_DUPLICATES reasons)
    list(JOIN reasons "\n" text)
    message("Why the skipped tests did not run:\n${text}")
endif()
