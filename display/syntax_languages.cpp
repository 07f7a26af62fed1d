#include "display/syntax_languages.h"

#include "display/syntax_colouring.h"
#include "platform/heap.h"
#include "text/string_utils.h"

#include <array>
#include <span>

// Until the first registration the searches have nothing to walk: FindLanguage gives null and
// LanguageForExtension gives 9.
SyntaxLanguage* languageTable = nullptr;

namespace {

// The first language of the table for each id, kept beside the table as each
// language is registered: the cursor row's colouring looks its language up
// for every key, and a walk of the table touches a line of every record.
std::array<SyntaxLanguage*, 256> languageById{};

SyntaxLanguage* FindLanguageRecord(std::uint8_t id) { return languageById[id]; }

// The word classes of every byte, the same for every language: made by the
// compiler, so registering a language only marks its delimiters.
constexpr std::array<std::uint8_t, 256> WordClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        const bool word = IsWordChar(static_cast<unsigned char>(c));
        classes[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((word ? CellInWord : 0) |
                                                                         (word || c >= 0x80 ? CellInUtf8Word : 0));
    }
    return classes;
}();

// The word classes with the delimiters marked: the characters up to the
// closing NUL (or the end, when the cut to 128 took the NUL away), as the
// colouring searches them; blanks and control codes are never coloured, so
// they are not marked.
std::array<std::uint8_t, 256> CellClassesOf(const ShortString<128>& delimiters)
{
    std::array<std::uint8_t, 256> classes = WordClasses;
    for (unsigned char c : delimiters.View()) {
        if (c == 0) break;
        if (c <= 32) continue;
        classes[c] |= CellIsDelimiter;
        if (c >= 0x80) classes[c] &= static_cast<std::uint8_t>(~CellInUtf8Word); // a delimiter beyond ASCII is no word
    }
    return classes;
}

} // namespace

void RegisterLanguage(std::uint8_t id, std::string_view extensions, bool caseSensitive,
                      std::string_view delimiters, std::string_view title)
{
    SyntaxLanguage* language = HeapNew<SyntaxLanguage>();
    if (!language) return;
    language->id = id;
    language->title = title;
    language->caseSensitive = caseSensitive;
    language->keywords = nullptr;
    language->keywordHashes.reset();
    language->extensions = UpperCased(extensions);
    language->delimiters = delimiters;
    language->delimiters.Append('\0');
    language->cellClasses = CellClassesOf(language->delimiters);
    language->next = languageTable;
    languageTable = language;
    languageById[id] = language; // the table is searched from its front
}

void ClearLanguages()
{
    languageTable = nullptr;
    languageById.fill(nullptr);
}

void AddKeyword(std::uint8_t id, std::string_view word)
{
    SyntaxLanguage* language = FindLanguageRecord(id);
    if (!language) return;
    SyntaxKeyword* keyword = HeapNew<SyntaxKeyword>();
    if (!keyword) return;
    String255 stored = language->caseSensitive ? String255{word} : UpperCased(word);
    keyword->hash = HashText(stored);
    keyword->text = stored; // cut to 16 after hashing: a longer keyword never matches
    keyword->next = language->keywords;
    language->keywords = keyword;
    language->keywordHashes.set(keyword->hash & 0xFF);
}

std::uint8_t LanguageForExtension(std::string_view extension)
{
    // The bars make only a whole entry match: "c" becomes "|C|", which is not found in
    // "|C--|H--|CMM|HMM|". An empty extension becomes "||", which the default text language lists
    // at its end.
    String255 key{"|"};
    key.Append(UpperCased(extension).View());
    key.Append('|');
    for (const SyntaxLanguage* language = languageTable; language; language = language->next)
        if (language->extensions.View().find(key.View()) != std::string_view::npos) return language->id;
    return DefaultTextLanguage;
}

const SyntaxLanguage* FindLanguage(std::uint8_t id) { return FindLanguageRecord(id); }

bool IsKeyword(const SyntaxLanguage& language, std::string_view word)
{
    // Stored texts hold at most 16 characters, so a longer word cannot be equal.
    if (word.size() > KeywordCapacity) return false;
    char upperCased[KeywordCapacity];
    std::string_view key = word;
    if (!language.caseSensitive) {
        for (std::size_t i = 0; i < word.size(); ++i) {
            const char c = word[i];
            upperCased[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
        }
        key = {upperCased, word.size()};
    }
    const std::uint16_t hash = HashText(key);
    if (!language.keywordHashes.test(hash & 0xFF)) return false;
    for (const SyntaxKeyword* keyword = language.keywords; keyword; keyword = keyword->next)
        if (keyword->hash == hash && keyword->text.View() == key) return true;
    return false;
}

// ---- The built-in languages ----

namespace {

struct BuiltInLanguage {
    std::uint8_t id;
    std::string_view title;
    std::string_view extensions;
    bool caseSensitive;
    // Given without a NUL, which RegisterLanguage appends.
    std::string_view delimiters;
    // Empty for a language that colours delimiters only.
    std::span<const std::string_view> keywords;
};

constexpr std::string_view pascalDelimiters = ",.()+*-:=<>#$@^;{}[]'";
// Shared by languages 0 and 1, so a change here affects both.
constexpr std::string_view cDelimiters = ",.()+*-:=<>#$@^%?;!~&|\\{}[]\"/'";
constexpr std::string_view basicDelimiters = "`%,.()+*-:=<>#$@^;{}[]\"!\\/'";
constexpr std::string_view batchDelimiters = "%.()+-:=<>#@;\"\\/'";
constexpr std::string_view assemblerDelimiters = ",.()+*-:=<>#$@^;{}[]\"/'";
constexpr std::string_view markdownDelimiters = "`^#@*_.,?+*/\\-()!:;\"=<>(){}[]~|'";
// Shared by the XML and HTML entries.
constexpr std::string_view markupDelimiters = "=<>/\"";

// The grave accent and the punctuation of Markdown without its apostrophe, then
// the line and box-drawing characters 179 to 218 of code page 437, then the
// apostrophe.
constexpr std::array<char, 72> defaultTextDelimiterChars = [] {
    // These 31 characters, the 40 codes from 179 to 218 and the apostrophe fill the array exactly:
    // 31 + 40 + 1 = 72.
    constexpr std::string_view punctuation = "`^#@*_.,?+*/\\-()!:;\"=<>(){}[]~|";
    std::array<char, 72> chars{};
    std::size_t n = 0;
    for (char c : punctuation) chars[n++] = c;
    for (int code = 179; code <= 218; ++code) chars[n++] = static_cast<char>(code);
    chars[n++] = '\'';
    return chars;
}();
// The size is passed explicitly because the array has no closing NUL.
constexpr std::string_view defaultTextDelimiters{defaultTextDelimiterChars.data(), defaultTextDelimiterChars.size()};

static_assert(pascalDelimiters.size() == 21 && cDelimiters.size() == 30 && basicDelimiters.size() == 27);
static_assert(batchDelimiters.size() == 17 && assemblerDelimiters.size() == 23);
static_assert(markdownDelimiters.size() == 32 && markupDelimiters.size() == 5);
// Checks the layout: index 31 follows the 31 punctuation characters, index 70 is the last of the
// 40 codes, and the apostrophe ends the array. Too short a punctuation list would shift these
// places.
static_assert(defaultTextDelimiters.back() == '\'' && defaultTextDelimiters[31] == static_cast<char>(179) &&
              defaultTextDelimiters[70] == static_cast<char>(218));

// The spelling here is lower-case, but this language ignores case, so "Begin" and "BEGIN" match
// too.
constexpr std::string_view pascalKeywords[] = {
    "program", "far", "near", "inline", "ifdef", "ifndef", "endif", "unit", "uses", "interface",
    "implementation", "end", "set", "constructor", "destructor", "object", "const", "type", "var", "record",
    "procedure", "function", "array", "of", "in", "case", "sizeof", "ord", "chr", "char",
    "pchar", "string", "integer", "longint", "byte", "word", "pointer", "boolean", "asm", "assembler",
    "and", "or", "xor", "not", "shl", "shr", "div", "begin", "exit", "while",
    "do", "repeat", "until", "break", "continue", "if", "then", "else", "for", "to",
    "downto", "label", "goto", "with", "true", "false", "nil"};

// Case counts in this list: "NULL" is coloured and "null" is not. Directives stand without their
// '#', which is no word character and is coloured as a delimiter.
constexpr std::string_view cKeywords[] = {
    "static", "pragma", "inline", "pascal", "far", "cdecl", "define", "undef", "ifdef", "ifndef",
    "include", "endif", "NULL", "size_t", "auto", "break", "case", "char", "continue", "do",
    "default", "const", "double", "else", "enum", "extern", "for", "if", "goto", "float",
    "int", "long", "register", "return", "signed", "sizeof", "short", "struct", "switch", "typedef",
    "union", "void", "while", "volatile", "unsigned"};

// Unlike the C list, this one is registered without case sensitivity, so "null" matches "NULL"
// here.
constexpr std::string_view sphinxKeywords[] = {
    "static", "pragma", "inline", "pascal", "far", "cdecl", "stdcall", "fastcall", "uses", "define",
    "undef", "ifdef", "ifndef", "include", "endif", "NULL", "interrupt", "cs", "es", "ds",
    "break", "qword", "dword", "word", "byte", "dsword", "dsbyte", "esword", "esbyte", "csword",
    "csbyte", "ssword", "ssbyte", "case", "char", "continue", "do", "default", "const", "double",
    "else", "enum", "extern", "for", "if", "goto", "float", "int", "long", "register",
    "return", "signed", "sizeof", "short", "struct", "switch", "typedef", "class", "union", "void",
    "while", "unsigned"};

constexpr std::string_view basicKeywords[] = {
    "select", "case", "data", "read", "incr", "decr", "left", "right", "shift", "type",
    "on", "byval", "shared", "until", "peek", "poke", "call", "seg", "sub", "public",
    "local", "private", "byte", "ptr", "word", "long", "mod", "not", "function", "def",
    "if", "then", "else", "elseif", "end", "wend", "resume", "next", "while", "loop",
    "for", "to", "do", "step", "goto", "gosub", "return", "exit", "rem", "dim",
    "as", "integer", "string", "record"};

constexpr std::string_view batchKeywords[] = {
    "rem", "pause", "on", "off", "errorlevel", "not", "exist", "call", "if", "set",
    "goto", "echo", "type", "dir", "cd", "del", "mkdir", "lh", "loadhi", "path",
    "device", "exit"};

// Already upper-case, the form in which words are stored; "jmp" in a source matches as well.
constexpr std::string_view assemblerKeywords[] = {
    "INCLUDE", "IF", "ELSE", "ENDIF", "LABEL", "BYTE", "WORD", "DWORD", "PTR", "MACRO",
    "ENDMACRO", "ENDM", "STACK", "CODE", "DATA", "BSS", "EXTRN", "PUBLIC", "ENDS", "DB",
    "DW", "DD", "EQU", "ORG", "PROC", "ENDP", "SEGMENT", "ASSUME", "END", "RET",
    "RETN", "RETF", "IRET", "INT", "CALL", "JMP", "JZ", "JNZ", "JC", "JNC",
    "JE", "JAE", "JCXZ", "JNE", "JG", "JGE", "JNG", "JB", "JBE", "JNB",
    "SHORT", "NEAR", "FAR"};

// Bare tag and attribute names: in "</div>" the '/' and '>' are delimiters and bound the word
// "div".
constexpr std::string_view htmlKeywords[] = {
    "body", "script", "pre", "label", "code", "id", "href", "src", "input", "textarea",
    "img", "ul", "li", "br", "span", "p", "a", "div"};

// The first five words are listed twice on purpose: the list holds both copies,
// and a lookup stops at the first.
constexpr std::string_view defaultTextKeywords[] = {
    "http", "ftp", "sftp", "email", "mailto", "http", "ftp", "sftp", "email", "mailto",
    "url", "if", "then", "else", "return", "todo", "tbd", "asap", "bug", "fix",
    "fixit", "note"};

// The counts catch a forgotten comma, which would silently join two neighbouring literals into one
// word.
static_assert(std::size(pascalKeywords) == 67 && std::size(cKeywords) == 45 && std::size(sphinxKeywords) == 62);
static_assert(std::size(basicKeywords) == 54 && std::size(batchKeywords) == 22 && std::size(assemblerKeywords) == 53);
static_assert(std::size(htmlKeywords) == 18 && std::size(defaultTextKeywords) == 22);

// In registration order; the table then runs from the last of these to the first.
constexpr BuiltInLanguage builtInLanguages[] = {
    {2, ".pas Pascal Source", "|pas|", false, pascalDelimiters, pascalKeywords},
    {0, ".c   C-Family Source", "|C|H|CPP|HPP|", true, cDelimiters, cKeywords},
    {1, ".c-- SPHINX C-- Source", "|C--|H--|CMM|HMM|", false, cDelimiters, sphinxKeywords},
    {3, ".bas Basic Source", "|bas|", false, basicDelimiters, basicKeywords},
    {5, ".bat MS-DOS Shell Script", "|bat|", false, batchDelimiters, batchKeywords},
    {4, ".asm Assembler Source", "|asm|", false, assemblerDelimiters, assemblerKeywords},
    {6, ".md  Markdown file", "|md|", false, markdownDelimiters, {}},
    {7, ".xml XML/XSD Document", "|xml|xsd|", false, markupDelimiters, {}},
    {8, ".htm HTML Document", "|htm|", false, markupDelimiters, htmlKeywords},
    {9, "Default text", "|txt|doc|diz||", false, defaultTextDelimiters, defaultTextKeywords},
};

} // namespace

void RegisterBuiltInLanguages()
{
    // The order decides the search order: the default text entry, registered last, becomes the
    // head. A second call would put another ten records in front of the first ten.
    for (const BuiltInLanguage& language : builtInLanguages) {
        RegisterLanguage(language.id, language.extensions, language.caseSensitive, language.delimiters,
                         language.title);
        // The language just registered is the head of the table, so AddKeyword finds it at the
        // first step.
        for (std::string_view word : language.keywords) AddKeyword(language.id, word);
    }
}
