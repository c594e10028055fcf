// Path conventions of this platform.
#pragma once

namespace quelm {

// The separator between directory and file name. The program's file-name rules ("the part
// after the last separator", "a directory ends with a separator") all use this one.
inline constexpr char kPathSep = '/';

// The directory a file kind starts with: the current directory.
inline constexpr const char* kCurrentDir = "./";

}  // namespace quelm
