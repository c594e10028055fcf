// What the readers of a current-shape or commutator file keep of the windings it set up for a run: one row
// per winding of the file (in file order) with the values the loss engines and the result file
// read beside `multi_wdg_tab`, and the totals of the set-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quelm::calc {

struct ShapeSetupRow {
  bool operator==(const ShapeSetupRow&) const = default;
  std::int32_t key = 0;
  std::int32_t colour = 0;
  std::int32_t sr_type = 0;  // type of the winding's first subregion
  std::int32_t kind = 7;     // wire winding
  std::int32_t shape = 0;    // shape code of the file
  std::int32_t word_a = 0;   // the two constant columns of a row
  std::int32_t word_b = 20;
  float cx = 0.0f, cy = 0.0f;    // centre of the winding's first element (m)
  float cx2 = 0.0f, cy2 = 0.0f;  // its copy
  float amplitude = 0.0f;        // A, or the voltage (flux) of a winding not fed by current
  float peak = 0.0f;             // largest real current of the rows so far
  float turns = 0.0f;
  float current_im = 0.0f;
  float area = 0.0f;                // m^2, all superelements of all subregions
  float density_per_ampere = 0.0f;  // 1/mm^2: turns x subregions x 1e-6 / (area x fill)
};

struct ShapeSetup {
  bool operator==(const ShapeSetup&) const = default;
  std::vector<ShapeSetupRow> rows;
  float max_word = 0.0f;      // the largest real current, or the common amplitude
  float total_turns = 0.0f;   // of all rows, each winding's turns once per subregion
  std::int32_t excitation_flag = 0;  // 1: a winding scanned has a current or voltage
  bool phases_fixed = false;  // the phase angles of the file stand as they are
  std::int32_t extra_count = 0;  // extra windings of a commutator file, after its windings
};

inline constexpr int kMaxListFiles = 100;

// `calc_input_files`: the input files of the calculation, which the result-file header names.
struct CalcInputFiles {
  bool operator==(const CalcInputFiles&) const = default;
  std::string poc_file;                 // the current-shape file last read (empty: none)
  std::vector<std::string> list_files;  // curve list files, at most 100
};

}  // namespace quelm::calc
