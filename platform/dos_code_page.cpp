#include "platform/dos_code_page.h"

#include "platform/host.h"

#include <cstdlib>

namespace {

std::uint16_t activeCodePage = 0; // 0: not read from the locale yet

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True when the character set of the locale (after its dot, or the whole
// name: macOS sets LC_CTYPE=UTF-8) is UTF-8 in any spelling: "UTF-8", "utf8".
bool NamesUtf8(std::string_view locale)
{
    const std::size_t dot = locale.find('.');
    std::string_view codeset = dot == std::string_view::npos ? locale : locale.substr(dot + 1);
    codeset = codeset.substr(0, codeset.find('@'));
    char squeezed[8];
    std::size_t length = 0;
    for (char c : codeset) {
        if (c == '-' || c == '_') continue;
        if (length == sizeof squeezed) return false;
        squeezed[length++] = Lower(c);
    }
    return std::string_view(squeezed, length) == "utf8";
}

std::uint16_t CodePageOfEnvironment()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return CodePageForLocale(value);
    }
    return CodePage437;
}

} // namespace

std::uint16_t CodePageForLocale(std::string_view locale) { return NamesUtf8(locale) ? CodePageUtf8 : CodePage437; }

std::uint16_t DosActiveCodePage()
{
    if (activeCodePage == 0) activeCodePage = CodePageOfEnvironment();
    return activeCodePage;
}

void DosSetActiveCodePage(std::uint16_t codePage) { activeCodePage = codePage; }
