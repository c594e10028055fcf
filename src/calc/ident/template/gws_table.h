// The factor table of the fundamental-wave stator (the model name with the extension "GWS" in
// the current directory): what the calibration of the substitute stator found per current
// step, read by the Ld/Lq sweep. Unformatted sequential records, each framed by its 32-bit
// little-endian byte count; integers 32-bit, reals 4-byte:
//
//   n, Imax (peak A), rotor radius (m), H (m)
//   n records: length factor, air-gap factor, turns factor
#pragma once

#include <array>
#include <string>
#include <vector>

namespace quelm::calc {

// Most factor rows the sweep keeps; further rows of the file are read and dropped.
inline constexpr int kMaxGwsRows = 100;
// The name word of the subregions of a fundamental-wave stator.
inline constexpr const char* kGwsStatorName = "GWSt";

struct GwsTable {
  bool operator==(const GwsTable&) const = default;
  int count = 0;  // the rows of the file
  float imax = 0.0f;
  float rotor_radius = 0.0f;
  float height = 0.0f;
  std::vector<std::array<float, 3>> rows;  // at most kMaxGwsRows
};

// Writes the file `name` anew; false when it cannot be created or written.
bool write_gws_table(const std::string& name, const GwsTable& table);

// Reads the file `name`: true when it exists and every record read. The table holds what was
// read. A file that exists and is refused leaves `refusal` naming the file and what is wrong
// with it: a negative count, a file that ends before its rows or a record short of its
// values, a real that is not a finite number ("motor.GWS refused: factor row 2 holds nan,
// no finite number"), a factor not above 0 ("factor row 1 holds the length factor -1, not above
// 0"); it is empty for a file that does not exist.
bool read_gws_table(const std::string& name, GwsTable& table, std::string& refusal);
bool read_gws_table(const std::string& name, GwsTable& table);

// Whether the model has a fundamental-wave stator: a subregion whose name word is "GWSt".
// Without one a factor table is not used.
bool model_has_gws_stator();

// The factor table of the model as the Ld/Lq sweep takes it (the model name with "GWS" in the
// current directory): false for a model without a fundamental-wave stator, without that file,
// or with a file that is refused (`refusal` as read_gws_table leaves it). A caller that works
// before its sweep asks for it first, so that a refused table stops the run before any of it.
bool read_model_gws_table(GwsTable& table, std::string& refusal);

}  // namespace quelm::calc
