#include "shell/emergency_save.h"

#include "editing/edit_buffer.h"
#include "platform/dos.h"
#include "text/string_utils.h"
#include "text/text_file.h"

#include <string>

namespace {

constexpr std::string_view SaveSuffix = ".save";
constexpr int MaxNumberedCopies = 99; // NAME.save.1 .. NAME.save.99
constexpr std::size_t MaxNameLength = 255;

// A file or directory of that name exists.
bool NameTaken(std::string_view name)
{
    char shortName[256];
    return DosShortPathName(name, shortName);
}

// directory + base + ".save" (+ ".number"), the base cut so that the whole fits
// in a file name; empty when not even one character of the base fits.
std::string CopyName(std::string_view directory, std::string_view base, int number)
{
    std::string suffix(SaveSuffix);
    if (number > 0) {
        suffix += '.';
        suffix += std::to_string(number);
    }
    if (directory.size() + suffix.size() >= MaxNameLength) return {};
    std::size_t room = MaxNameLength - directory.size() - suffix.size();
    std::string name(directory);
    name += base.substr(0, room);
    name += suffix;
    return name;
}

// Writes the list under the first free copy name in directory; false when the
// directory takes none of them.
bool SaveCopyIn(std::string_view directory, std::string_view base, LineHandle first)
{
    for (int number = 0; number <= MaxNumberedCopies; ++number) {
        const std::string name = CopyName(directory, base, number);
        if (name.empty()) return false;
        if (NameTaken(name)) continue;
        std::uint16_t error = 0;
        SaveTextFile(name, first, error);
        return error == 0;
    }
    return false;
}

std::string DirectoryOf(std::string_view path)
{
    std::size_t separator = path.find_last_of(":\\/");
    return separator == std::string_view::npos ? std::string() : std::string(path.substr(0, separator + 1));
}

std::string HomeDirectory()
{
    std::string home(DosHomeDirectory());
    if (!home.empty() && home.back() != '/' && home.back() != '\\') home += '/';
    return home;
}

void SaveWindowCopy(const EditWindow& window)
{
    const String255 title = BaseNameOf(window.fileName);
    const std::string_view base = title.Empty() ? std::string_view("NONAME.TXT") : title.View();
    const std::string directory = DirectoryOf(window.fileName);
    if (SaveCopyIn(directory, base, window.firstLine)) return;
    if (!directory.empty() && SaveCopyIn("", base, window.firstLine)) return;
    const std::string home = HomeDirectory();
    if (!home.empty()) SaveCopyIn(home, base, window.firstLine);
}

} // namespace

void SaveWorkInEmergency(Editor& editor)
{
    EditWindow* current = editor.currentWindow;
    for (EditWindow* w = editor.windowList; w != nullptr; w = w->next) {
        editor.currentWindow = w;
        // A buffer that cannot be stored (no memory) is lost; the rest of the
        // text is still saved.
        CommitLineBuffer(editor);
        if (w->modified || w->bufferDirty) SaveWindowCopy(*w);
    }
    editor.currentWindow = current;
}
