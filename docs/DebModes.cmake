# SPDX-License-Identifier: MIT
# Run by CPack after it packs: every member of each .deb gets mode 0644 in the ar header, which
# CPack otherwise takes from files it made under the builder's umask (0664 under umask 0002).
foreach(package ${CPACK_PACKAGE_FILES})
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    file(SIZE "${package}" size)
    set(offset 8) # past "!<arch>\n"
    while(offset LESS size)
        # A member header: name 16, mtime 12, uid 6, gid 6, mode 8, size 10, magic 2 bytes.
        math(EXPR mode_at "${offset} + 40")
        math(EXPR size_at "${offset} + 48")
        file(READ "${package}" member_size OFFSET ${size_at} LIMIT 10)
        string(STRIP "${member_size}" member_size)
        execute_process(COMMAND sh -c "printf '100644  ' | dd of='${package}' bs=1 seek=${mode_at} conv=notrunc status=none"
                        RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "cannot set the member modes of ${package}")
        endif()
        math(EXPR offset "${offset} + 60 + ${member_size} + (${member_size} % 2)")
    endwhile()
endforeach()
