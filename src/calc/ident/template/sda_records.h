// The numbered lines of the standard data file (the model name with the extension "SDA" in the
// current directory): the settings of the identifications and of the analytic programs, one
// per line, which a user edits with any text editor and every run reads back.
//
//   "013" TAB "Maximale Anzahl an Iterationen......................:" TAB "300"
//
// Columns 1 to 3 hold the record number (I3; a heading or a number written "#013" does not
// read and the line is skipped, a blank start reads as 0), the value is what follows the first
// colon and TAB up to the last non-blank character, read as one real (F20.0). The label is free
// text for the readers.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quelm::calc {

// Longest line of the file; the rest of a longer line is not read.
inline constexpr int kSdaLineLength = 1024;

// `find_colon_tab`: the position (from 1) of the first colon followed by a TAB, 0 for none.
[[nodiscard]] int find_colon_tab(std::string_view line);

// One line of the file taken apart: the record number and the value. False when either does
// not read, when the value is not finite, or when there is no value (nothing after the colon
// and TAB): such a line is skipped. A line without colon and TAB is read from its second
// column. A CR at the end (a file edited where lines end with CR LF) counts as a blank.
bool read_sda_line(std::string_view line, int& key, float& value);

// What a reader made of the file: read (its settings taken), missing (the run goes on with the
// values it has, as without the file), or refused: the file is there and was not read (it does
// not open, or a line of it is longer than the bound of every text read; the refusal is on the
// message line). A refused file ends the run that asked for it: its settings are not the
// user's.
enum class SdaFile { Read, Missing, Refused };

// Reads the file `name` line by line and hands every readable (key, value) to `apply`, in file
// order (so that a record given twice ends with its later value). Reading stops at the end of
// the file or at a failing line read. Nothing is applied unless the file is read.
[[nodiscard]] SdaFile read_sda_records(const std::string& name,
                                       const std::function<void(int key, float value)>& apply);

// The nearest integer of a value read for an integer setting ("1.5" gives 2); beyond the
// integers, the nearest of their ends.
[[nodiscard]] int sda_nint(float value);
// The integer part of a value read for a count ("36.7" gives 36); beyond the integers, the
// nearest of their ends.
[[nodiscard]] int sda_int_part(float value);

}  // namespace quelm::calc
