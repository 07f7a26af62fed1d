#include "display/syntax_languages.h"
#include "platform/heap.h"
#include "platform/scripted/scripted.h"
#include "shell/startup.h"
#include "tests/editor_session.h"
#include "tests/temp_dir.h"
#include "text/string_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SyntaxLanguages : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptStart(80, 25);
        ClearGlobalState();
        RegisterBuiltInLanguages();
    }
};

// The keywords of every language in the table.
std::size_t KeywordTotal()
{
    std::size_t total = 0;
    for (const SyntaxLanguage* l = languageTable; l; l = l->next)
        for (const SyntaxKeyword* k = l->keywords; k; k = k->next) ++total;
    return total;
}

} // namespace

// Each built-in language shown by what it does on screen: a file of each name
// is opened and its line drawn; 'S' marks a cell in the syntax colour, '.' one
// in the text colour. The lines tell the languages apart by their keywords,
// letter-case rule and delimiters.
TEST(SyntaxLanguagesOnScreen, EachFileNameColoursItsLanguage)
{
    struct Case {
        std::vector<std::string> names;
        std::string line, colours;
    };
    const Case cases[] = {
        {{"a.c", "b.h", "a.CPP", "a.HPP"}, "static Static x`y;", "SSSSSS...........S"},
        {{"x.c--", "y.h--", "a.cmm", "X.HMM"}, "static Static dword;", "SSSSSS.SSSSSS.SSSSSS"},
        {{"prog.pas", "prog.PAS", "prog.Pas", "archive.tar.pas"}, "Begin end; x%y", "SSSSS.SSSS...."},
        {{"game.bas"}, "Select x`", "SSSSSS..S"},
        {{"boot.asm"}, "jmp far %", "SSS.SSS.."},
        {{"run.bat"}, "echo off %1,", "SSSS.SSS.S.."},
        {{"README.md"}, "# if *a*", "S....S.S"},
        {{"page.xml", "schema.xsd"}, "<div a=\"1\">", "S.....SS.SS"},
        {{"page.htm"}, "<div a=\"1\">", "SSSS..SS.SS"},
        {{"readme", "notes.txt", "FILE.DIZ", "a.doc", "x.zzz", "x.", "page.html", "a.CP", "a.PP"},
         "Todo <div>`\xB3",
         "SSSS.S...SSS"},
    };
    for (const Case& c : cases) {
        for (const std::string& name : c.names) {
            ScriptStart(40, 4);
            TempDir dir;
            InDirectory inside(dir.Path(""));
            dir.Write(name, c.line + "\n");
            RunEditor({name});
            std::string colours;
            for (int x = 0; x < static_cast<int>(c.line.size()); ++x) {
                const std::uint8_t attribute = ScriptAttributeAt(x, 1);
                colours += attribute == 0x83 ? 'S' : attribute == 0x87 ? '.' : '?';
            }
            EXPECT_EQ(colours, c.colours) << name << ": " << c.line;
        }
    }
}

TEST_F(SyntaxLanguages, KeywordCaseRules)
{
    struct Case { int language; const char* word; bool keyword; };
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
    AddKeyword(9, "abcdefghijklmnopqrst");
    const SyntaxLanguage& language = *FindLanguage(9);
    EXPECT_EQ(language.keywords->text.View(), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(language.keywords->hash, HashText("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_FALSE(IsKeyword(language, "abcdefghijklmnopqrst"));
    EXPECT_FALSE(IsKeyword(language, "abcdefghijklmnop"));
    AddKeyword(9, "abcdefghijklmnop");
    EXPECT_TRUE(IsKeyword(language, "abcdefghijklmnop")) << "exactly sixteen is kept whole";
}

TEST_F(SyntaxLanguages, AddKeywordToAnUnknownIdChangesNothing)
{
    std::size_t keywordsBefore = KeywordTotal();
    std::uint64_t heapBefore = HeapBytesInUse();
    AddKeyword(42, "word");
    EXPECT_EQ(KeywordTotal(), keywordsBefore);
    EXPECT_EQ(HeapBytesInUse(), heapBefore);
    EXPECT_EQ(FindLanguage(42), nullptr);
}

TEST_F(SyntaxLanguages, LaterRegistrationWins)
{
    RegisterLanguage(12, "|txt|Log|", false, "", "Logs");
    EXPECT_EQ(LanguageForExtension("TXT"), 12);
    EXPECT_EQ(LanguageForExtension("log"), 12);
    EXPECT_EQ(LanguageForExtension(""), 9);
    RegisterLanguage(2, "|pp|", true, "", "Second Pascal");
    EXPECT_EQ(FindLanguage(2)->title.View(), "Second Pascal");
    AddKeyword(2, "Begin");
    EXPECT_TRUE(IsKeyword(*FindLanguage(2), "Begin"));
    EXPECT_FALSE(IsKeyword(*FindLanguage(2), "begin")) << "the newer language is case-sensitive";
}

TEST_F(SyntaxLanguages, RegistrationCutsItsTexts)
{
    RegisterLanguage(20, std::string(70, 'a'), false, std::string(130, '+'), "A title of more than 24 characters");
    const SyntaxLanguage& language = *FindLanguage(20);
    EXPECT_EQ(language.extensions.View(), std::string(64, 'A'));
    EXPECT_EQ(language.title.View(), "A title of more than 24 ");
    EXPECT_EQ(language.delimiters.Length(), 128) << "the cut takes the closing NUL away";
    EXPECT_EQ(language.keywords, nullptr);
}

TEST(SyntaxLanguageStartup, MiroMainRegistersTheTableOnce)
{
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
    RegisterBuiltInLanguages();
    const std::size_t allKeywords = KeywordTotal();
    ClearGlobalState();
    HeapReset(2048);
    RegisterBuiltInLanguages();
    ASSERT_NE(languageTable, nullptr) << "what fits is registered";
    EXPECT_LT(KeywordTotal(), allKeywords);
    EXPECT_EQ(LanguageForExtension("zzz"), 9);
    EXPECT_LE(HeapBytesInUse(), 2048u);
}
