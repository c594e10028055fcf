// The version texts of the program.
#pragma once

#include <string>

namespace quelm {

// "Version 8.4.0", blank padded to 60 characters.
std::string version_string();
// The version text in a field of `n` characters: its first `n` characters, blanks beyond its 60.
std::string get_version_string(int n = 60);

// The release number of this program, as its release text reads.
inline constexpr int kReleaseNumber = 3245;
// Reads the release number from the program's six-character release text; status 0, or the
// status of the read when the text does not read as an integer.
void quelm_version(int& release, int& status);

}  // namespace quelm
