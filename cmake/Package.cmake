# SPDX-License-Identifier: MIT
# A Debian package of the installed tree: `cpack -G DEB` in the build directory.
set(CPACK_PACKAGE_NAME numerello)
set(CPACK_PACKAGE_VENDOR "Numerello")
set(CPACK_PACKAGE_CONTACT "Numerello developers <numerello@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Exact number-base converter (decimal, hexadecimal, binary, octal)")
# The extended description; CPack puts the summary line above it.
set(CPACK_PACKAGE_DESCRIPTION "Numerello converts a numeral between decimal, hexadecimal, binary and octal,
fractional part included, in one small dialog window (numerello) and on the
command line (numerello-convert, with a batch mode for scripts).
.
Every conversion goes through fixed IEEE 754 double-precision steps, so it
gives the same bits on every machine: fractions are written with at most 15
digits in binary, octal and hexadecimal (cut, never rounded) and with six
decimals in decimal. The interface speaks Italian.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the shared libraries: Qt's own Italian texts (the edit boxes' menus); DejaVu Sans, the
# dialog's face; the Wayland platform plugin, for sessions without an X server.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, qt6-wayland")
set(CPACK_STRIP_FILES ON)
# The same package twice: every time stamp is the changelog's (SOURCE_DATE_EPOCH, which CPack's
# DEB generator uses for its archives), and directories are 0755 whatever the umask.
file(STRINGS ${PROJECT_SOURCE_DIR}/docs/debian/changelog changelog_dates REGEX "^ -- .*  ")
list(GET changelog_dates 0 changelog_date)
string(REGEX REPLACE "^ -- .*  " "" changelog_date "${changelog_date}")
execute_process(COMMAND date -d "${changelog_date}" +%s OUTPUT_VARIABLE NUMERELLO_SOURCE_DATE_EPOCH
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE date_failed)
if(date_failed OR NOT NUMERELLO_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "cannot read the date of docs/debian/changelog: '${changelog_date}'")
endif()
configure_file(${PROJECT_SOURCE_DIR}/docs/CPackConfig.cmake.in
               ${PROJECT_BINARY_DIR}/NumerelloCPackConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/NumerelloCPackConfig.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/docs/DebModes.cmake)
# The compilers' version notes (.comment) have no use in an installed program. (The toolchain's
# objcopy: a cross build's programs are not the host's.)
install(CODE "set(numerello_objcopy \"${CMAKE_OBJCOPY}\")
")
install(CODE [[
    foreach(program numerello numerello-convert)
        set(path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/${program}")
        if(EXISTS "${path}")
            execute_process(COMMAND "${numerello_objcopy}" --remove-section=.comment "${path}"
                            RESULT_VARIABLE failed)
            if(failed)
                message(FATAL_ERROR "objcopy could not clean ${path}")
            endif()
        endif()
    endforeach()
]])
include(CPack)

# `cmake --build BUILD --target uninstall` removes what the last `cmake --install` of this build
# tree put down, and the directories it made (cmake/Uninstall.cmake), from the record that the
# install's last step writes (cmake/InstallRecord.cmake; its first step is at the top).
install(CODE "set(NUMERELLO_RECORD_STEP end)\nset(NUMERELLO_BUILD_DIR \"${PROJECT_BINARY_DIR}\")")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallRecord.cmake)
add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DRECORD=${PROJECT_BINARY_DIR}/install_record.txt
            -P ${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake
    COMMENT "Removing the installed files" VERBATIM)
