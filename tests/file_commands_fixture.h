// An editor on the scripted PC with windows on real files in a temporary
// directory, for the tests of the file commands and the window list.
#pragma once

#include "console/text_screen.h"
#include "display/syntax_languages.h"
#include "editing/edit_buffer.h"
#include "platform/scripted/scripted.h"
#include "shell/editor.h"
#include "shell/startup.h"
#include "shell/the_editor.h"
#include "tests/temp_dir.h"
#include "text/edit_windows.h"
#include "text/string_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

class FileCommandsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptStart(80, 25);
        ClearGlobalState();
        InitScreen();
        RegisterBuiltInLanguages();
        InitEditor(editor);
    }
    void TearDown() override { ClearGlobalState(); }

    // A new current window on the file name, written with contents first.
    EditWindow& Open(const std::string& name, const std::string& contents)
    {
        dir.Write(name, contents);
        std::uint16_t error = 0;
        OpenFileWindow(editor, dir.Path(name), error);
        EXPECT_EQ(error, 0) << name;
        return *editor.currentWindow;
    }
    // As Open, with the load failing with code.
    EditWindow& OpenFailing(const std::string& name, const std::string& contents, std::uint16_t code)
    {
        if (!contents.empty()) dir.Write(name, contents);
        if (code != 2) ScriptFailDosCall(DosCall::Open, 1, code);
        std::uint16_t error = 0;
        OpenFileWindow(editor, dir.Path(name), error);
        EXPECT_EQ(error, code) << name;
        return *editor.currentWindow;
    }
    // Types text over the window's first line as the user would, leaving the
    // change in the edit buffer.
    void Change(EditWindow& window, std::string_view text)
    {
        editor.currentWindow = &window;
        window.lineBuffer = text;
        window.bufferDirty = true;
        CommitLineBuffer(*editor.currentWindow);
        EXPECT_TRUE(window.modified);
    }
    // The next file save fails with code before anything is written: the file
    // refuses to be opened for writing.
    void FailNextSave(std::uint16_t code) { ScriptFailDosCall(DosCall::Open, 1, code); }

    static std::uint8_t LanguageOfName(std::string_view name) { return LanguageForExtension(ExtensionOf(name)); }

    void TypeText(std::string_view text)
    {
        for (char c : text) ScriptType(static_cast<std::uint8_t>(c));
    }
    void TypeBackspaces(int count)
    {
        for (int i = 0; i < count; ++i) ScriptType(0x0E08);
    }

    TempDir dir;
};
