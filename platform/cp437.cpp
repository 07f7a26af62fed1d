#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Glyphs of 0x00..0x1F (0x00 drawn as a blank) and of 0x80..0xFF; 0x20..0x7E are
// ASCII and 0x7F is the house.
constexpr std::array<char32_t, 32> LowGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

constexpr std::array<char32_t, 128> HighGlyphs = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Characters that people type for a CP437 glyph they resemble.
constexpr std::array<std::pair<char32_t, std::uint8_t>, 4> Lookalikes = {
    {{0x03B2, 0xE1}, {0x2126, 0xEA}, {0x2211, 0xE4}, {0x2208, 0xEE}}};

constexpr char32_t GlyphOf(int code)
{
    if (code < 0x20) return LowGlyphs[static_cast<std::size_t>(code)];
    if (code < 0x7F) return static_cast<char32_t>(code);
    if (code == 0x7F) return 0x2302;
    return HighGlyphs[static_cast<std::size_t>(code - 0x80)];
}

// The codes of all glyphs but ASCII's, sorted by glyph, the lowest code first
// where two share one: the way back from a typed character to its code.
constexpr auto CodesByGlyph = [] {
    std::array<std::pair<char32_t, std::uint8_t>, 0x1F + 0x81> byGlyph{};
    std::size_t n = 0;
    for (int code = 1; code < 256; ++code)
        if (code < 0x20 || code >= 0x7F) byGlyph[n++] = {GlyphOf(code), static_cast<std::uint8_t>(code)};
    std::sort(byGlyph.begin(), byGlyph.end());
    return byGlyph;
}();

// The UTF-8 text of every glyph, made by the compiler: each fits three bytes
// (all are in the Basic Multilingual Plane), the fourth holds its length. A
// frame looks one up for every cell it sends, so the table is small and needs
// no start-up.
struct Utf8Glyph {
    std::array<char, 3> bytes;
    std::uint8_t length;
};

constexpr Utf8Glyph EncodedGlyph(char32_t c)
{
    char bytes[4]{};
    const std::size_t length = WriteUtf8(c, bytes);
    return {{bytes[0], bytes[1], bytes[2]}, static_cast<std::uint8_t>(length)};
}

constexpr auto Utf8Glyphs = [] {
    std::array<Utf8Glyph, 256> glyphs{};
    for (int code = 0; code < 256; ++code) glyphs[static_cast<std::size_t>(code)] = EncodedGlyph(GlyphOf(code));
    return glyphs;
}();
static_assert(std::ranges::all_of(LowGlyphs, [](char32_t c) { return c < 0x10000; }) &&
                  std::ranges::all_of(HighGlyphs, [](char32_t c) { return c < 0x10000; }),
              "every glyph fits three bytes of UTF-8");

} // namespace

char32_t Cp437ToUnicode(std::uint8_t code) { return GlyphOf(code); }

std::string_view Cp437Utf8(std::uint8_t code)
{
    const Utf8Glyph& glyph = Utf8Glyphs[code];
    return {glyph.bytes.data(), glyph.length};
}

int UnicodeToCp437(char32_t character)
{
    if (character < 0x80) return static_cast<int>(character);
    const auto found = std::lower_bound(CodesByGlyph.begin(), CodesByGlyph.end(),
                                        std::pair<char32_t, std::uint8_t>{character, 0});
    if (found != CodesByGlyph.end() && found->first == character) return found->second;
    for (auto [lookalike, code] : Lookalikes)
        if (lookalike == character) return code;
    return -1;
}

// Filled from the top down, so that the lowest code stays where two share a
// glyph.
constexpr std::array<std::uint8_t, 0x100> HighCodesOfLatin1 = [] {
    std::array<std::uint8_t, 0x100> codes{};
    for (int code = 0xFF; code >= 0x80; --code)
        if (GlyphOf(code) < codes.size()) codes[GlyphOf(code)] = static_cast<std::uint8_t>(code);
    return codes;
}();

int HighCodeOfGlyph(char32_t glyph)
{
    if (glyph < 0x100) return HighCodeOfLatin1Glyph(static_cast<std::uint8_t>(glyph));
    const auto found = std::lower_bound(CodesByGlyph.begin(), CodesByGlyph.end(),
                                        std::pair<char32_t, std::uint8_t>{glyph, 0x80});
    return found != CodesByGlyph.end() && found->first == glyph ? found->second : -1;
}

int Utf8SequenceLength(std::uint8_t lead)
{
    if (lead < 0x80) return 1;
    if (lead < 0xC2) return 0; // continuation byte or overlong lead
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF5) return 4;
    return 0;
}

// Stores character and moves at only after every check has passed, so a caller can resume from at
// on failure. Example: E2 98 BA has length 3; the lead leaves 2, then 2 << 6 | 18h = 98h, and 98h
// << 6 | 3Ah = 263Ah.
bool DecodeUtf8(std::string_view text, std::size_t& at, char32_t& character)
{
    if (at >= text.size()) return false;
    auto lead = static_cast<std::uint8_t>(text[at]);
    int length = Utf8SequenceLength(lead);
    // Makes sure the whole sequence is there before the loop reads its continuation bytes; at <
    // size keeps the subtraction from wrapping.
    if (length == 0 || text.size() - at < static_cast<std::size_t>(length)) return false;
    constexpr std::array<std::uint8_t, 5> LeadMask = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t value = lead & LeadMask[static_cast<std::size_t>(length)];
    for (int i = 1; i < length; ++i) {
        auto next = static_cast<std::uint8_t>(text[at + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) return false;
        value = value << 6 | (next & 0x3F);
    }
    // The lead byte alone does not rule out every bad value: E0 80 80 decodes to 0, below the 800h
    // that three bytes must reach, and F4 90 80 80 gives 110000h, past the last code point.
    // Surrogates are refused too.
    constexpr std::array<char32_t, 5> Smallest = {0, 0, 0x80, 0x800, 0x10000};
    if (value < Smallest[static_cast<std::size_t>(length)] || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000))
        return false;
    character = value;
    at += static_cast<std::size_t>(length);
    return true;
}

void AppendUtf8(std::string& out, char32_t c)
{
    char bytes[4];
    out.append(bytes, WriteUtf8(c, bytes));
}

std::string Utf8ToCp437(std::string_view utf8, char unmappable)
{
    std::string out;
    // Enough for any input, since each output byte uses up at least one input byte.
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c;
        if (!DecodeUtf8(utf8, at, c)) {
            // DecodeUtf8 left at where it was, so one byte is skipped here to keep the loop
            // moving. A text ending in the cut-off sequence E2 98 therefore yields two
            // substitutes, one per byte.
            ++at;
            out += unmappable;
            continue;
        }
        int code = UnicodeToCp437(c);
        out += code < 0 ? unmappable : static_cast<char>(code);
    }
    return out;
}
