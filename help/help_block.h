// The editor's help in the compiled help format, made from help/miro.hlp by
// ZANTH when the program is built.
#pragma once

#include <cstddef>
#include <cstdint>

extern const std::uint8_t BuiltInHelp[];
extern const std::size_t BuiltInHelpSize;
