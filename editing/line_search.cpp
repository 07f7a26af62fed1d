#include "editing/line_search.h"

#include "platform/byte_scan.h"
#include "platform/heap.h"
#include "text/line_cells.h"
#include "text/line_store.h"
#include "text/short_string.h"
#include "text/string_utils.h"
#include "text/unicode_tables.h"
#include "text/utf8.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t PatternMaxLength = 64; // the search prompt takes no more

// Folds a..z to A..Z, as UpperCased does (bytes 128..255 stay).
constexpr char Folded(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return static_cast<char>(byte - (static_cast<unsigned char>(byte - 'a') < 26 ? 32 : 0));
}

// How often a byte is met in text, roughly: the scan looks for the pattern's
// rarest byte, so that few places need the whole pattern compared. Letters
// count both cases.
int Commonness(char c)
{
    constexpr std::string_view LettersByUse = "ZQJXKVBPYGFWMUCLDRHSNIOATE"; // English, rarest first
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 128 || byte < ' ') return 0;
    if (const std::size_t at = LettersByUse.find(Folded(c)); at != std::string_view::npos)
        return 40 + static_cast<int>(at);
    if (c == ' ') return 100;
    if (c >= '0' && c <= '9') return 30;
    if (std::string_view{".,;:()-_=\"'/*"}.find(c) != std::string_view::npos) return 20;
    return 10;
}

// A letter byte of an upper-cased pattern together with its lower case: the
// text may hold either when case is ignored.
char TwinOf(char c, bool exact) { return !exact && c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// The pattern ready for the scan: upper-cased unless exact, and the two bytes
// of it least often met, looked for first (with their other case when letters
// fold). A pattern of one byte looks for that byte twice.
struct Needle {
    std::string_view pattern;
    bool exact = true;
    std::size_t rareAt = 0; // the offset in pattern of pair.first
    BytePair pair{};
};

// The offset of the byte of pattern least often met, other than the one at skip.
std::size_t RarestByteAt(std::string_view pattern, std::size_t skip)
{
    std::size_t rarest = skip == 0 && pattern.size() > 1 ? 1 : 0;
    for (std::size_t i = rarest + 1; i < pattern.size(); ++i)
        if (i != skip && Commonness(pattern[i]) < Commonness(pattern[rarest])) rarest = i;
    return rarest;
}

Needle NeedleFor(std::string_view pattern, bool exact)
{
    Needle needle{pattern, exact};
    if (pattern.empty()) return needle;
    needle.rareAt = RarestByteAt(pattern, pattern.size());
    const std::size_t secondAt = RarestByteAt(pattern, needle.rareAt);
    const char first = pattern[needle.rareAt], second = pattern[secondAt];
    needle.pair = {first, TwinOf(first, exact), second, TwinOf(second, exact),
                   static_cast<std::ptrdiff_t>(secondAt) - static_cast<std::ptrdiff_t>(needle.rareAt)};
    return needle;
}

// The pattern stands at text: byte for byte, or with text folded.
bool StandsAt(const char* text, const Needle& needle)
{
    const std::string_view pattern = needle.pattern;
    if (needle.exact) return std::memcmp(text, pattern.data(), pattern.size()) == 0;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (Folded(text[i]) != pattern[i]) return false;
    return true;
}

// The 1-based position of the first occurrence of the needle in text from
// 1-based column on; 0 when there is none. The text is read in place: the scan
// for the rare byte passes over most of it, and only where that byte stands is
// the rest compared.
int FindNeedle(std::string_view text, int column, const Needle& needle)
{
    const std::size_t length = needle.pattern.size();
    const std::size_t from = static_cast<std::size_t>(column - 1);
    if (length == 0 || column < 1 || text.size() < from + length) return 0;
    // Places the rarest byte can stand in a match, from the first to the last.
    std::size_t at = from + needle.rareAt;
    std::size_t places = text.size() - length - from + 1;
    while (places > 0) {
        const std::size_t hit = FindBytePair(text.data() + at, places, needle.pair);
        if (hit == places) return 0;
        const std::size_t start = at + hit - needle.rareAt;
        if (StandsAt(text.data() + start, needle)) return static_cast<int>(start) + 1;
        at += hit + 1;
        places -= hit + 1;
    }
    return 0;
}

// The first occurrence of the needle as a match of its length.
LineMatch FindBytes(std::string_view text, int column, const Needle& needle)
{
    const int at = FindNeedle(text, column, needle);
    return {at, at != 0 ? static_cast<int>(needle.pattern.size()) : 0};
}

// Calls find(text, column) on the lines from line on, column 1 for them all.
template <typename FindInOneLine>
TextMatch WalkEveryLine(LineHandle line, FindInOneLine& find)
{
    for (; line != 0; line = LineNext(line)) {
        const std::string_view text = LineTextView(line);
        // Lines loaded together lie one after the other on the heap: asking for
        // the memory ahead in time keeps the walk from waiting for each line.
        HeapPrefetchAhead(text.data(), 1024);
        HeapPrefetchAhead(text.data(), 1024 + 64);
        if (const LineMatch match = find(text, 1); match.column != 0) return {line, match};
    }
    return {};
}

// Calls find(text, column) on line and the lines after it, column 1 from the
// second on, until it gives a match. When every match holds the byte pair of
// filter, only the lines that hold it are asked, and the store scans the rest
// without a call per line.
template <typename FindInOneLine>
TextMatch WalkLines(LineHandle line, int column, const BytePair* filter, FindInOneLine find)
{
    if (line == 0) return {};
    if (const LineMatch match = find(LineTextView(line), column); match.column != 0) return {line, match};
    if (filter == nullptr) return WalkEveryLine(LineNext(line), find);
    struct Asked {
        FindInOneLine& find;
        LineMatch match;
    } asked{find, {}};
    const LineTaker take = [](void* context, std::string_view text) {
        Asked& a = *static_cast<Asked*>(context);
        a.match = a.find(text, 1);
        return a.match.column != 0;
    };
    const LineHandle found = LineScanForPair(LineNext(line), *filter, take, &asked);
    return found != 0 ? TextMatch{found, asked.match} : TextMatch{};
}

// UTF-8 windows.

// Only two characters beyond ASCII fold to ASCII letters: the long s U+017F
// to s and the Kelvin sign U+212A to k.

// How a pattern is found in a UTF-8 text.
enum class Utf8Way : std::uint8_t {
    Bytes,      // every match has the needle's bytes (a..z and A..Z equal when case is ignored)
    Characters, // each character is compared by its case folding
    // An ASCII pattern holding s or k with case ignored: byte for byte in a line
    // that cannot hold the long s or the Kelvin sign, else character by character.
    BytesWhereNoCharacterFoldsToAscii,
};

Utf8Way Utf8WayFor(std::string_view pattern, bool exact)
{
    if (exact) return Utf8Way::Bytes;
    bool foldedToByOthers = false;
    for (const char c : pattern) {
        if (static_cast<unsigned char>(c) >= 0x80) return Utf8Way::Characters;
        foldedToByOthers = foldedToByOthers || Folded(c) == 'S' || Folded(c) == 'K';
    }
    return foldedToByOthers ? Utf8Way::BytesWhereNoCharacterFoldsToAscii : Utf8Way::Bytes;
}

// Whether text from offset at holds the first byte of the long s or of the
// Kelvin sign (C5 BF, E2 84 AA).
bool MayHoldCharacterFoldingToAscii(std::string_view text, std::size_t at)
{
    constexpr BytePair Leads{'\xC5', '\xE2', '\xC5', '\xE2', 0};
    return at < text.size() && FindBytePair(text.data() + at, text.size() - at, Leads) != text.size() - at;
}

// True when a cursor step of the UTF-8 text starts at column (or column is
// just past its end).
bool StepStartsAt(std::string_view text, int column)
{
    return CharacterColumnAt(TextMode::Utf8, text, column) == column;
}

// The first match of the needle's bytes that covers whole cursor steps.
LineMatch FindStepsAsBytes(std::string_view text, int column, const Needle& needle)
{
    const int length = static_cast<int>(needle.pattern.size());
    for (int at = FindNeedle(text, column, needle); at != 0; at = FindNeedle(text, at + 1, needle))
        if (StepStartsAt(text, at) && StepStartsAt(text, at + length)) return {at, length};
    return {};
}

// An invalid byte is compared as itself, and never equals a character.
constexpr std::uint32_t InvalidByteMark = 0x80000000;

// A character as a search that ignores case compares it.
std::uint32_t FoldedCharacter(const Utf8Character& character)
{
    if (!character.valid) return InvalidByteMark | character.codePoint;
    const std::uint32_t point = character.codePoint;
    if (point < 0x80) return point - 'A' < 26 ? point + 32 : point;
    return SimpleCaseFold(point);
}

// A pattern compared character by character, each by its case folding.
struct FoldedPattern {
    std::uint32_t characters[PatternMaxLength] = {};
    std::size_t count = 0;
    // Two bytes that every match holds (in either case) at their distance and
    // the line must hold for the characters to be compared at all; without
    // them every line is.
    bool filtered = false;
    BytePair filter{};
};

// Whether text from at holds the pair, both its bytes at or after at.
bool HoldsPair(std::string_view text, std::size_t at, const BytePair& pair)
{
    const PairReach reach = ReachOf(pair);
    if (text.size() <= at + reach.before + reach.after) return false;
    const std::size_t places = text.size() - at - reach.before - reach.after;
    return FindBytePair(text.data() + at + reach.before, places, pair) != places;
}

// The filter of a folded pattern. A match holds the pattern's ASCII bytes as
// they are, a letter in either case, except s and k (the long s and the
// Kelvin sign fold to them), and between two such bytes with no other
// character between them it keeps their distance. So the filter is the rarest
// of these bytes and the next rarest of its run; a run of one byte pairs it
// with itself. (Two bytes rather than one: a lone byte often stands in the
// records between the texts that the scan of many lines passes over.)
void ChooseFilter(FoldedPattern& folded, std::string_view pattern, const std::uint8_t (&runOf)[PatternMaxLength])
{
    const std::size_t bytes = std::min(pattern.size(), PatternMaxLength);
    std::size_t rarestAt = bytes;
    for (std::size_t i = 0; i < bytes; ++i)
        if (runOf[i] != 0 && (rarestAt == bytes || Commonness(pattern[i]) < Commonness(pattern[rarestAt])))
            rarestAt = i;
    if (rarestAt == bytes) return;
    std::size_t secondAt = rarestAt;
    for (std::size_t i = 0; i < bytes; ++i)
        if (i != rarestAt && runOf[i] == runOf[rarestAt] &&
            (secondAt == rarestAt || Commonness(pattern[i]) < Commonness(pattern[secondAt])))
            secondAt = i;
    const char first = Folded(pattern[rarestAt]), second = Folded(pattern[secondAt]);
    folded.filtered = true;
    folded.filter = {first, TwinOf(first, false), second, TwinOf(second, false),
                     static_cast<std::ptrdiff_t>(secondAt) - static_cast<std::ptrdiff_t>(rarestAt)};
}

FoldedPattern FoldedPatternOf(std::string_view pattern)
{
    FoldedPattern folded;
    std::uint8_t runOf[PatternMaxLength] = {}; // per byte: its run of bytes a match holds as they are; 0: none
    std::uint8_t run = 1;
    for (std::size_t at = 0; at < pattern.size() && folded.count < PatternMaxLength;) {
        const Utf8Character character = DecodeUtf8(pattern, at);
        folded.characters[folded.count++] = FoldedCharacter(character);
        const char upper = Folded(pattern[at]);
        const bool stands = character.length == 1 && character.valid && upper != 'S' && upper != 'K';
        if (at < PatternMaxLength) runOf[at] = stands ? run : 0;
        if (!stands) ++run;
        at += character.length;
    }
    ChooseFilter(folded, pattern, runOf);
    return folded;
}

// The offset just past the characters of text from at that fold to the
// pattern; 0 when they do not.
std::size_t FoldedMatchEnd(std::string_view text, std::size_t at, const FoldedPattern& pattern)
{
    for (std::size_t i = 0; i < pattern.count; ++i) {
        const Utf8Character character = DecodeUtf8(text, at);
        if (character.length == 0 || FoldedCharacter(character) != pattern.characters[i]) return 0;
        at += character.length;
    }
    return at;
}

// The first match, character by character, that starts at a cursor step at
// or after column and ends before one.
LineMatch FindFolded(std::string_view text, int column, const FoldedPattern& pattern)
{
    std::size_t at = static_cast<std::size_t>(CharacterColumnAt(TextMode::Utf8, text, column) - 1);
    if (at >= text.size()) return {};
    if (pattern.filtered && !HoldsPair(text, at, pattern.filter)) return {};
    if (static_cast<int>(at) + 1 < column) at = NextCharacterStart(text, at);
    for (; at < text.size(); at = NextCharacterStart(text, at)) {
        const std::size_t end = FoldedMatchEnd(text, at, pattern);
        if (end != 0 && StepStartsAt(text, static_cast<int>(end) + 1))
            return {static_cast<int>(at) + 1, static_cast<int>(end - at)};
    }
    return {};
}

// A search in a window of either mode: the needle finds code page 437 text
// and the UTF-8 text its way allows; the folded pattern the rest.
struct Search {
    TextMode mode;
    Utf8Way way;
    String64 bytes; // what the needle points into: the pattern, upper-cased unless exact
    Needle needle;
    FoldedPattern folded;
};

void Prepare(Search& search, TextMode mode, std::string_view pattern, bool exact)
{
    search.mode = mode;
    search.way = mode == TextMode::Cp437 ? Utf8Way::Bytes : Utf8WayFor(pattern, exact);
    if (search.way != Utf8Way::Bytes) search.folded = FoldedPatternOf(pattern);
    if (search.way == Utf8Way::Characters) return;
    search.bytes = exact ? String64{pattern} : String64{UpperCased(pattern)};
    search.needle = NeedleFor(search.bytes, exact);
}

// An ASCII pattern holding s or k, case ignored: only a line holding its
// filter can match, and only one that may hold the long s or the Kelvin
// sign needs its characters compared.
LineMatch FindAsciiFoldedToByOthers(std::string_view text, int column, const Search& search)
{
    const std::size_t at = static_cast<std::size_t>(column - 1);
    if (at >= text.size()) return {};
    const FoldedPattern& folded = search.folded;
    if (folded.filtered && !HoldsPair(text, at, folded.filter)) return {};
    if (MayHoldCharacterFoldingToAscii(text, at)) return FindFolded(text, column, folded);
    return FindStepsAsBytes(text, column, search.needle);
}

// The byte pair every match of the folded pattern holds; null when there is none.
const BytePair* FilterOf(const FoldedPattern& folded) { return folded.filtered ? &folded.filter : nullptr; }

// Calls use with the routine that finds the search in one line, chosen once
// so that a walk over many lines does not choose again for each, and the byte
// pair that every match holds (null when there is none).
template <typename Use>
auto WithLineFinder(const Search& search, Use use)
{
    const BytePair* const needlePair = &search.needle.pair;
    if (search.mode == TextMode::Cp437)
        return use([&search](std::string_view text, int column) { return FindBytes(text, column, search.needle); },
                   needlePair);
    switch (search.way) {
    case Utf8Way::Bytes:
        return use(
            [&search](std::string_view text, int column) { return FindStepsAsBytes(text, column, search.needle); },
            needlePair);
    case Utf8Way::Characters:
        return use([&search](std::string_view text, int column) { return FindFolded(text, column, search.folded); },
                   FilterOf(search.folded));
    case Utf8Way::BytesWhereNoCharacterFoldsToAscii: break;
    }
    return use([&search](std::string_view text, int column) { return FindAsciiFoldedToByOthers(text, column, search); },
               FilterOf(search.folded));
}

} // namespace

TextMatch FindForward(TextMode mode, LineHandle line, int column, std::string_view pattern, bool exact)
{
    if (pattern.empty()) return {};
    Search search;
    Prepare(search, mode, pattern, exact);
    return WithLineFinder(
        search, [line, column](auto find, const BytePair* filter) { return WalkLines(line, column, filter, find); });
}

LineMatch FindInText(TextMode mode, std::string_view text, int column, std::string_view pattern, bool exact)
{
    if (pattern.empty() || column < 1) return {};
    Search search;
    Prepare(search, mode, pattern, exact);
    return WithLineFinder(search, [text, column](auto find, const BytePair*) { return find(text, column); });
}

int FindInLine(std::string_view text, int column, std::string_view pattern)
{
    return FindNeedle(text, column, NeedleFor(pattern, true));
}
