// The error codes of the whole editor, one name each: the DOS error codes the
// file services give back, the disk and run-time codes of the program, and the
// mapping of a host error number onto them. Every layer reports a failure as
// one of these numbers, 0 meaning success; the error box (text/error_box.h)
// holds the message of each.
#pragma once

#include <cstdint>

// DOS error codes (interrupt 21h services).
inline constexpr std::uint16_t InvalidFunctionError = 1;
inline constexpr std::uint16_t FileNotFoundError = 2;
inline constexpr std::uint16_t PathNotFoundError = 3;
inline constexpr std::uint16_t TooManyOpenFilesError = 4;
inline constexpr std::uint16_t AccessDeniedError = 5;
inline constexpr std::uint16_t InvalidHandleError = 6;
inline constexpr std::uint16_t InvalidAccessCodeError = 12;
inline constexpr std::uint16_t InvalidDriveError = 15;
inline constexpr std::uint16_t RemoveCurrentDirectoryError = 16;
inline constexpr std::uint16_t RenameAcrossDrivesError = 17;
inline constexpr std::uint16_t NoMoreFilesError = 18;

// The disk faults of a read or write, and the file state codes beside them.
inline constexpr std::uint16_t DiskReadError = 100;
inline constexpr std::uint16_t DiskWriteError = 101;
inline constexpr std::uint16_t FileNotAssignedError = 102;
inline constexpr std::uint16_t FileNotOpenError = 103;
inline constexpr std::uint16_t FileNotOpenForInputError = 104;
inline constexpr std::uint16_t FileNotOpenForOutputError = 105;
inline constexpr std::uint16_t InvalidNumericFormatError = 106;

// A name longer than the 255 characters a file name may have.
inline constexpr std::uint16_t NameTooLongError = 123;

// The critical errors of a drive.
inline constexpr std::uint16_t WriteProtectedError = 150;
inline constexpr std::uint16_t BadRequestLengthError = 151;
inline constexpr std::uint16_t DriveNotReadyError = 152;
inline constexpr std::uint16_t CrcError = 154;
inline constexpr std::uint16_t SeekError = 156;
inline constexpr std::uint16_t UnknownMediaError = 157;
inline constexpr std::uint16_t SectorNotFoundError = 158;
inline constexpr std::uint16_t OutOfPaperError = 159;
inline constexpr std::uint16_t DeviceWriteFaultError = 160;
inline constexpr std::uint16_t DeviceReadFaultError = 161;
inline constexpr std::uint16_t HardwareFailureError = 162;

// The heap is exhausted: a line store operation or a load could not get memory.
inline constexpr std::uint16_t HeapOverflowError = 203;

// The DOS code of host error number error. A missing name (ENOENT) is
// FileNotFoundError, or PathNotFoundError when directoryMissing says the
// directory on the way to it is missing too. An error number no DOS code
// stands for gives otherwise: the fault of the call that failed (DiskReadError
// for a read, DiskWriteError for a write).
std::uint16_t DosCodeOfHostError(int error, bool directoryMissing, std::uint16_t otherwise);
