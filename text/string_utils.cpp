/*
 * Small text helpers that build their results as String255 copies, so results are cut to 255
 * characters and do not depend on the argument staying alive. They take names apart, change case,
 * strip and pad, hash, and convert numbers both ways.
 */
#include "text/string_utils.h"

#include <algorithm>

String255 ExtensionOf(std::string_view name)
{
    // The last dot decides: "A.B.C" gives "C", while "A" and "A." both give an empty text.
    std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? String255{} : String255{name.substr(dot + 1)};
}

String255 BaseNameOf(std::string_view path)
{
    // A drive colon separates too, so "C:A.TXT" gives "A.TXT"; a path ending in a separator gives
    // an empty name.
    std::size_t separator = path.find_last_of(":\\/");
    return separator == std::string_view::npos ? String255{path} : String255{path.substr(separator + 1)};
}

String255 UpperCased(std::string_view text)
{
    String255 result{text};
    for (int i = 0; i < result.length; ++i)
        if (result.chars[i] >= 'a' && result.chars[i] <= 'z') result.chars[i] = static_cast<char>(result.chars[i] - 32);
    return result;
}

std::uint16_t ZTextLength(const std::uint8_t* text)
{
    std::uint16_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

std::uint16_t HashText(std::string_view text)
{
    std::uint16_t h = 0;
    // Wraps modulo 65536 and depends on order: "AB" gives 65 * 33 + 66 = 2211, "BA" gives 2243.
    // The cast keeps bytes above 127 from counting as negative.
    for (char c : text) h = static_cast<std::uint16_t>(h * 33 + static_cast<unsigned char>(c));
    return h;
}

String255 StripLeading(std::string_view text)
{
    // Stops at the last character even when it is blank, so a text of blanks keeps one.
    std::size_t i = 0;
    while (i + 1 < text.size() && IsBlank(static_cast<unsigned char>(text[i]))) ++i;
    return String255{text.substr(i)};
}

String255 StripTrailing(std::string_view text)
{
    std::size_t n = text.size();
    while (n > 0 && IsBlank(static_cast<unsigned char>(text[n - 1]))) --n;
    return String255{text.substr(0, n)};
}

// Trailing blanks go first: a text of blanks is then already empty when StripLeading, which would
// keep one, sees it.
String255 StripBlanks(std::string_view text) { return StripLeading(StripTrailing(text)); }

String255 PadRightTo(std::string_view text, int n)
{
    if (n <= 0) return {};
    String255 result{text.substr(0, static_cast<std::size_t>(n))};
    // Append fails at 255 characters, which ends the loop for a larger n.
    while (result.length < n && result.Append(' ')) {}
    return result;
}

String255 PadLeftTo(std::string_view text, int n)
{
    if (n <= 0) return {};
    // A text that is too long keeps its left part: "1234" to 3 gives "123".
    if (text.size() >= static_cast<std::size_t>(n)) return String255{text.substr(0, static_cast<std::size_t>(n))};
    String255 result;
    for (std::size_t i = text.size(); i < static_cast<std::size_t>(n); ++i) result.Append(' ');
    result.Append(text);
    return result;
}

String255 IntText(std::int16_t n) { return LongText(n); }

String255 LongText(std::int32_t n)
{
    // Filled from the end backwards; the longest result, "-2147483648", takes 11 bytes.
    char digits[12];
    char* at = digits + sizeof digits;
    // The magnitude as unsigned, so that -2147483648 has one too.
    std::uint32_t magnitude = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    // The digit is written before the test, so 0 gives "0".
    do *--at = static_cast<char>('0' + magnitude % 10);
    while (magnitude /= 10);
    if (n < 0) *--at = '-';
    return String255{std::string_view(at, static_cast<std::size_t>(digits + sizeof digits - at))};
}

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

std::int32_t ParseLongOr(std::string_view text, std::int32_t fallback)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    // The sign comes before the "$": "-$10" gives -16.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i < text.size() && text[i] == '$') {
        ++i;
        if (i == text.size()) return fallback;
        std::uint32_t value = 0;
        for (; i < text.size(); ++i) {
            int digit = HexDigit(text[i]);
            // Tested before the shift, which would push the top digit out: "$FFFFFFFF" passes and
            // gives -1, "$100000000" gives fallback.
            if (digit < 0 || value > 0x0FFFFFFFu) return fallback;
            value = value << 4 | static_cast<std::uint32_t>(digit);
        }
        return static_cast<std::int32_t>(negative ? 0u - value : value);
    }
    // Reached by an empty text, blanks alone or a lone sign.
    if (i == text.size()) return fallback;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return fallback;
        value = value * 10 + (text[i] - '0');
        // Lets 2147483648 through because the sign is applied later, and stops long inputs before
        // the 64-bit value can overflow.
        if (value > 2147483648LL) return fallback;
    }
    if (negative) value = -value;
    // Here 2147483648 without a minus is turned down, while -2147483648 is accepted.
    if (value > 2147483647LL || value < -2147483648LL) return fallback;
    return static_cast<std::int32_t>(value);
}
