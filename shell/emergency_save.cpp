#include "shell/emergency_save.h"

#include "editing/edit_buffer.h"
#include "platform/dos.h"
#include "text/string_utils.h"
#include "text/text_file.h"

#include <string>

namespace {

constexpr std::string_view SaveSuffix = ".save";
constexpr int MaxNumberedCopies = 99; // NAME.save.1 .. NAME.save.99

// A file or directory of that name exists.
bool NameTaken(std::string_view name)
{
    DosNameBuffer shortName;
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

// Writes the window's text under the first free copy name in directory, with
// the permission bits of its file; false when the directory takes none of them.
bool SaveCopyIn(std::string_view directory, std::string_view base, const EditWindow& window)
{
    for (int number = 0; number <= MaxNumberedCopies; ++number) {
        const std::string name = CopyName(directory, base, number);
        if (name.empty()) return false;
        if (NameTaken(name)) continue;
        std::uint16_t error = 0;
        SaveTextCopy(name, window.fileName.View(), window.firstLine, error);
        return error == 0;
    }
    return false;
}

std::string HomeDirectory()
{
    std::string home(DosHomeDirectory());
    if (!home.empty() && home.back() != '/' && home.back() != '\\') home += '/';
    return home;
}

void SaveWindowCopy(const EditWindow& window)
{
    // The copy goes beside the file as the host sees it: a ':' is part of a name.
    const std::string_view name = window.fileName.View();
    const std::string directory(name.substr(0, DosDirectoryPartLength(name)));
    const std::string_view base = name.size() > directory.size() ? name.substr(directory.size()) : "NONAME.TXT";
    if (SaveCopyIn(directory, base, window)) return;
    if (!directory.empty() && SaveCopyIn("", base, window)) return;
    const std::string home = HomeDirectory();
    if (!home.empty()) SaveCopyIn(home, base, window);
}

} // namespace

void SaveWorkInEmergency(Editor& editor)
{
    for (EditWindow* w = editor.windowList; w != nullptr; w = w->next) {
        // A buffer that cannot be stored (no memory) is lost; the rest of the
        // text is still saved.
        CommitLineBuffer(*w);
        if (w->modified || w->bufferDirty) SaveWindowCopy(*w);
    }
}
