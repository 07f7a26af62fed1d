// Small pure routines on strings shared by the subsystems. Results are strings of
// up to 255 characters; a blank is any character whose code is 32 or less.
#pragma once

#include "text/short_string.h"

#include <cstdint>
#include <string_view>

// The characters after the last '.'; empty without a '.', or when name ends with one.
String255 ExtensionOf(std::string_view name);
// The characters after the last ':', '\' or '/'; the whole path without one.
String255 BaseNameOf(std::string_view path);
// Only 'a'..'z' change.
String255 UpperCased(std::string_view text);
// Bytes before the first NUL.
std::uint16_t ZTextLength(const std::uint8_t* text);
// h := (h * 33 + c) mod 65536 over the characters.
std::uint16_t HashText(std::string_view text);
// Drops leading blanks but never the last character.
String255 StripLeading(std::string_view text);
String255 StripTrailing(std::string_view text);
String255 StripBlanks(std::string_view text);
// Cut to n characters, or filled with spaces on the right (left) to n; n <= 0 gives "".
String255 PadRightTo(std::string_view text, int n);
String255 PadLeftTo(std::string_view text, int n);
String255 IntText(std::int16_t n);
String255 LongText(std::int32_t n);
// The number written in text (leading spaces, an optional sign, decimal digits or
// '$' and hexadecimal digits running to the end), or fallback.
std::int32_t ParseLongOr(std::string_view text, std::int32_t fallback);

constexpr bool IsBlank(unsigned char c) { return c <= 32; }
