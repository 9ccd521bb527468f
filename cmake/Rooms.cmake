# SPDX-License-Identifier: MIT
# The rooms of the source tree as the compiler sees them. For each room of cmake/IncludeRules.txt
# the build tree holds a directory, rooms/<room>, of links to the room itself and to what it may
# include: the rooms and single files its rule names, and what those may include in turn (their
# headers include it). That directory, and not the top of the source tree, is the one include
# path of a target whose sources are in the room (numerello_flags adds it by the target's source
# directory), so an include of a room that the room may not reach fails to compile.
# tests/include_rules_test.py reads the same list, include by include, and also names an include
# of a room that is reached only through another's headers.

set(numerello_rooms ${PROJECT_BINARY_DIR}/rooms)
file(REMOVE_RECURSE ${numerello_rooms})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/IncludeRules.txt)

# The rules: numerello_rule_<room> is what the room may include, and numerello_room_list every room.
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/IncludeRules.txt rule_lines)
set(numerello_room_list)
foreach(line IN LISTS rule_lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
        continue()
    endif()
    if(NOT line MATCHES "^([^:]+):(.*)$")
        message(FATAL_ERROR "cmake/IncludeRules.txt: no ':' after the room in '${line}'")
    endif()
    string(STRIP "${CMAKE_MATCH_1}" room)
    string(STRIP "${CMAKE_MATCH_2}" allowed)
    separate_arguments(allowed UNIX_COMMAND "${allowed}")
    list(APPEND numerello_room_list ${room})
    set(numerello_rule_${room} ${allowed})
endforeach()

# The room that holds a path of the tree: the longest room it lies in.
function(numerello_room_of path out)
    set(best "")
    foreach(room IN LISTS numerello_room_list)
        string(LENGTH "${room}" length)
        string(LENGTH "${best}" best_length)
        if((path STREQUAL room OR path MATCHES "^${room}/") AND length GREATER best_length)
            set(best ${room})
        endif()
    endforeach()
    set(${out} ${best} PARENT_SCOPE)
endfunction()

foreach(room IN LISTS numerello_room_list)
    # What the room reaches: its own folder, then each entry of its rule and of theirs.
    set(reached ${room})
    set(pending ${numerello_rule_${room}})
    if(pending STREQUAL "*")
        set(pending ${numerello_room_list})
    endif()
    while(pending)
        list(POP_FRONT pending entry)
        if(entry IN_LIST reached)
            continue()
        endif()
        list(APPEND reached ${entry})
        numerello_room_of(${entry} holder)
        list(APPEND pending ${numerello_rule_${holder}})
    endwhile()
    # A room that lies in a reached one is reached through it.
    set(links)
    foreach(entry IN LISTS reached)
        set(inside FALSE)
        foreach(other IN LISTS reached)
            if(NOT other STREQUAL entry AND entry MATCHES "^${other}/")
                set(inside TRUE)
            endif()
        endforeach()
        if(NOT inside)
            list(APPEND links ${entry})
        endif()
    endforeach()
    foreach(entry IN LISTS links)
        set(link ${numerello_rooms}/${room}/${entry})
        get_filename_component(parent ${link} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${entry} ${link} SYMBOLIC)
    endforeach()
endforeach()

# Every target of the project: the directory of the room its sources are in. (Each CMakeLists.txt
# of the tree is in a room of the list; a folder that is not fails the include_rules test.)
target_include_directories(numerello_flags INTERFACE
    ${numerello_rooms}/$<PATH:RELATIVE_PATH,$<TARGET_PROPERTY:SOURCE_DIR>,${PROJECT_SOURCE_DIR}>)
# The links' paths as the tree's own in the objects (see the file prefix maps in Flags.cmake).
foreach(room IN LISTS numerello_room_list)
    target_compile_options(numerello_flags INTERFACE
        -ffile-prefix-map=${numerello_rooms}/${room}=.)
endforeach()
