# SPDX-License-Identifier: MIT
# One Python for the build's tools and every test: Debian's own, /usr/bin/python3, whose modules
# the dependency profiles install (python3-selenium, python3-pyatspi, python3-brotli,
# fonttools); a Python found earlier on the PATH (pyenv's, a virtual environment's) has none of
# them. -DPython3_EXECUTABLE=PATH chooses another. The tests' shell scripts are handed the same
# one as NUMERELLO_PYTHON (tests/CMakeLists.txt).
if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
    set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH
        "The Python of the build's tools and of the tests")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
