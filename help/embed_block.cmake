# Turns a compiled help file into a C++ source defining BuiltInHelp, so the
# editor carries its help inside the program.
#   cmake -DINPUT=<compiled help> -DOUTPUT=<source to write> -P embed_block.cmake
file(READ "${INPUT}" bytes HEX)
string(LENGTH "${bytes}" digits)
if(digits EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty: ZANTH wrote no help")
endif()
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
string(REPEAT "0x..," 16 sixteen)
string(REGEX REPLACE "(${sixteen})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.new"
  "// Made at build time from the compiled help source; not to be edited.\n"
  "#include \"help/help_block.h\"\n\n"
  "extern const std::uint8_t BuiltInHelp[] = {\n    ${bytes}\n};\n"
  "extern const std::size_t BuiltInHelpSize = ${size};\n")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
