// The emulated PC: keyboard buffer and flag byte, BIOS data area, DOS files on
// real files in a temporary directory, and the heap.
#include "console/keyboard.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/heap.h"
#include "platform/host.h"
#include "platform/paste.h"
#include "platform/scripted/scripted.h"
#include "tests/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

// Drives the emulated PC through its BIOS, DOS and heap services and compares the results with
// fixed expected values. The keyboard and BIOS tests begin with ScriptStart, which sets the screen
// size, then queue keys or call services and read the outcome back. The DosFiles tests get the
// same start from their fixture, plus a temporary directory, so a DOS result can be checked
// against the bytes of the real file. The heap test needs no script and begins with HeapReset.
TEST(EmulatedKeyboard, EachKeyCarriesItsModifiers)
{
    ScriptStart(80, 25);
    // A key word has the scan code in its high byte and the character in its low byte: 0x1F13 is
    // scan code 0x1F with control character 0x13. The flags are queued with the key and reach the
    // flag byte when it is read.
    ScriptTypeAhead(0x1F13, FlagCtrl | FlagLeftShift);
    ScriptTypeAhead(0x1E61);
    EXPECT_TRUE(BiosKeyWaiting());
    EXPECT_TRUE(BiosKeyWaiting()) << "asking does not take the key out";
    EXPECT_EQ(PeekBiosByte(BiosKeyboardFlags), 0) << "flags change only when a key is taken out";
    EXPECT_EQ(BiosReadKey(), 0x1F13);
    EXPECT_TRUE(ShiftHeld());
    EXPECT_TRUE(CtrlHeld());
    EXPECT_FALSE(AltHeld());
    ScriptSetFlags(0); // Shift released before the next key is read
    EXPECT_FALSE(ShiftHeld());
    EXPECT_EQ(BiosReadKey(), 0x1E61);
    EXPECT_FALSE(ShiftHeld() || CtrlHeld() || AltHeld());
    EXPECT_FALSE(BiosKeyWaiting());
}

// Each slot of the buffer keeps the code point of a character beyond code page
// 437 beside its word; every other key reads back with none.
TEST(EmulatedKeyboard, ACharacterBeyondCodePage437KeepsItsCodePointInTheBuffer)
{
    ScriptStart(80, 25);
    BiosStoreKey(KeyBeyondCp437, 0, 0x20AC);
    // This word is handed a code point too, but reads back with 0: only KeyBeyondCp437 keeps one.
    // The third key shows that the slot after it is unaffected.
    BiosStoreKey(0x0082, 0, 0x20AC);
    BiosStoreKey(KeyBeyondCp437, 0, 0x4E2D);
    const std::pair<std::uint16_t, std::uint32_t> read[] = {
        {KeyBeyondCp437, 0x20AC}, {0x0082, 0}, {KeyBeyondCp437, 0x4E2D}};
    for (auto [word, codePoint] : read) {
        EXPECT_EQ(BiosReadKey(), word);
        EXPECT_EQ(BiosReadKeyCodePoint(), codePoint);
    }
    ScriptTypeCharacter(U'A');
    // Code page 437 has é at 0x82, so it arrives as an ordinary word with scan code 0 and no code
    // point. The emoji has no place there and arrives as KeyBeyondCp437.
    ScriptTypeCharacter(U'é');
    ScriptTypeCharacter(U'😀');
    EXPECT_EQ(BiosReadKey(), 0x1E41);
    EXPECT_TRUE(ShiftHeld());
    EXPECT_EQ(BiosReadKey(), 0x0082);
    EXPECT_EQ(BiosReadKeyCodePoint(), 0u);
    EXPECT_EQ(BiosReadKey(), KeyBeyondCp437);
    EXPECT_EQ(BiosReadKeyCodePoint(), 0x1F600u);
}

// The terminal face hands a paste over again when the buffer had no room: the
// refused texts must still be there.
TEST(EmulatedKeyboard, APasteTheFullBufferRefusesStaysWithTheCaller)
{
    ScriptStart(80, 25);
    // BiosStoreKey returns false once the buffer is full, so the loop leaves no slot for the
    // paste's key.
    while (BiosStoreKey(0x1E61, 0)) {}
    std::string cp437 = "caf\x82", utf8 = "caf\xC3\xA9";
    // std::move only permits the callee to take the strings. They survive a refusal only if
    // nothing is moved out of them before the buffer is known to have room.
    EXPECT_FALSE(StoreTerminalPaste(std::move(cp437), std::move(utf8), 0));
    EXPECT_EQ(cp437, "caf\x82");
    EXPECT_EQ(utf8, "caf\xC3\xA9");
}

TEST(EmulatedKeyboard, TypedKeysArriveOnlyWhenTheProgramWaits)
{
    ScriptStart(80, 25);
    ScriptType(0x011B, FlagAlt);
    EXPECT_FALSE(BiosKeyWaiting());
    EXPECT_EQ(BiosReadKey(), 0x011B);
    EXPECT_TRUE(AltHeld());
    // With the script used up no key can ever come, so the read throws instead of waiting.
    EXPECT_THROW(BiosReadKey(), ScriptEnded);
}

TEST(EmulatedKeyboard, TypeAheadBeyondTheBufferFollowsLater)
{
    ScriptStart(80, 25);
    // The words run from 0x1E00 to 0x1E27, all different, so a lost or swapped key shows at once.
    for (int i = 0; i < 40; ++i) ScriptTypeAhead(static_cast<std::uint16_t>(0x1E00 + i));
    for (int i = 0; i < 40; ++i) ASSERT_EQ(BiosReadKey(), 0x1E00 + i);
    FlushKeys();
    EXPECT_FALSE(KeyPressed());
}

TEST(EmulatedBios, DataAreaAndVideoServices)
{
    ScriptStart(80, 50);
    EXPECT_EQ(PeekBiosWord(BiosTextColumns), 80);
    // The data area holds the row count less one: 50 rows give 49. Video memory takes two bytes a
    // cell: 80 * 50 * 2 = 8000.
    EXPECT_EQ(PeekBiosByte(BiosTextRowsMinusOne), 49);
    EXPECT_EQ(VideoMemoryBytes(), 8000u);
    BiosSetCursorPosition(0, 7, 12);
    BiosSetCursorShape(0x20, 0x20);
    BiosCursor cursor = BiosReadCursor(0);
    EXPECT_EQ(cursor.row, 7);
    EXPECT_EQ(cursor.column, 12);
    EXPECT_EQ(cursor.start, 0x20);
    // A cursor position is stored column first, then row.
    EXPECT_EQ(PeekBiosByte(BiosCursorPositions), 12);
    EXPECT_EQ(PeekBiosByte(BiosCursorPositions + 1), 7);
}

// GoogleTest builds a new fixture for each test, so no test sees another's files.
class DosFiles : public ::testing::Test {
protected:
    void SetUp() override { ScriptStart(80, 25); }
    TempDir dir;
};

TEST_F(DosFiles, WriteReadTruncateClose)
{
    std::string name = dir.Path("a.txt");
    std::uint16_t handle = 0, n = 0;
    ASSERT_EQ(DosCreateFile(name, handle), 0);
    EXPECT_EQ(DosWriteFile(handle, "hello world", 11, n), 0);
    EXPECT_EQ(n, 11);
    EXPECT_EQ(DosCloseFile(handle), 0);
    ASSERT_EQ(DosOpenFile(name, DosAccessReadWrite, handle), 0);
    char buffer[16] = {};
    EXPECT_EQ(DosReadFile(handle, buffer, 5, n), 0);
    EXPECT_EQ(std::string(buffer, n), "hello");
    EXPECT_EQ(DosWriteFile(handle, nullptr, 0, n), 0) << "a zero-length write cuts the file here";
    EXPECT_EQ(DosCloseFile(handle), 0);
    EXPECT_EQ(dir.Read("a.txt"), "hello");
    ASSERT_EQ(DosOpenFile(name, DosAccessRead, handle), 0);
    EXPECT_EQ(DosReadFile(handle, buffer, 16, n), 0);
    // The first read returns the 5 bytes left of the 16 asked for. The second still succeeds: end
    // of file is a count of 0, not an error code.
    EXPECT_EQ(DosReadFile(handle, buffer, 16, n), 0);
    EXPECT_EQ(n, 0) << "end of file";
    EXPECT_EQ(DosCloseFile(handle), 0);
    EXPECT_EQ(DosCloseFile(handle), 6) << "a closed handle is invalid";
}

// Blocks read from a file larger than any buffer behind the reads come out in
// order, also with a second handle on the same file read in between, and a
// handle written or cut after some reads is written or cut where they stopped.
TEST_F(DosFiles, ReadsAndTheServicesAfterThemSeeTheFileInOrder)
{
    std::string bytes;
    // The pattern repeats every 251 bytes and 4096 is no multiple of that, so a block skipped or
    // read twice would not match.
    for (int i = 0; i < 700'000; ++i) bytes += static_cast<char>(i * 7 % 251);
    const std::string name = dir.Path("big.bin");
    std::ofstream(name, std::ios::binary) << bytes;
    std::uint16_t one = 0, two = 0, n = 0;
    ASSERT_EQ(DosOpenFile(name, DosAccessRead, one), 0);
    ASSERT_EQ(DosOpenFile(name, DosAccessRead, two), 0);
    std::string viaOne, viaTwo;
    char block[4096];
    // 700,000 bytes make 170 full blocks, one of 3,680 and a last read of 0 that ends the loop.
    // The second handle gets 1,000 bytes a turn, so only a prefix is compared for it.
    for (bool more = true; more;) {
        ASSERT_EQ(DosReadFile(one, block, sizeof block, n), 0);
        viaOne.append(block, n);
        more = n > 0;
        ASSERT_TRUE(n == sizeof block || viaOne.size() == bytes.size()) << "short only at the end";
        ASSERT_EQ(DosReadFile(two, block, 1000, n), 0);
        viaTwo.append(block, n);
    }
    EXPECT_EQ(viaOne, bytes);
    EXPECT_EQ(viaTwo, bytes.substr(0, viaTwo.size()));
    EXPECT_EQ(DosCloseFile(one), 0);
    EXPECT_EQ(DosCloseFile(two), 0);

    ASSERT_EQ(DosOpenFile(name, DosAccessReadWrite, one), 0);
    ASSERT_EQ(DosReadFile(one, block, sizeof block, n), 0);
    // The write must land at 4096, where the caller's reads stopped, however far ahead the host
    // file was read. It replaces bytes 4096 and 4097, the next read takes 4098 to 4107, and the
    // cut leaves 4108 bytes.
    EXPECT_EQ(DosWriteFile(one, "XY", 2, n), 0);
    ASSERT_EQ(DosReadFile(one, block, 10, n), 0);
    EXPECT_EQ(std::string(block, n), bytes.substr(4098, 10)) << "reading goes on after the written bytes";
    EXPECT_EQ(DosWriteFile(one, nullptr, 0, n), 0);
    EXPECT_EQ(DosCloseFile(one), 0);
    EXPECT_EQ(dir.Read("big.bin"), bytes.substr(0, 4096) + "XY" + bytes.substr(4098, 10));
}

TEST_F(DosFiles, ErrorCodesOfHostFailures)
{
    std::uint16_t handle = 0;
    // DOS error codes: 2 file not found, 3 path not found, 5 access denied, 6 invalid handle.
    EXPECT_EQ(DosOpenFile(dir.Path("missing.txt"), DosAccessReadWrite, handle), 2);
    EXPECT_EQ(DosOpenFile(dir.Path("no/such/dir.txt"), DosAccessReadWrite, handle), 3);
    EXPECT_EQ(DosCreateFile(dir.Path("no/such/dir.txt"), handle), 3);
    EXPECT_EQ(DosOpenFile("", DosAccessReadWrite, handle), 2);
    EXPECT_EQ(DosOpenFile(dir.Path(""), DosAccessReadWrite, handle), 5) << "a directory is not a file";
    std::uint16_t n = 0;
    char byte;
    EXPECT_EQ(DosReadFile(9999, &byte, 1, n), 6);
}

TEST_F(DosFiles, FileWithoutWritePermissionIsReadOnlyEvenForRoot)
{
    dir.Write("ro.txt", "text");
    std::string name = dir.Path("ro.txt");
    // The host lets root write despite mode 0444, so the refusal has to come from the permission
    // bits themselves.
    ASSERT_EQ(chmod(name.c_str(), 0444), 0);
    std::uint16_t handle = 0;
    EXPECT_EQ(DosOpenFile(name, DosAccessReadWrite, handle), 5);
    // Creating would empty an existing file, so the refusal has to come before the file is
    // touched.
    EXPECT_EQ(DosCreateFile(name, handle), 5);
    EXPECT_EQ(dir.Read("ro.txt"), "text");
    ASSERT_EQ(DosOpenFile(name, DosAccessRead, handle), 0) << "reading is allowed";
    EXPECT_EQ(DosCloseFile(handle), 0);
}

TEST_F(DosFiles, InjectedFailureHitsTheChosenCall)
{
    // Only the third write fails, with the code given here, and its byte does not reach the file;
    // the fourth works again.
    ScriptFailDosCall(DosCall::Write, 3, 101);
    std::uint16_t handle = 0, n = 0;
    ASSERT_EQ(DosCreateFile(dir.Path("f.txt"), handle), 0);
    EXPECT_EQ(DosWriteFile(handle, "a", 1, n), 0);
    EXPECT_EQ(DosWriteFile(handle, "b", 1, n), 0);
    EXPECT_EQ(DosWriteFile(handle, "c", 1, n), 101);
    EXPECT_EQ(DosWriteFile(handle, "d", 1, n), 0);
    EXPECT_EQ(DosCloseFile(handle), 0);
    EXPECT_EQ(dir.Read("f.txt"), "abd");
}

TEST_F(DosFiles, ShortNamesAreTheNamesOfExistingFiles)
{
    dir.Write("Long Name.text", "");
    DosNameBuffer result;
    EXPECT_TRUE(DosLongNamesProbe());
    ASSERT_TRUE(DosShortPathName(dir.Path("Long Name.text"), result));
    EXPECT_EQ(std::string(result), dir.Path("Long Name.text"));
    EXPECT_FALSE(DosShortPathName(dir.Path("missing"), result));
}

TEST(EmulatedHeap, BlocksAreReusedBySizeAndLimited)
{
    HeapReset(64);
    // Sizes are rounded up, here from 20 to 24, so with the 16 of b 40 bytes are in use. Another
    // 32 would make 72, and the refusal is handle 0.
    HeapHandle a = HeapAllocate(20); // 24 bytes
    HeapHandle b = HeapAllocate(16);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(HeapBytesInUse(), 40u);
    EXPECT_EQ(HeapAllocate(32), 0u) << "the limit of 64 bytes would be passed";
    // The caller passes the size it asked for; 20 rounds to 24 again, which is why the request for
    // 24 finds this block.
    HeapRelease(a, 20);
    EXPECT_EQ(HeapAllocate(24), a) << "a free block of the same size is reused";
    HeapAddress(b)[15] = 7;
    EXPECT_EQ(HeapHandleOf(HeapAddress(b)), b);
    EXPECT_EQ(HeapAllocate(HeapLargestBlock + 1), 0u);
    // A reset drops blocks that were never released, so a and b must not be used after it.
    HeapReset(0);
    EXPECT_EQ(HeapBytesInUse(), 0u);
}
