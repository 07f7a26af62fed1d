# The editor's help: ZANTH, built first, compiles help/miro.hlp, and the result
# becomes a constant byte block compiled into every program that links the Parts.
# The editor reads no help file at run time.
set(MIRO_HELP_DIR ${CMAKE_BINARY_DIR}/help)
set(MIRO_HELP_SOURCE ${CMAKE_CURRENT_LIST_DIR}/miro.hlp)
set(MIRO_HELP_BLOCK ${MIRO_HELP_DIR}/built_in_help.cpp)
add_custom_command(OUTPUT ${MIRO_HELP_BLOCK}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MIRO_HELP_DIR}
  COMMAND ${CMAKE_COMMAND} -E remove -f ${MIRO_HELP_DIR}/miro_help.dat
  COMMAND zanth ${MIRO_HELP_SOURCE} ${MIRO_HELP_DIR}/miro_help.dat
  COMMAND ${CMAKE_COMMAND} -DINPUT=${MIRO_HELP_DIR}/miro_help.dat -DOUTPUT=${MIRO_HELP_BLOCK}
          -P ${CMAKE_CURRENT_LIST_DIR}/embed_block.cmake
  DEPENDS zanth ${MIRO_HELP_SOURCE} ${CMAKE_CURRENT_LIST_DIR}/embed_block.cmake
  COMMENT "Compiling the built-in help with ZANTH"
  VERBATIM)
target_sources(miro_parts PRIVATE ${MIRO_HELP_BLOCK})
