// The design macro's input file with the fundamental-wave stator: "MAKRO_AUTO_GW.dat", lines 1
// to 284 of "MAKRO_AUTO.dat" (both in the current directory) with the air gap (line 14), the
// coil turns (71), the phase count (75) and the stator kind 1 (92) replaced.
#pragma once

#include <string>
#include <string_view>

namespace quelm::calc {

inline constexpr std::string_view kMakroAutoName = "MAKRO_AUTO.dat";
inline constexpr std::string_view kMakroAutoGwName = "MAKRO_AUTO_GW.dat";
// Lines read from the design macro's file; the last one is not copied.
inline constexpr int kMakroAutoLines = 285;

// One replaced line: the key text (25 characters), the value in F20.3 and the comment padded
// to 45 characters.
std::string makro_auto_line(std::string_view key, float value, std::string_view comment);

// Writes the copy with the air gap `gap_mm`, the turns and the phases. A missing "MAKRO_AUTO.dat"
// or one with fewer than 285 lines is not copied: false, and the message names the file.
bool write_makro_auto_gw(float gap_mm, float turns, float phases);

}  // namespace quelm::calc
