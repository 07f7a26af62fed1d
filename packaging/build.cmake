# Installing and packaging: the two programs, their manual pages, the README,
# the licence and the changelog. (Its folder name sorts after helpcompiler/, so
# zanth is defined by the time this is included.)
#
# Two builds of the editor come out of one tree. `cmake --install` installs the
# standalone `miro` (linked statically: the smallest resident memory, no run-time
# dependency). `cpack -G DEB` packages `miro-debian` under the name `miro`: it
# links the C library and the terminfo library dynamically, as Debian expects of
# a package, and the C++ runtime statically, which keeps its memory low.
include(GNUInstallDirs)

if(NOT MIRO_SANITIZE)
  add_executable(miro-debian $<TARGET_OBJECTS:miro_parts> $<TARGET_OBJECTS:miro_pc> $<TARGET_OBJECTS:miro_terminal>)
  target_link_libraries(miro-debian tinfo)
  target_link_options(miro-debian PRIVATE -static-libstdc++ -static-libgcc -Wl,--build-id -Wl,--as-needed
                      -Wl,-z,relro -Wl,-z,now)
  miro_link_hot_symbols_first(miro-debian)
  # Named miro in a folder of its own, so the package installs it under that name.
  set_target_properties(miro-debian PROPERTIES OUTPUT_NAME miro
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/debian)
  install(TARGETS miro-debian RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT debian EXCLUDE_FROM_ALL)
  set(MIRO_PACKAGED_EDITOR debian)
else()
  # The sanitizers need their shared runtime: the package carries the one build.
  set(MIRO_PACKAGED_EDITOR standalone)
endif()

set(MIRO_PACKAGE_DIR ${CMAKE_CURRENT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${MIRO_PACKAGE_DIR})

# Manual pages and the changelog are installed compressed, as man and Debian expect.
set(MIRO_COMPRESSED_DOCS)
foreach(source doc/miro.1 doc/zanth.1 packaging/changelog)
  get_filename_component(name ${source} NAME)
  set(output ${MIRO_PACKAGE_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/${source} > ${output}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND MIRO_COMPRESSED_DOCS ${output})
endforeach()

# The machine-readable copyright file holds the licence text itself.
set(MIRO_COPYRIGHT ${MIRO_PACKAGE_DIR}/copyright)
add_custom_command(OUTPUT ${MIRO_COPYRIGHT}
  COMMAND ${CMAKE_COMMAND} -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE -DOUTPUT=${MIRO_COPYRIGHT}
          -P ${PROJECT_SOURCE_DIR}/packaging/copyright.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/packaging/copyright.cmake VERBATIM)
add_custom_target(miro_package_docs ALL DEPENDS ${MIRO_COMPRESSED_DOCS} ${MIRO_COPYRIGHT})

install(TARGETS miro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT standalone)
if(TARGET zanth)
  target_link_options(zanth PRIVATE -Wl,-z,relro -Wl,-z,now)
  install(TARGETS zanth RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT common)
endif()
list(GET MIRO_COMPRESSED_DOCS 0 MIRO_MAN_MIRO)
list(GET MIRO_COMPRESSED_DOCS 1 MIRO_MAN_ZANTH)
list(GET MIRO_COMPRESSED_DOCS 2 MIRO_CHANGELOG)
install(FILES ${MIRO_MAN_MIRO} ${MIRO_MAN_ZANTH} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT common)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${MIRO_COPYRIGHT} ${MIRO_CHANGELOG}
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT common)

set(CPACK_PACKAGE_NAME miro)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "the MIRO developers <miro@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen text editor in the style of the classic DOS editors")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "MIRO is a keyboard-driven text editor for the terminal. It edits several\nfiles at once, one window per file, with one shared clipboard, syntax\ncolouring, search and replace, block indent and built-in help.\nThe package also holds ZANTH, the compiler of MIRO's help format.")
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# One package of the shared files and the Debian build of the editor.
set(CPACK_COMPONENTS_ALL common ${MIRO_PACKAGED_EDITOR})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_GENERATOR DEB)
include(CPack)
