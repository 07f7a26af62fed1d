/*
 * Copies each word into out.storage and points out.words at the copies, so the words last only as
 * long as out does.
 */
#include "helpcompiler/dos/command_tail.h"

namespace {

constexpr char ProgramName[] = "ZANTH";

bool IsBlank(std::uint8_t c) { return c == ' ' || c == '\t'; }

} // namespace

void SplitCommandTail(const std::uint8_t* tail, CommandWords& out)
{
    std::size_t stored = 0;
    // The loop copies the array's closing NUL too, leaving stored at 6.
    for (char c : ProgramName) out.storage[stored++] = c;
    out.words[0] = out.storage.data();
    out.count = 1;

    std::uint8_t length = tail[0];
    if (length > LongestWholeTail) length = 0;
    const std::uint8_t* chars = tail + 1;
    for (std::size_t at = 0; at < length && chars[at] != '\r';) {
        if (IsBlank(chars[at])) {
            ++at;
            continue;
        }
        out.words[out.count++] = out.storage.data() + stored;
        while (at < length && chars[at] != '\r' && !IsBlank(chars[at])) out.storage[stored++] = static_cast<char>(chars[at++]);
        out.storage[stored++] = '\0';
    }
    // 125 characters hold at most 63 words, so this index never passes 64.
    out.words[out.count] = nullptr;
}
