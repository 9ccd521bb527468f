# SPDX-License-Identifier: MIT
# Run by ctest after the tests (CTEST_CUSTOM_POST_TEST, from the build tree's CTestCustom.cmake):
# prints why each skipped test was skipped. A skipped test leaves its reason in a file of SKIP_DIR
# named after it (tests/process/checks.sh and checks.py, and TestMain.cpp for GoogleTest's
# skips); ctest's pre-test step empties the directory. Prints nothing when no test was skipped,
# so that ctest's summary stays the last line then.
#   cmake -DSKIP_DIR=BUILD/Testing/Skipped -P tests/SkipReasons.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB reasons RELATIVE "${SKIP_DIR}" "${SKIP_DIR}/*")
if(NOT reasons)
    return()
endif()
list(SORT reasons)
set(text "Why the skipped tests did not run:")
foreach(test IN LISTS reasons)
    file(STRINGS "${SKIP_DIR}/${test}" lines)
    list(JOIN lines " " reason)
    string(APPEND text "\n  ${test}: ${reason}")
endforeach()
message("${text}")
