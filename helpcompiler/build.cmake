# ZANTH, the help compiler: a program of its own that shares no code with MIRO.
# The host build here; dos/build.cmake makes ZANTH.EXE from the same compiler
# sources with the DOS twin of the services.
set(ZANTH_SHARED_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/zanth_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_compiler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/source_lines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/error_messages.cpp)
add_executable(zanth ${ZANTH_SHARED_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/zanth_files.cpp)
include(${CMAKE_CURRENT_LIST_DIR}/dos/build.cmake)
