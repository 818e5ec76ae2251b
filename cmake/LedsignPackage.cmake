# The Debian package, built by CPack from what `cmake --install` installs (scripts/package).

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "ledsign")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Reads, edits, writes and verifies the configuration of the paging receiver module inside \
wireless LED signs over a serial port: a window (ledsign), a command-line tool (ledsign-cli) \
and a virtual module for trying it without hardware (ledsign-vmodule).")
set(CPACK_PACKAGE_CONTACT "LED Sign developers <ledsign@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "electronics")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The window needs Qt's platform plugins, which libqt6gui6 only recommends. Where dpkg-shlibdeps
# is present it adds what the programs link; otherwise Debian 12's Qt 6 and C++ runtime packages
# are named.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
find_program(LEDSIGN_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(LEDSIGN_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libc6 (>= 2.34), libstdc++6 (>= 11), libgcc-s1, "
         "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4)")
endif()
# The .tbl type and the desktop entry are registered by these packages' triggers.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "shared-mime-info, desktop-file-utils")

include(CPack)
