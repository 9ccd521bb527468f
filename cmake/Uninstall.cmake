# SPDX-License-Identifier: MIT
# Removes what the last `cmake --install` of a build tree put down: every file of the record the
# install wrote (BUILD/install_record.txt), then each directory on the way up from them that is
# left empty. A directory that one of the system's packages owns (dpkg-query -S) stays, empty or
# not: it was there before the install and belongs to the system.
#   cmake -DRECORD=BUILD/install_record.txt -P cmake/Uninstall.cmake
# (the build tree's `uninstall` target runs this). The record is the install's own, written at
# its end; CPack's installs into its staging tree write none, so packaging after an install does
# not redirect the uninstall to the package's paths (which CMake's install_manifest.txt would).
if(NOT DEFINED RECORD)
    message(FATAL_ERROR "usage: cmake -DRECORD=BUILD/install_record.txt -P Uninstall.cmake")
endif()
if(NOT EXISTS "${RECORD}")
    message(FATAL_ERROR "nothing to uninstall: ${RECORD} does not exist (run cmake --install first)")
endif()
file(STRINGS "${RECORD}" lines)
list(POP_FRONT lines destdir_line prefix_line)
if(NOT destdir_line MATCHES "^destdir=" OR NOT prefix_line MATCHES "^prefix=/")
    message(FATAL_ERROR "${RECORD} is not an install record")
endif()
string(REGEX REPLACE "^destdir=" "" destdir "${destdir_line}")
string(REGEX REPLACE "^prefix=" "" prefix "${prefix_line}")
set(top "${destdir}${prefix}")
string(REGEX REPLACE "/+$" "" top "${top}")
find_program(dpkg_query dpkg-query)

set(directories "")
foreach(file IN LISTS lines)
    set(path "${destdir}${file}")
    if(IS_SYMLINK "${path}" OR EXISTS "${path}")
        file(REMOVE "${path}")
        if(IS_SYMLINK "${path}" OR EXISTS "${path}")
            message(FATAL_ERROR "cannot remove ${path}")
        endif()
        message(STATUS "Removed: ${path}")
    endif()
    cmake_path(GET path PARENT_PATH parent)
    list(APPEND directories "${parent}")
endforeach()

# Up from each file's directory while it is empty, inside the prefix. A directory found not empty
# is looked at again once a child of it has gone.
list(REMOVE_DUPLICATES directories)
set(queue ${directories})
while(queue)
    list(POP_FRONT queue directory)
    string(REGEX REPLACE "/+$" "" directory "${directory}")
    string(FIND "${directory}/" "${top}/" at)
    if(NOT at EQUAL 0 OR NOT IS_DIRECTORY "${directory}" OR IS_SYMLINK "${directory}")
        continue()
    endif()
    file(GLOB entries "${directory}/*" "${directory}/.*")
    if(entries)
        continue()
    endif()
    if(dpkg_query)
        string(LENGTH "${destdir}" destdir_length)
        string(SUBSTRING "${directory}" ${destdir_length} -1 system_path)
        execute_process(COMMAND "${dpkg_query}" -S "${system_path}" RESULT_VARIABLE unowned
                        OUTPUT_QUIET ERROR_QUIET)
        if(NOT unowned)
            continue()
        endif()
    endif()
    file(REMOVE_RECURSE "${directory}") # empty, as just seen
    if(IS_DIRECTORY "${directory}")
        message(FATAL_ERROR "cannot remove the empty directory ${directory}")
    endif()
    message(STATUS "Removed: ${directory}/")
    if(NOT directory STREQUAL top)
        cmake_path(GET directory PARENT_PATH parent)
        list(APPEND queue "${parent}")
    endif()
endwhile()
