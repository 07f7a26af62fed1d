// The DOS country information service that tells a program which code page
// the console shows (interrupt 21h, function 6601h, "get global code page").
// The host's locale decides it: UTF-8 when the first of LC_ALL, LC_CTYPE and
// LANG that is set names UTF-8, code page 437 otherwise.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr std::uint16_t CodePage437 = 437;
inline constexpr std::uint16_t CodePageUtf8 = 65001;

// Function 6601h: BX, the active code page.
std::uint16_t DosActiveCodePage();
// The code page a locale name stands for ("en_GB.UTF-8", "C.utf8": UTF-8).
std::uint16_t CodePageForLocale(std::string_view locale);
