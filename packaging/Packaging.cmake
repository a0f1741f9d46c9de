# Installation and the Debian package.
#
# Installed layout (under the prefix):
#   lib/tremorak/     the relocatable folder: tremorak-host, libqel_ZarvelinCzyt.so,
#                     libtoolkit.so and qel_ZarvelinCzyt.dat side by side (RPATH $ORIGIN;
#                     the module reads the archive beside the host executable)
#   bin/tremorak-host a symbolic link into that folder
#   include/qel_ZarvelinCzyt.h, share/applications/tremorak-host.desktop, the icon
if(NOT TARGET tremorak-host OR NOT TARGET qel_ZarvelinCzyt)
  return()
endif()
include(GNUInstallDirs)
set(TREMORAK_DIR ${CMAKE_INSTALL_LIBDIR}/tremorak)
if(CMAKE_INSTALL_LIBDIR MATCHES "/")
  set(TREMORAK_DIR lib/tremorak)  # a multiarch libdir would make the link below longer
endif()

install(TARGETS tremorak-host RUNTIME DESTINATION ${TREMORAK_DIR} COMPONENT runtime)
install(TARGETS qel_ZarvelinCzyt toolkit LIBRARY DESTINATION ${TREMORAK_DIR} COMPONENT runtime)
install(FILES ${CMAKE_BINARY_DIR}/bin/qel_ZarvelinCzyt.dat DESTINATION ${TREMORAK_DIR} COMPONENT runtime)
install(FILES ${PROJECT_SOURCE_DIR}/include/qel_ZarvelinCzyt.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT runtime)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/tremorak-host.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT runtime)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/tremorak-host.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps
        COMPONENT runtime)

# The command on the PATH: a relative link, so the installed tree can move as a whole.
file(RELATIVE_PATH link_target /${CMAKE_INSTALL_BINDIR} /${TREMORAK_DIR}/tremorak-host)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
file(CREATE_LINK ${link_target} ${CMAKE_BINARY_DIR}/packaging/tremorak-host SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/packaging/tremorak-host DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)

set(CPACK_PACKAGE_NAME tremorak-host)
set(CPACK_PACKAGE_VENDOR "Tremorak")
set(CPACK_PACKAGE_CONTACT "Tremorak developers <tremorak@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Reading exercise for aphasia therapy (odd one out), with a reference host")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
# Fonts are found through fontconfig at run time: the metric-compatible faces the module's
# "Arial" and "MS Sans Serif" resolve to.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fontconfig")
set(CPACK_STRIP_FILES ON)
# dpkg names the machine's architecture; a 32-bit build on a 64-bit x86 machine is i386.
if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_LIBRARY_ARCHITECTURE STREQUAL "i386-linux-gnu")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
endif()
include(CPack)
