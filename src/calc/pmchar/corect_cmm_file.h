// Writes the phase angles of the armature windings into the commutator current file (".cmm").
#pragma once

#include <string>

namespace quelm::calc {

inline constexpr const char* kCmmAdjustedText = " Phase angles in CMM-file adjusted !!!";
inline constexpr const char* kCmmCountUnreadableText =
    " CMM-file: number of windings unreadable, not adjusted";
inline constexpr const char* kCmmTooManyText = " CMM-file: more than 200 windings, not adjusted";

// `corect_cmm_file`: rewrites the file at `path` (one value per line): its winding count n
// (read from the file), the n winding keys and n phase angles (degrees) of `multi_wdg_tab`, the
// movement period, the skew angle and the skew steps of the machine data. The series windings
// of the user's file are written again after the skew steps (their count m and keys, as the
// reader takes them), from the winding table behind the armature windings. `text` receives the
// message cut or padded to `length`; it is shown and written into the result file when one is
// open. An unreadable count or one above the table's 200 windings leaves the file as it is and
// returns 1 with its message; 0 when the file was rewritten.
[[nodiscard]] int corect_cmm_file(const std::string& path, std::string& text, int length);

}  // namespace quelm::calc
