// Checks arbitrary bytes for UTF-8 every way the check can take (the widest
// vectors the host has, 32 and 16 bytes at a time, byte by byte), cut into
// blocks of the sizes the first input byte picks, and compares each answer
// with a walk of the bytes character by character with DecodeUtf8.
#include "platform/utf8_block_check.h"
#include "text/utf8.h"

#include <cstdlib>
#include <string_view>

namespace {

struct Answer {
    bool multiByte, invalid;
};

Answer ByCharacters(std::string_view bytes)
{
    Answer answer{false, false};
    for (std::size_t at = 0; at < bytes.size();) {
        const Utf8Character character = DecodeUtf8(bytes, at);
        if (!character.valid) answer.invalid = true;
        if (character.length > 1) answer.multiByte = true;
        at += character.length;
    }
    answer.multiByte = answer.multiByte && !answer.invalid;
    return answer;
}

// Block sizes from 1 to 140, to cut sequences at every place of a 64-byte word
// and of the bytes the check holds between blocks.
Answer ByBlocks(std::string_view bytes, unsigned seed, Utf8Check check)
{
    for (std::size_t at = 0, i = 0; at < bytes.size(); ++i) {
        const std::size_t size = std::min<std::size_t>(bytes.size() - at, 1 + (seed + 37 * i) % 140);
        CheckUtf8Block(check, bytes.data() + at, size);
        at += size;
    }
    FinishUtf8Check(check);
    return {check.multiByte, check.invalid};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const Answer expected = ByCharacters(bytes);
    const Utf8Check ways[] = {{}, {.thirtyTwoAtATime = true}, {.sixteenAtATime = true}, {.scalar = true}};
    for (const Utf8Check& way : ways) {
        const Answer answer = ByBlocks(bytes, data[0], way);
        if (answer.multiByte != expected.multiByte || answer.invalid != expected.invalid) std::abort();
    }
    return 0;
}
