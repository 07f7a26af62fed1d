// Characters beyond ASCII typed and pasted into a UTF-8 file in a real
// terminal of a UTF-8 locale: the terminal's own bytes reach the disk.
#include "tests/e2e/editor_run.h"

#include <gtest/gtest.h>

using namespace e2e;

TEST(EditorUtf8Input, TypedAndPastedCharactersAreSavedAsTheirUtf8)
{
    EditorRun run;
    run.dir.Write("U.TXT", "\xC3\xBC\n"); // ü: a UTF-8 file
    run.Start({"U.TXT"}, {"LC_ALL=C.UTF-8", "LANG=C.UTF-8"});
    constexpr std::string_view End = "\x1b[F";
    // é is in code page 437, 中 is not; the paste holds € and a byte that is no UTF-8.
    run.Send(std::string(End) + "\xC3\xA9" + "\xE4\xB8\xAD");
    run.Send(std::string(keys::PasteStart) + "\xE2\x82\xAC\xFF" + std::string(keys::PasteEnd));
    run.Send(keys::F2);
    const std::string saved = "\xC3\xBC\xC3\xA9\xE4\xB8\xAD\xE2\x82\xAC\xFF\r\n";
    EXPECT_TRUE(run.WaitUntil([&] { return run.dir.Read("U.TXT") == saved; })) << run.Screen();
    EXPECT_EQ(run.dir.Read("U.TXT"), saved);
    run.QuitUnmodified();
}
