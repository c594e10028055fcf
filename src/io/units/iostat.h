// Status values of the file input/output layer (the IOSTAT of a statement).
#pragma once

namespace quelm::io {

inline constexpr int kIostatOk = 0;
inline constexpr int kIostatEnd = -1;  // end of file
inline constexpr int kIostatEor = -2;  // end of record in a non-advancing read

// Errors are positive.
inline constexpr int kIostatError = 1;        // any other failure of the operation
inline constexpr int kIostatBadFormat = 2;    // the format specification cannot be parsed
inline constexpr int kIostatBadData = 3;      // input text does not fit its edit descriptor
inline constexpr int kIostatBadUnit = 4;      // no file is connected to the unit
inline constexpr int kIostatPastRecord = 5;   // an unformatted read past the end of its record
inline constexpr int kIostatOpenFailed = 6;   // an OPEN or CLOSE the file system refused
inline constexpr int kIostatWrongMode = 7;    // formatted operation on an unformatted unit etc.
inline constexpr int kIostatBadRecord = 8;    // damaged record framing or record number

}  // namespace quelm::io
