# Installing and packaging: `cmake --install` puts the game and the battle simulator under
# a prefix (bin/) with their shared files (share/stonefront/: the documentation and a copy of
# the content tables for designers to edit and try with --content-dir). The tables the game
# plays with are inside the executable, so nothing else has to be found at run time.
# `cpack -G DEB` (scripts/package) makes a Debian package of the same install.
set(CMAKE_INSTALL_DOCDIR share/doc/stonefront CACHE PATH "Documentation folder")
include(GNUInstallDirs)

install(TARGETS stonefront RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
if(TARGET battlesim)
  install(TARGETS battlesim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
endif()
file(GLOB stonefront_tables CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/game/content/data/*.json)
install(FILES ${stonefront_tables} DESTINATION ${CMAKE_INSTALL_DATADIR}/stonefront/content COMPONENT game)
install(FILES README.md docs/automation.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT game)

set(CPACK_PACKAGE_NAME stonefront)
set(CPACK_PACKAGE_VENDOR "Stonefront developers")
set(CPACK_PACKAGE_CONTACT "Stonefront developers <stonefront@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lane-battle strategy game: train units, defend your castle, knock down the other")
set(CPACK_PACKAGE_VERSION ${STONEFRONT_VERSION})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The libraries the executables are actually linked with, as dpkg-shlibdeps finds them, and
# the interface font, which the game finds through fontconfig.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fontconfig")
set(CPACK_STRIP_FILES ON)
include(CPack)
