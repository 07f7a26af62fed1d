// The DOS error code a failed host file call gives back: the one place where a
// host error number (errno) becomes a DOS code.
#pragma once

#include <cstdint>

// The DOS code of host error number error. A missing name (ENOENT) is 2 "file
// not found", or 3 "path not found" when directoryMissing says the directory on
// the way to it is missing too. An error number no DOS code stands for gives
// otherwise: the fault of the call that failed (100 for a read, 101 for a write).
std::uint16_t DosCodeOfHostError(int error, bool directoryMissing, std::uint16_t otherwise);
