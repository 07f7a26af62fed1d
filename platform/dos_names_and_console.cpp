// The long-file-name service, how the host splits names, the home directory,
// standard output and the command tail.
#include "platform/dos.h"
#include "platform/host.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> parameters;

} // namespace

// The host file system has long names only; the service is present.
bool DosLongNamesProbe() { return true; }

// The host keeps no separate short names: the short name of an existing file is
// its name as given.
bool DosShortPathName(std::string_view name, DosNameBuffer& result)
{
    std::string path(name.substr(0, name.find('\0')));
    struct stat info {};
    if (path.empty() || path.size() > MaxNameLength || stat(path.c_str(), &info) != 0) return false;
    std::memcpy(result, path.c_str(), path.size() + 1);
    return true;
}

std::size_t DosDirectoryPartLength(std::string_view name)
{
    std::size_t slash = name.find_last_of('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

std::string_view DosHomeDirectory()
{
    const char* home = std::getenv("HOME");
    return home ? std::string_view(home) : std::string_view();
}

void DosWriteStandardOutput(std::string_view text)
{
    while (!text.empty()) {
        ssize_t n = write(STDOUT_FILENO, text.data(), text.size());
        if (n <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

void DosSetParameters(const std::vector<std::string>& words)
{
    parameters.clear();
    for (const std::string& word : words)
        if (!word.empty()) parameters.push_back(word);
}

int DosParameterCount() { return static_cast<int>(parameters.size()); }

std::string_view DosParameter(int index)
{
    if (index < 1 || index > DosParameterCount()) return {};
    return parameters[static_cast<std::size_t>(index - 1)];
}
