// The design files of the macros MAKRO_AUTO and MAKRO_ASYN, read by line position: a value line
// holds a label, "=", the number and a comment after a blank and "!"; only the text between
// the "=" and the comment counts, read as Fortran's "( F20.3 )" reads it (blanks ignored, a
// number without a decimal point taken as thousandths: 36 is 0.036, 36.0 is 36).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::calc {

// The value of one value line of `width` characters (110 for MAKRO_AUTO, 80 for MAKRO_ASYN):
// true with `value` when the text reads under the fixed-point rule (an empty text reads 0),
// false when it is no number. `implied` (when given) receives the number's text, blanks
// removed, when it was read with the implied decimal point (digits without a point, a value
// other than 0), else an empty text.
bool design_line_value(std::string_view line, int width, double& value,
                       std::string* implied = nullptr);

// The lines of MAKRO_AUTO's input file that `makro_auto` reads (1 to 146, up to the end of the
// rotor block; the data sheets from line 147 on are read past).
inline constexpr int kMakroAutoLines = 146;

// MAKRO_AUTO's input file.
struct MakroAutoInput {
  // value[n]: the value of line n (1..123), 0 where no value line was read.
  std::array<float, 124> value{};
  // Lines 60 to 63: the directory and the three curve-file names, 20 characters at most,
  // left-justified, trailing blanks removed.
  std::array<std::string, 4> names;
  // Lines 94 to 116 and 124 to 146, 110 characters each (blank when not read).
  std::array<std::string, 23> stator_block, rotor_block;
  // One note per value read with the implied decimal point (" Line 18 of f.dat, N1: 36 has no
  // decimal point and is read as 0.036 "), for the macro to say.
  std::vector<std::string> notes;

  float operator[](int line) const { return value[static_cast<std::size_t>(line)]; }
};

// Reads the file, with a note for each value read with the implied decimal point. Returns
// false with `message` naming the file when it cannot be opened, the
// line when a value field holds no number or one that is not finite (NaN, an infinity, a
// number beyond a 4-byte real), and the line expected when the file ends before line 146 (a
// short file is no design: its missing values would be read as 0).
bool read_makro_auto_input(const std::string& path, MakroAutoInput& in, std::string& message);

// MAKRO_ASYN's design file.
struct MakroAsynInput {
  std::array<float, 4> a{};   // air gap, DA1, DI1, shaft diameter
  std::array<float, 11> b{};  // Q1, stator slot
  std::array<float, 12> c{};  // Q2, rotor slot
  std::array<float, 6> d{};   // Q3, inner part
  std::array<float, 5> e{};   // turns, span, pole pairs, current (rms), phases
  std::array<float, 3> f{};   // node-density coefficients
  std::array<std::string, 2> materials;  // the two names, trimmed
  std::vector<std::string> notes;        // as MakroAutoInput's
};

bool read_makro_asyn_input(const std::string& path, MakroAsynInput& in, std::string& message);

// The values of a design file that no machine is built with, refused before anything is built
// by the file's line, its field, the value and the bound: " Line 14 of d.dat, DELTA G: 0 mm,
// above 0 mm (the air gap) "; empty when the values keep their bounds.
std::string makro_auto_value_refusal(const std::string& path, const MakroAutoInput& in);
std::string makro_asyn_value_refusal(const std::string& path, const MakroAsynInput& in);

}  // namespace quelm::calc
