# ZANTH, the help compiler: a program of its own that shares no code with MIRO.
add_executable(zanth
  ${CMAKE_CURRENT_LIST_DIR}/zanth_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_compiler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/source_lines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zanth_files.cpp)
