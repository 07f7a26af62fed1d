// Short names through the DOS long-file-name service.
#pragma once

#include "text/short_string.h"

#include <string_view>

bool LongNamesPresent();
// The short form of an existing file's name when the service knows it, else name.
String255 ShortNameOf(std::string_view name);
