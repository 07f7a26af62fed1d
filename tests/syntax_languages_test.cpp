/*
 * Checks the table of syntax languages: its built-in contents, the lookup by id, extension and
 * keyword, and what happens to unknown ids, long texts and a full heap. The languages form a
 * linked list from languageTable, and each has its own linked list of keywords. Both lists put the
 * newest entry first, which is why a later registration hides an earlier one with the same id or
 * extension. The fixture rebuilds the table for each of its tests. The last two tests do their own
 * set-up, because one goes through MiroMain and the other needs a small heap.
 */
#include "display/syntax_languages.h"
#include "platform/heap.h"
#include "platform/scripted/scripted.h"
#include "shell/startup.h"
#include "text/string_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SyntaxLanguages : public testing::Test {
protected:
    // Clearing before registering gives each test exactly the built-in table, so languages and
    // keywords added by one test do not reach the next.
    void SetUp() override
    {
        ScriptStart(80, 25);
        ClearGlobalState();
        RegisterBuiltInLanguages();
    }
};

// The order is that of the list: front() is the keyword added last and back() the one added first.
std::vector<std::string> KeywordTexts(const SyntaxLanguage& language)
{
    std::vector<std::string> texts;
    for (const SyntaxKeyword* k = language.keywords; k; k = k->next) texts.emplace_back(k->text.View());
    return texts;
}

} // namespace

TEST_F(SyntaxLanguages, FileNamesSelectTheirLanguage)
{
    struct Case { const char* name; int language; };
    // Case is ignored, but the whole extension must match: "CP" and "PP" are only parts of CPP,
    // and "html" is not "htm". Names without an extension and unknown extensions give 9, the
    // default text.
    for (const Case& c : {Case{"readme", 9}, Case{"notes.txt", 9}, Case{"FILE.DIZ", 9}, Case{"x.zzz", 9},
                          Case{"x.", 9}, Case{"a.doc", 9}, Case{"prog.PAS", 2}, Case{"prog.pas", 2},
                          Case{"prog.Pas", 2}, Case{"x.c--", 1}, Case{"X.HMM", 1}, Case{"y.h--", 1},
                          Case{"a.c", 0}, Case{"a.HPP", 0}, Case{"b.h", 0}, Case{"page.xml", 7},
                          Case{"schema.xsd", 7}, Case{"page.html", 9}, Case{"page.htm", 8},
                          Case{"archive.tar.pas", 2}, Case{"run.bat", 5}, Case{"boot.asm", 4},
                          Case{"game.bas", 3}, Case{"README.md", 6}, Case{"a.CP", 9}, Case{"a.PP", 9}}) {
        EXPECT_EQ(LanguageForExtension(ExtensionOf(c.name)), c.language) << c.name;
    }
}

TEST_F(SyntaxLanguages, TableRunsFromTheLastRegistered)
{
    std::vector<int> ids;
    for (const SyntaxLanguage* l = languageTable; l; l = l->next) ids.push_back(l->id);
    // This is the order of registration reversed: 2 is registered first and 9 last.
    EXPECT_EQ(ids, (std::vector<int>{9, 8, 7, 6, 4, 5, 3, 1, 0, 2}));
}

TEST_F(SyntaxLanguages, BuiltInRecordsHoldTheListedData)
{
    struct Case {
        int id;
        const char* title;
        const char* extensions;
        bool caseSensitive;
        std::size_t delimiterCount;
        std::size_t keywordCount;
        const char* newestKeyword;
        const char* oldestKeyword;
    };
    // The delimiter counts leave out the closing NUL. The keyword counts add up to 343, a total
    // that two tests below also use, so a new built-in keyword changes all three places. Languages
    // that ignore case store their keywords in upper case.
    for (const Case& c : {Case{0, ".c   C-Family Source", "|C|H|CPP|HPP|", true, 30, 45, "unsigned", "static"},
                          Case{1, ".c-- SPHINX C-- Source", "|C--|H--|CMM|HMM|", false, 30, 62, "UNSIGNED", "STATIC"},
                          Case{2, ".pas Pascal Source", "|PAS|", false, 21, 67, "NIL", "PROGRAM"},
                          Case{3, ".bas Basic Source", "|BAS|", false, 27, 54, "RECORD", "SELECT"},
                          Case{4, ".asm Assembler Source", "|ASM|", false, 23, 53, "FAR", "INCLUDE"},
                          Case{5, ".bat MS-DOS Shell Script", "|BAT|", false, 17, 22, "EXIT", "REM"},
                          Case{6, ".md  Markdown file", "|MD|", false, 32, 0, "", ""},
                          Case{7, ".xml XML/XSD Document", "|XML|XSD|", false, 5, 0, "", ""},
                          Case{8, ".htm HTML Document", "|HTM|", false, 5, 18, "DIV", "BODY"},
                          Case{9, "Default text", "|TXT|DOC|DIZ||", false, 72, 22, "NOTE", "HTTP"}}) {
        const SyntaxLanguage* language = FindLanguage(static_cast<std::uint8_t>(c.id));
        // Must stop the test on failure, because the pointer is dereferenced from here on.
        ASSERT_NE(language, nullptr) << c.id;
        EXPECT_EQ(language->title.View(), c.title);
        EXPECT_EQ(language->extensions.View(), c.extensions);
        EXPECT_EQ(language->caseSensitive, c.caseSensitive) << c.id;
        ASSERT_EQ(language->delimiters.Length(), static_cast<int>(c.delimiterCount + 1)) << c.id;
        // At() counts from 1, so the index Length() is the last character.
        EXPECT_EQ(language->delimiters.At(language->delimiters.Length()), 0) << "closing NUL of " << c.id;
        std::vector<std::string> keywords = KeywordTexts(*language);
        ASSERT_EQ(keywords.size(), c.keywordCount) << c.id;
        // Markdown and XML have no keywords, and front() and back() must not be called on an empty
        // vector.
        if (keywords.empty()) continue;
        EXPECT_EQ(keywords.front(), c.newestKeyword);
        EXPECT_EQ(keywords.back(), c.oldestKeyword);
        // The stored hash equals that of the stored text only for keywords of up to 16 characters,
        // because it is taken before a longer word is cut.
        for (const SyntaxKeyword* k = language->keywords; k; k = k->next)
            EXPECT_EQ(k->hash, HashText(k->text.View())) << k->text.View();
    }
}

TEST_F(SyntaxLanguages, DelimitersInRegistrationOrder)
{
    // The length is given because a view made from the bare literal would end before the closing
    // NUL. It is 30 delimiters and the NUL.
    EXPECT_EQ(FindLanguage(0)->delimiters.View(), std::string_view(",.()+*-:=<>#$@^%?;!~&|\\{}[]\"/'\0", 31));
    EXPECT_EQ(FindLanguage(1)->delimiters.View(), FindLanguage(0)->delimiters.View());
    EXPECT_EQ(FindLanguage(3)->delimiters.At(1), 96) << "Basic starts with the grave accent";
    EXPECT_EQ(FindLanguage(6)->delimiters.View(), std::string_view("`^#@*_.,?+*/\\-()!:;\"=<>(){}[]~|'\0", 33));
    EXPECT_EQ(FindLanguage(8)->delimiters.View(), FindLanguage(7)->delimiters.View());

    std::string expected = "`^#@*_.,?+*/\\-()!:;\"=<>(){}[]~|";
    // Adds the 40 box-drawing codes to 31 characters. With the apostrophe that makes the 72
    // delimiters listed above, and the NUL follows.
    for (int code = 179; code <= 218; ++code) expected += static_cast<char>(code);
    expected += '\'';
    expected += '\0';
    EXPECT_EQ(FindLanguage(9)->delimiters.View(), expected);
}

TEST_F(SyntaxLanguages, KeywordCaseRules)
{
    struct Case { int language; const char* word; bool keyword; };
    // Only C tells the cases apart here: "NULL" is a keyword and "null" is not. The whole word
    // must match, so "beginx" fails although it starts with a keyword.
    for (const Case& c : {Case{0, "NULL", true}, Case{0, "null", false}, Case{0, "Null", false}, Case{0, "int", true},
                          Case{0, "INT", false}, Case{0, "size_t", true}, Case{1, "null", true}, Case{1, "Word", true},
                          Case{2, "begin", true}, Case{2, "BEGIN", true}, Case{2, "Begin", true},
                          Case{2, "beginx", false}, Case{2, "", false}, Case{4, "jmp", true}, Case{5, "ECHO", true},
                          Case{9, "http", true}, Case{9, "Mailto", true}, Case{9, "todo", true},
                          Case{9, "TODO", true}, Case{8, "p", true}, Case{7, "xml", false}}) {
        EXPECT_EQ(IsKeyword(*FindLanguage(static_cast<std::uint8_t>(c.language)), c.word), c.keyword)
            << c.language << " " << c.word;
    }
}

TEST_F(SyntaxLanguages, KeywordLongerThanSixteenNeverMatches)
{
    // The word has 20 letters. The record keeps the first 16 but the hash of all 20, so the full
    // word agrees in hash but not in text, and the 16-letter word agrees in text but not in hash.
    AddKeyword(9, "abcdefghijklmnopqrst");
    const SyntaxLanguage& language = *FindLanguage(9);
    EXPECT_EQ(language.keywords->text.View(), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(language.keywords->hash, HashText("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_FALSE(IsKeyword(language, "abcdefghijklmnopqrst"));
    EXPECT_FALSE(IsKeyword(language, "abcdefghijklmnop"));
    // Adds a second record whose hash and text belong to the same 16 letters. The reference taken
    // above sees it, because the keyword is linked into the same language.
    AddKeyword(9, "abcdefghijklmnop");
    EXPECT_TRUE(IsKeyword(language, "abcdefghijklmnop")) << "exactly sixteen is kept whole";
}

TEST_F(SyntaxLanguages, AddKeywordToAnUnknownIdChangesNothing)
{
    auto keywordTotal = [] {
        std::size_t total = 0;
        for (const SyntaxLanguage* l = languageTable; l; l = l->next) total += KeywordTexts(*l).size();
        return total;
    };
    // Both figures are taken before the call, so that a keyword linked to some other language or
    // memory taken for a dropped one would show.
    std::size_t keywordsBefore = keywordTotal();
    std::uint64_t heapBefore = HeapBytesInUse();
    AddKeyword(42, "word");
    EXPECT_EQ(keywordTotal(), keywordsBefore);
    EXPECT_EQ(keywordsBefore, 343u);
    EXPECT_EQ(HeapBytesInUse(), heapBefore);
    EXPECT_EQ(FindLanguage(42), nullptr);
}

TEST_F(SyntaxLanguages, LaterRegistrationWins)
{
    // The list is given in mixed case and still matches "TXT" and "log". Being newer, language 12
    // takes "TXT" from the default text, which keeps the empty extension.
    RegisterLanguage(12, "|txt|Log|", false, "", "Logs");
    EXPECT_EQ(LanguageForExtension("TXT"), 12);
    EXPECT_EQ(LanguageForExtension("log"), 12);
    EXPECT_EQ(LanguageForExtension(""), 9);
    // The first Pascal record stays in the list, but a lookup by id now stops at this one.
    // AddKeyword below therefore extends the new record, and "begin" from the old one is no longer
    // found.
    RegisterLanguage(2, "|pp|", true, "", "Second Pascal");
    EXPECT_EQ(FindLanguage(2)->title.View(), "Second Pascal");
    AddKeyword(2, "Begin");
    EXPECT_TRUE(IsKeyword(*FindLanguage(2), "Begin"));
    EXPECT_FALSE(IsKeyword(*FindLanguage(2), "begin")) << "the newer language is case-sensitive";
}

TEST_F(SyntaxLanguages, RegistrationCutsItsTexts)
{
    // Each text is cut to its own limit: 64 characters for the extensions, 24 for the title and
    // 128 for the delimiters. The 130 delimiters and their NUL make 131, so the NUL is among the
    // three lost.
    RegisterLanguage(20, std::string(70, 'a'), false, std::string(130, '+'), "A title of more than 24 characters");
    const SyntaxLanguage& language = *FindLanguage(20);
    EXPECT_EQ(language.extensions.View(), std::string(64, 'A'));
    EXPECT_EQ(language.title.View(), "A title of more than 24 ");
    EXPECT_EQ(language.delimiters.Length(), 128) << "the cut takes the closing NUL away";
    EXPECT_EQ(language.keywords, nullptr);
}

TEST(SyntaxLanguageStartup, MiroMainRegistersTheTableOnce)
{
    // The second run starts with the table of the first still in the globals. Without clearing, it
    // would count twenty languages.
    for (int run = 0; run < 2; ++run) {
        ScriptStart(80, 25);
        ASSERT_THROW(MiroMain(), ScriptEnded); // start-up done, waiting for the first key
        int languages = 0;
        for (const SyntaxLanguage* l = languageTable; l; l = l->next) ++languages;
        EXPECT_EQ(languages, 10) << "run " << run;
    }
}

TEST(SyntaxLanguageHeap, ExhaustedHeapDropsRecordsWithoutHarm)
{
    ScriptStart(80, 25);
    ClearGlobalState();
    // The small heap must be set before the languages are registered, since their records are
    // taken from it.
    HeapReset(2048);
    RegisterBuiltInLanguages();
    ASSERT_NE(languageTable, nullptr) << "what fits is registered";
    std::size_t keywords = 0;
    for (const SyntaxLanguage* l = languageTable; l; l = l->next) keywords += KeywordTexts(*l).size();
    // Proves that the heap really ran out and that keywords were dropped; otherwise the test would
    // show nothing.
    EXPECT_LT(keywords, 343u);
    // Even with a table cut short, an unknown extension still gives the default text's id.
    EXPECT_EQ(LanguageForExtension("zzz"), 9);
    EXPECT_LE(HeapBytesInUse(), 2048u);
}
