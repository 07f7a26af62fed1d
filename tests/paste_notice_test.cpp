// A terminal paste that could not go in whole (lines over 255 characters, or
// more bytes than the paste store keeps) says how much was cut, over the
// pasted text, until a key.
#include "console/text_screen.h"
#include "shell/the_editor.h"
#include "tests/case_name.h"
#include "tests/editor_session.h"

using namespace keys;

namespace {

// For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
// erased.
std::string Trimmed(std::string row) { return row.erase(row.find_last_not_of(' ') + 1); }

struct PasteCase {
    const char* name;
    std::string before; // pasted first, then Home
    std::string pasted;
    std::uint64_t bytesDropped;
    std::string notice;   // row 0 without trailing blanks; "" for none
    std::string firstRow; // how screen row 1 starts
};
// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const PasteCase& c, std::ostream* out) { *out << c.name; }

// The notice counts lines, not lost characters: 250 + 10 is five too many but still "1 line". A
// lone '\r' ends a line just as "\r\n" does, which makes two long lines in SeveralLines. Whole
// fills a line exactly, 200 + 55 = 255, and gives no notice.
const PasteCase PasteCases[] = {
    {"LongLine", "", std::string(300, 'p'), 0, " Paste cut: 1 line cut to 255 characters. Press any key.", "ppp"},
    {"JoinedWithTheLine", std::string(250, 'a'), "0123456789", 0,
     " Paste cut: 1 line cut to 255 characters. Press any key.", "0123456789aaa"},
    {"SeveralLines", "", std::string(300, 'x') + "\r" + std::string(256, 'y') + "\r\nz", 0,
     " Paste cut: 2 lines cut to 255 characters. Press any key.", "z"},
    {"BytesDropped", "", "abc", 1234, " Paste cut: 1234 bytes dropped. Press any key.", "abc"},
    {"OneByteDropped", "", "abc", 1, " Paste cut: 1 byte dropped. Press any key.", "abc"},
    {"Both", "", std::string(300, 'p'), 99,
     " Paste cut: 1 line cut to 255 characters, 99 bytes dropped. Press any key.", "ppp"},
    {"Whole", std::string(200, 'a'), std::string(55, 'b'), 0, "", "bbb"},
};

class PasteNotice : public ::testing::TestWithParam<PasteCase> {};

} // namespace

TEST_P(PasteNotice, SaysHowMuchWasCut)
{
    const PasteCase& c = GetParam();
    // The first round leaves the notice standing; the second adds one Ins to see who gets it.
    for (int keysAfter = 0; keysAfter < 2; ++keysAfter) {
        ScriptStart(100, 25);
        // This text must fit in a line by itself, or its own notice would take the Home. Home then
        // puts the tested paste in front of it.
        if (!c.before.empty()) {
            ScriptPaste(c.before);
            Type({Home});
        }
        ScriptPaste(c.pasted, c.bytesDropped);
        if (keysAfter) Type({Ins});
        RunEditor({});
        EXPECT_EQ(ScriptRowText(1).substr(0, c.firstRow.size()), c.firstRow);
        if (c.notice.empty() || keysAfter) {
            EXPECT_EQ(ScriptRowText(0).substr(0, 11), " NONAME.TXT");
            // Ins turns insert mode off only when there was no notice to close. With a notice the
            // key is used up and the mode stays on.
            EXPECT_EQ(editor.insertMode, !(keysAfter && c.notice.empty())) << "a notice takes the key";
        } else {
            EXPECT_EQ(Trimmed(ScriptRowText(0)), c.notice);
            // " Paste cut: " is 12 characters long, so column 12 holds the first digit of the
            // count.
            EXPECT_EQ(ScriptAttributeAt(12, 0), 0x74) << "the count is marked";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pastes, PasteNotice, ::testing::ValuesIn(PasteCases), CaseName());
