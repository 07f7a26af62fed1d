// Short names through the DOS long-file-name service (functions 7100h, 7160h).
#include "text/long_names.h"

#include "platform/dos.h"

bool LongNamesPresent() { return DosLongNamesProbe(); }

String255 ShortNameOf(std::string_view name)
{
    if (!LongNamesPresent()) return String255{name};
    // A DOS that answers 7160h with carry clear but without filling the buffer
    // leaves it empty; that counts as a failure, as an empty name is no file.
    DosNameBuffer result = {};
    const String255 asciiz{name.substr(0, name.find('\0'))};
    if (!DosShortPathName(asciiz.View(), result)) return String255{name};
    std::string_view shortName(result, MaxNameLength);
    shortName = shortName.substr(0, shortName.find('\0'));
    return shortName.empty() ? String255{name} : String255{shortName};
}
