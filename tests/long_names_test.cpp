// Short names through the emulated long-file-name service, which the host
// always offers: an existing file's short path is its name as given.
#include "platform/scripted/scripted.h"
#include "tests/temp_dir.h"
#include "text/long_names.h"

#include <gtest/gtest.h>

TEST(LongNames, AnExistingFileGetsItsShortPathAndOthersStayAsTyped)
{
    ScriptStart(80, 25);
    TempDir dir;
    dir.Write("A long name.text", "x");
    EXPECT_TRUE(LongNamesPresent());
    const struct { std::string name, shortName; } cases[] = {
        {dir.Path("A long name.text"), dir.Path("A long name.text")},
        {dir.Path("not yet there.txt"), dir.Path("not yet there.txt")},
        {"", ""},
        {dir.Path("A long name.text") + std::string("\0tail", 5), dir.Path("A long name.text")},
        {dir.Path("gone") + std::string("\0tail", 5), dir.Path("gone") + std::string("\0tail", 5)},
    };
    for (const auto& c : cases) EXPECT_EQ(std::string(ShortNameOf(c.name).View()), c.shortName) << c.name;
}
