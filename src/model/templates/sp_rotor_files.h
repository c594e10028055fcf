// The two input files of the salient-pole rotor: the keyword file "*.ein" (machine data and the
// settings of this program) and the design program's transfer file "*.FEM", read into the model
// set of `sp_rotor_common`, or into its re-read set once a salient-pole model has been built.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/templates/sp_rotor_common.h"

namespace quelm::model {

inline constexpr int kSpEinLines = 400;
inline constexpr int kSpFemLines = 800;
inline constexpr int kSpFemSearchedLines = 50;
inline constexpr int kSpLineLength = 1024;
inline constexpr int kSpNameLength = 1023;

inline constexpr std::string_view kSpE43 = "E43: The *.ein file cannot be opened!";
inline constexpr std::string_view kSpE44 = "E44: The *.ein file cannot be read!";
inline constexpr std::string_view kSpE45 = "E45: The *.FEM file does not exist! Run LEDRO!";
inline constexpr std::string_view kSpE46 = "E46: The *.FEM file cannot be read!";

// Key table 1 (`sp_key_table_1`), the design values 1 to 50.
extern const std::array<std::string_view, 50> kSpKeyTable1;
// Key table 2 (`sp_key_table_2`): entries 1 to 32 extra values 1 to 32 (entry 8 has no
// keyword), 33 to 38 the curve names, 39 to 45 extra values 33 to 39.
extern const std::array<std::string_view, 45> kSpKeyTable2;
extern const std::array<std::string_view, 4> kSpTransferKeys;

// `sp_line_leading_count`: the number of leading characters of the line (taken as 1024
// characters, blank padded) equal to `c`, at most 1023.
int sp_line_leading_count(std::string_view line, char c);

// The transfer file beside the input file: the whole extension of the file name (after its
// last ".") becomes "FEM"; a name without extension gets ".FEM".
std::string sp_fem_path(std::string_view ein_path);

// Step 1 of the reading: the target set (the model set, or the re-read set when
// `sp_model_built` is 1) is set to zero; the curve names stay.
void sp_clear_target_set(SpRotorCommon& sp);

// Reads `sp_ein_file` and then `sp_fem_file` (formed by sp_fem_path) into the target set.
// Status 0, or 1 with E43 to E46 in `message`; a value text that is no number gives E44 (E46)
// with the keyword and the line, one that is not finite the same with ": a number is not
// finite" ("E44: The *.ein file cannot be read! PN in line 7: a number is not finite"). After E43 or E44 the target set is zero; after E45 or E46 it
// holds the values of the input file.
int sp_read_input_files(SpRotorCommon& sp, std::string& message);

}  // namespace quelm::model
