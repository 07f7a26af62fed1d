# ZANTH.EXE: the help compiler as a DOS program for a 386 or later in real mode.
# g++ builds it whatever compiler the host build uses, with flags of its own:
# 16-bit code (-m16), no C library, no exceptions; the linker script writes the
# MZ header. `cmake --build build --target zanth_dos` makes build/ZANTH.EXE.
find_program(ZANTH_DOS_CXX NAMES g++ DOC "The compiler of ZANTH.EXE")
find_program(ZANTH_DOS_LD NAMES ld)
find_program(ZANTH_DOS_OBJCOPY NAMES objcopy)
set(ZANTH_DOS_DIR ${CMAKE_CURRENT_LIST_DIR})
set(ZANTH_DOS_EXE ${CMAKE_BINARY_DIR}/ZANTH.EXE)

set(ZANTH_DOS_FLAGS -std=c++20 -m16 -march=i386 -Os -ffreestanding -fno-exceptions -fno-rtti
    -fno-threadsafe-statics -fno-pic -fno-stack-protector -fno-asynchronous-unwind-tables
    -fno-unwind-tables -fno-tree-loop-distribute-patterns -ffunction-sections -fdata-sections
    -Wall -Wextra -Wpedantic -Wshadow -I${PROJECT_SOURCE_DIR})
if(MIRO_WERROR)
  list(APPEND ZANTH_DOS_FLAGS -Werror)
endif()

# The 32-bit C++ headers (Debian's g++-multilib) are all the DOS build takes from
# the host; without them ZANTH.EXE is left out of the default build.
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "#include <vector>"
                COMMAND ${ZANTH_DOS_CXX} -m16 -std=c++20 -fsyntax-only -x c++ -
                RESULT_VARIABLE ZANTH_DOS_HEADERS_MISSING OUTPUT_QUIET ERROR_QUIET)
if(ZANTH_DOS_HEADERS_MISSING)
  message(WARNING "No 32-bit C++ headers (g++-multilib): ZANTH.EXE is built only on request")
  set(ZANTH_DOS_ALL "")
else()
  set(ZANTH_DOS_ALL ALL)
endif()

set(ZANTH_DOS_SOURCES ${ZANTH_SHARED_SOURCES}
  ${ZANTH_DOS_DIR}/start.S
  ${ZANTH_DOS_DIR}/dos_call.S
  ${ZANTH_DOS_DIR}/dos_main.cpp
  ${ZANTH_DOS_DIR}/command_tail.cpp
  ${ZANTH_DOS_DIR}/zanth_files_dos.cpp
  ${ZANTH_DOS_DIR}/memory.cpp
  ${ZANTH_DOS_DIR}/runtime.cpp)

set(ZANTH_DOS_OBJECTS)
foreach(source ${ZANTH_DOS_SOURCES})
  get_filename_component(name ${source} NAME)
  set(object ${CMAKE_BINARY_DIR}/zanth_dos/${name}.o)
  add_custom_command(OUTPUT ${object}
    COMMAND ${ZANTH_DOS_CXX} ${ZANTH_DOS_FLAGS} -MD -MF ${object}.d -c ${source} -o ${object}
    DEPENDS ${source}
    DEPFILE ${object}.d
    COMMENT "Compiling ${name} for DOS"
    VERBATIM)
  list(APPEND ZANTH_DOS_OBJECTS ${object})
endforeach()

add_custom_command(OUTPUT ${ZANTH_DOS_EXE}
  COMMAND ${ZANTH_DOS_LD} -m elf_i386 -T ${ZANTH_DOS_DIR}/zanth.ld --gc-sections
          -Map=${CMAKE_BINARY_DIR}/zanth_dos/zanth.map -o ${CMAKE_BINARY_DIR}/zanth_dos/zanth.elf
          ${ZANTH_DOS_OBJECTS}
  COMMAND ${ZANTH_DOS_OBJCOPY} -O binary ${CMAKE_BINARY_DIR}/zanth_dos/zanth.elf ${ZANTH_DOS_EXE}
  DEPENDS ${ZANTH_DOS_OBJECTS} ${ZANTH_DOS_DIR}/zanth.ld
  COMMENT "Linking ZANTH.EXE"
  VERBATIM)
add_custom_target(zanth_dos ${ZANTH_DOS_ALL} DEPENDS ${ZANTH_DOS_EXE})
