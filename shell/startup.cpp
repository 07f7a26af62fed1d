#include "shell/startup.h"

#include "console/text_screen.h"
#include "dialogs/dialog_wait.h"
#include "display/syntax_languages.h"
#include "editing/mouse.h"
#include "editing/undo.h"
#include "help/help_topics.h"
#include "platform/dos.h"
#include "platform/dos_error_codes.h"
#include "platform/termination.h"
#include "shell/editor.h"
#include "shell/emergency_save.h"
#include "shell/key_bindings.h"
#include "shell/main_loop.h"
#include "shell/the_editor.h"
#include "text/edit_windows.h"
#include "text/error_box.h"
#include "text/line_store.h"
#include "text/string_utils.h"

#include <cstdint>

namespace {

// The program-wide state of start-up itself.
struct StartupState {
    std::int16_t parameterIndex;
    std::int16_t parameterCount;
    String255 parameterText;
    OptionWord option;
    std::int16_t lastOpenError; // DOS error code of the last file open
};

StartupState startup;

void EchoOptionWords()
{
    for (startup.parameterIndex = 1; startup.parameterIndex <= startup.parameterCount; ++startup.parameterIndex) {
        startup.parameterText = DosParameter(startup.parameterIndex);
        if (!IsOptionWord(startup.parameterText)) continue;
        startup.option = ParseOption(startup.parameterText.View().substr(1));
        EchoOption(startup.option);
    }
}

// Opens one window per file name; a file that cannot be read still gets its
// window, after the error box.
void OpenNamedFiles()
{
    for (startup.parameterIndex = 1; startup.parameterIndex <= startup.parameterCount; ++startup.parameterIndex) {
        startup.parameterText = DosParameter(startup.parameterIndex);
        if (IsOptionWord(startup.parameterText)) continue;
        std::uint16_t error = 0;
        OpenFileWindow(editor, DosParameter(startup.parameterIndex), error); // whole: a name too long is refused
        startup.lastOpenError = static_cast<std::int16_t>(error);
        if (error != 0 && editor.currentWindow) ShowErrorBox(editor, startup.lastOpenError);
    }
}

} // namespace

void ClearGlobalState()
{
    startup = StartupState{};
    editor = Editor{};
    ClearKeyBindings();
    ClearLanguages();
    SetMemoryKind(0);
    LineStoreTakeError(); // drops a pending line store error
    ClearHelpTopics();
    SetScreenPainter(nullptr);
    ForgetStatusRowText();
}

// A word that starts with '/' and holds another '/' before any '=' is an
// absolute path on the host, not a DOS switch: it names a file.
bool IsOptionWord(std::string_view word)
{
    if (word.empty()) return false;
    if (word[0] == '/') return word.substr(0, word.find('=')).find('/', 1) == std::string_view::npos;
    return word[0] == '-';
}

OptionWord ParseOption(std::string_view word)
{
    OptionWord option;
    std::size_t equals = word.find('=');
    if (equals != std::string_view::npos) {
        option.key = word.substr(0, equals);
        option.value = word.substr(equals + 1);
    }
    if (option.key.Empty() && option.value.Empty()) option.key = word;
    option.key = UpperCased(option.key);
    return option;
}

void EchoOption(const OptionWord& option)
{
    DosWriteStandardOutput("Key = [");
    DosWriteStandardOutput(option.key);
    DosWriteStandardOutput("]\r\n");
    DosWriteStandardOutput("Value = [");
    DosWriteStandardOutput(option.value);
    DosWriteStandardOutput("]\r\n");
}

bool StartUpEditor()
{
    ClearGlobalState();
    InitScreen();
    RegisterBuiltInLanguages();
    PrepareHelpTopics();
    RegisterKeyBindings();
    StartMouse();
    InstallUndoReclaimer(editor);
    SetMemoryKind(0);
    InitEditor(editor);
    // A hang-up or a termination request keeps the unsaved work in copies.
    SetTerminationHook([] { SaveWorkInEmergency(editor); });
    // A dialog open when the terminal changes size has the editor drawn anew under it.
    SetScreenPainter([] { RepaintEditorScreen(editor); });
    startup.parameterCount = static_cast<std::int16_t>(DosParameterCount());
    EchoOptionWords();
    OpenNamedFiles();
    if (!editor.windowList) NewFileWindow(editor, "NONAME.TXT");
    return editor.currentWindow != nullptr;
}

int MiroMain()
{
    if (!StartUpEditor()) return HeapOverflowError; // not even one window fits in memory
    RunMainLoop(editor);
    SetCursorShape(startupCursorStart, startupCursorEnd);
    return 0;
}
