// ZANTH's error codes, one name each: the DOS error codes its file services
// give back and the one code of its own. Each is also the program's exit code,
// the number a DOS user would look up. ZANTH shares no code with the editor, so
// it names the few codes it uses here rather than taking the editor's list.
#pragma once

#include <cstdint>

namespace zanth {

inline constexpr std::uint16_t FileNotFound = 2;
inline constexpr std::uint16_t PathNotFound = 3;
inline constexpr std::uint16_t TooManyOpenFiles = 4;
inline constexpr std::uint16_t AccessDenied = 5;
inline constexpr std::uint16_t NotEnoughMemory = 8;
inline constexpr std::uint16_t DiskReadFault = 100;
inline constexpr std::uint16_t DiskWriteFault = 101; // also a full disk
inline constexpr std::uint16_t WriteProtected = 150;

// A source whose topic lies too far into the text for an index entry to reach:
// past 65536 records, where the record number would wrap and a topic could
// even read as the end of the index.
inline constexpr std::uint16_t TopicOutOfReach = 201;
// A fault in ZANTH itself: a range check of the standard headers failed.
inline constexpr std::uint16_t InternalFault = 255;

} // namespace zanth
