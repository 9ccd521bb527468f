# SPDX-License-Identifier: MIT
# Run by the install itself, first and last (install(SCRIPT) from the top CMakeLists.txt and from
# cmake/Package.cmake, with NUMERELLO_RECORD_STEP begin or end and NUMERELLO_BUILD_DIR set), so
# that cmake/Uninstall.cmake can take away exactly what the install put down:
#   begin  notes which directories on the way to each install destination exist already (they
#          are the system's, /usr/local/bin on Debian among them, and stay).
#   end    writes BUILD/install_record.txt: DESTDIR, the prefix, the directories this install
#          made (with those an earlier install of this build tree into the same place made), and
#          every installed file.
# CPack's installs into its staging tree record nothing, so that packaging after an install does
# not redirect the uninstall to the package's paths.
cmake_policy(VERSION 3.25) # this script's own policies (include() scopes them)
if("$ENV{DESTDIR}" MATCHES "/_CPack_Packages/")
    return()
endif()
set(numerello_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
string(REGEX REPLACE "/+$" "" numerello_root "${numerello_root}")
set(numerello_state "${NUMERELLO_BUILD_DIR}/install_existing.txt")
# numerello_within_prefix(DIR VARIABLE): DIR and each directory above it, up to and with the
# prefix, as a list; empty when DIR is not inside the prefix. (Prefixes compared as leading
# characters, not as a regular expression, whatever the path holds.)
function(numerello_within_prefix dir variable)
    set(chain "")
    string(FIND "${dir}/" "${numerello_root}/" at)
    while(at EQUAL 0)
        list(APPEND chain "${dir}")
        if(dir STREQUAL numerello_root)
            break()
        endif()
        cmake_path(GET dir PARENT_PATH dir)
        string(FIND "${dir}/" "${numerello_root}/" at)
    endwhile()
    set(${variable} "${chain}" PARENT_SCOPE)
endfunction()
set(numerello_record "${NUMERELLO_BUILD_DIR}/install_record.txt")

if(NUMERELLO_RECORD_STEP STREQUAL "begin")
    # The destinations, from the install scripts CMake generated for this build tree.
    file(GLOB_RECURSE numerello_scripts "${NUMERELLO_BUILD_DIR}/cmake_install.cmake")
    set(numerello_existing "")
    foreach(numerello_script IN LISTS numerello_scripts)
        file(STRINGS "${numerello_script}" numerello_lines REGEX "DESTINATION \"")
        foreach(numerello_line IN LISTS numerello_lines)
            if(NOT numerello_line MATCHES "DESTINATION \"([^\"]*)\"")
                continue()
            endif()
            string(REPLACE "\${CMAKE_INSTALL_PREFIX}" "${CMAKE_INSTALL_PREFIX}" numerello_dir
                   "${CMAKE_MATCH_1}")
            numerello_within_prefix("$ENV{DESTDIR}${numerello_dir}" numerello_chain)
            foreach(numerello_dir IN LISTS numerello_chain)
                if(IS_DIRECTORY "${numerello_dir}")
                    list(APPEND numerello_existing "${numerello_dir}")
                endif()
            endforeach()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES numerello_existing)
    string(REPLACE ";" "\n" numerello_existing "${numerello_existing}")
    file(WRITE "${numerello_state}" "${numerello_existing}\n")
    return()
endif()

# end: the directories on the way to each installed file that did not exist at the beginning.
file(STRINGS "${numerello_state}" numerello_existing)
set(numerello_made "")
# Those an earlier install into the same place made, and which are still there.
if(EXISTS "${numerello_record}")
    file(STRINGS "${numerello_record}" numerello_old)
    list(SUBLIST numerello_old 0 2 numerello_place)
    if(numerello_place STREQUAL "destdir=$ENV{DESTDIR};prefix=${CMAKE_INSTALL_PREFIX}")
        foreach(numerello_line IN LISTS numerello_old)
            # (Two steps: an if() expands its arguments before it matches.)
            if(numerello_line MATCHES "^made=(.*)$")
                set(numerello_dir "${CMAKE_MATCH_1}")
                if(IS_DIRECTORY "${numerello_dir}")
                    list(APPEND numerello_made "${numerello_dir}")
                endif()
            endif()
        endforeach()
    endif()
endif()
foreach(numerello_file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    cmake_path(GET numerello_file PARENT_PATH numerello_dir)
    numerello_within_prefix("$ENV{DESTDIR}${numerello_dir}" numerello_chain)
    foreach(numerello_dir IN LISTS numerello_chain)
        if(NOT numerello_dir IN_LIST numerello_existing)
            list(APPEND numerello_made "${numerello_dir}")
        endif()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES numerello_made)
set(numerello_text "destdir=$ENV{DESTDIR}\nprefix=${CMAKE_INSTALL_PREFIX}\n")
foreach(numerello_dir IN LISTS numerello_made)
    string(APPEND numerello_text "made=${numerello_dir}\n")
endforeach()
foreach(numerello_file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    string(APPEND numerello_text "file=$ENV{DESTDIR}${numerello_file}\n")
endforeach()
file(WRITE "${numerello_record}" "${numerello_text}")
