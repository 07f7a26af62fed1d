// Runs the whole editor on the scripted face: start-up with program arguments,
// then the main loop until the script has no keys left.
#pragma once

#include "platform/bios.h"
#include "platform/scripted/scripted.h"
#include "shell/editor.h"
#include "shell/startup.h"
#include "shell/the_editor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct ScriptKey {
    std::uint16_t word;
    std::uint8_t modifiers = 0;
    char32_t character = 0; // not 0: typed as this character (ScriptTypeCharacter) instead
};

namespace keys {
inline constexpr std::uint8_t Shift = FlagLeftShift, Ctrl = FlagCtrl, Alt = FlagAlt;
inline constexpr ScriptKey Esc{0x011B}, Enter{0x1C0D}, Tab{0x0F09}, Backspace{0x0E08};
inline constexpr ScriptKey Up{0x4800}, Down{0x5000}, Left{0x4B00}, Right{0x4D00};
inline constexpr ScriptKey Home{0x4700}, End{0x4F00}, PgUp{0x4900}, PgDn{0x5100}, Ins{0x5200}, Del{0x5300};
inline constexpr ScriptKey F1{0x3B00}, F2{0x3C00}, F3{0x3D00}, F6{0x4000};
inline constexpr ScriptKey ShiftRight{0x4D00, Shift}, ShiftLeft{0x4B00, Shift}, ShiftDown{0x5000, Shift},
    ShiftUp{0x4800, Shift};
inline constexpr ScriptKey CtrlS{0x1F13, Ctrl}, CtrlHome{0x7700, Ctrl}, CtrlEnd{0x7500, Ctrl};
// A plain character key: the scan code does not matter for typing.
constexpr ScriptKey Char(char c) { return {static_cast<std::uint16_t>(0x1E00 | static_cast<unsigned char>(c))}; }
} // namespace keys

// Types each key after the previous one has been handled.
inline void Type(std::initializer_list<ScriptKey> keys)
{
    for (ScriptKey k : keys) ScriptType(k.word, k.modifiers);
}
inline void TypeText(const std::string& text)
{
    for (char c : text) ScriptType(keys::Char(c).word);
}

// Starts the editor with the arguments and runs it until the script ends; the
// editor state and the emulated screen are then as after the last key.
inline void RunEditor(const std::vector<std::string>& arguments)
{
    ScriptSetArguments(arguments);
    EXPECT_THROW(MiroMain(), ScriptEnded);
}

inline EditWindow& Window() { return *editor.currentWindow; }
