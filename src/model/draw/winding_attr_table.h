// The attribute table of one winding in the text bar of the graphics window, as the windings
// menu shows it while the user points at windings.
#pragma once

#include <string>
#include <vector>

namespace quelm::model {

// What the table shows of a winding; the values as the windings mask shows them.
struct WdgTableRow {
  int key = 0;
  std::string name;
  int kind = 1;          // 1 wires & current, 2 wires & flux, 3 bar & current, 4 bar & flux, 5 wires & voltage
  float turns = 0.0f;    // 0: individual turns per coil side
  float value_re = 0.0f, value_im = 0.0f;  // current [A], flux or voltage (per mm in plane models)
  float ext_inductance = 0.0f;
  float current_density = 0.0f;  // A/mm^2 of kinds 1 and 3, 0 otherwise
  int coil_sides = 0;
  bool rz = false;
};

// The cells of the table: label and value pairs.
std::vector<std::string> wdg_table_cells(const WdgTableRow& row);
// `show_wdg_table`: mode 1 shows the table of `row`, mode 0 ends it (the bar cleared).
void show_wdg_table(int mode, const WdgTableRow& row);

}  // namespace quelm::model
