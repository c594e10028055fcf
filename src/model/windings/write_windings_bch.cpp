/*
 * Prints the winding data held in the shared program state as a listing section on a Fortran-style
 * output unit. The entry function refreshes that state through the selection and hands the
 * resulting machine type to the section writer, which only reads the tables. The coil sides come
 * first, then the saved windings.
 */
#include "model/windings/write_windings_bch.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/units/fortran_io.h"
#include "model/db/db_subregions_windings.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/plane_geometry.h"
#include "model/windings/winding_selection.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

void write_windings_bch(int unit) {
  // Leaves before the selection runs, so the tables keep their earlier contents.
  if (get_numwb() == 0) return;
  int machine_type = 0;
  // Must come before the section is written: it supplies the machine type and the tables read
  // there.
  select_windings(machine_type, 0, 0);
  write_windings_section(unit, machine_type);
}

void write_windings_section(int unit, int machine_type) {
  const WindingState& w = *state().model.windings;
  const CoilSideTab& cs = w.coil_sides;
  const SavedWdgTab& sw = w.saved;
  // Decides both the column headings and the row layout below, so the two stay in step.
  const bool linear = machine_type == kMachineLinearX || machine_type == kMachineLinearY;
  const std::string six(6, ' ');

  io::write_fmt(unit, "(A)", std::string(9, ' '));
  std::string frame = "[";
  frame.append(56, '*');
  io::write_fmt(unit, "(A)", frame);
  io::write_fmt(unit, "(A)", blank_pad("Windings input data:", 80));
  io::write_list(unit, "Number of coil sides:");
  io::write_list(unit, cs.num_coil_sides);
  io::write_list(unit, "Type of machine: 1 = Rot, 21 = Lin-x, 22 = Lin-y");
  io::write_list(unit, machine_type);
  if (linear)
    io::write_list(unit, "Index", "  w-keys ", "    N-turns ", "        x[mm]  ",
                   "              y[mm]");
  else
    io::write_list(unit, "Index", "  w-keys ", "    N-turns ", "        R[mm]  ",
                   "      PHI[Degr]");
  for (int i = 1; i <= cs.num_coil_sides; ++i) {
    // Rows are numbered from 1, while the tables are indexed from 0.
    const auto k = static_cast<std::size_t>(i - 1);
    const float x = cs.cs_x[k], y = cs.cs_y[k];
    // The listing names the winding; the winding selection's sign is the direction.
    const int key = std::abs(cs.cs_wkey[k]);
    if (linear) {
      // Coordinates are scaled by 1000 for the listing: 0.05 prints as 50.0000.
      io::write_fmt(unit, "(I4,A4,I5,A4,F12.4,A6,F12.4,A9,F12.4)", i, "    ", key,
                    "    ", cs.cs_turns[k], six, 1000.0f * x, std::string(9, ' '), 1000.0f * y);
    } else {
      // Radius (mm) and angle (degrees, 0 to 360) in double, each rounded once for the line.
      double r = 0.0, phi = 0.0;
      cart_to_polar_dbl(x, y, r, phi);
      double degrees = rad_to_deg_dbl(phi);
      // A negative angle gains one full turn: -90 becomes 270, while 0 and positive angles stay as
      // they are.
      if (degrees < 0.0) degrees += 360.0;
      io::write_fmt(unit, "(I4,A4,I5,A4,F12.4,A6,F12.4,A6,F9.4)", i, "    ", key,
                    "    ", cs.cs_turns[k], six, static_cast<float>(1000.0 * r), six,
                    static_cast<float>(degrees));
    }
  }
  io::write_list(unit, "Number of windings saved :");
  io::write_list(unit, sw.num_saved_wdgs);
  io::write_list(unit, "W-Key Coil-Current [A]   W-Types: (=1 :wire&cur)");
  for (int n = 1; n <= sw.num_saved_wdgs; ++n) {
    const auto k = static_cast<std::size_t>(n - 1);
    // Unlike in the coil-side rows, the key is printed with its stored sign.
    io::write_list(unit, sw.sw_key[k], six, sw.sw_cur1[k], sw.sw_cur2[k], six, six,
                   sw.sw_type[k]);
  }
  io::write_fmt(unit, "(A)", std::string(9, ' '));
}

}  // namespace quelm::model
