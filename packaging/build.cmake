# Installing and packaging: the two programs, their manual pages, the README and
# the licence; `cpack -G DEB` in the build folder makes a Debian package whose
# run-time dependencies dpkg-shlibdeps computes. (Its folder name sorts after
# helpcompiler/, so zanth is defined by the time this is included.)
include(GNUInstallDirs)
install(TARGETS miro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET zanth)
  install(TARGETS zanth RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/doc/miro.1 ${PROJECT_SOURCE_DIR}/doc/zanth.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME miro)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "the MIRO developers <miro@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen text editor in the style of the classic DOS editors")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "MIRO edits several files at once, one window per file, with one shared\n clipboard, syntax colouring, search and replace, block indent and\n built-in help, all from the keyboard. ZANTH compiles its help.")
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
include(CPack)
