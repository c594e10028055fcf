/*
 * Turns the winding tables into a line-by-line text exchange and back. The writer puts out the
 * coil sides, the saved windings and the location code in a fixed order, and the reader walks the
 * same order, dropping titles and headers by position without looking at their text. The tables
 * hold metres, the text millimetres, with polar coordinates for a rotating machine. The reader
 * fills copies and hands them over at its end, so a refusal before that leaves the program state
 * alone.
 */
#include "model/windings/wid_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/plane_geometry.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace {

constexpr std::size_t kTitleLength = 80;
// Four decimals keep a length to 0.0001 mm and an angle to 0.0001 degree, so a position read back
// matches the table only to that. The blank text fields keep neighbouring numbers apart for the
// free-form read.
constexpr const char* kRotatingLine = "(I4,A4,I5,A4,F12.4,A6,F12.4,A6,F9.4)";
constexpr const char* kLinearLine = "(I4,A4,I5,A4,F12.4,A6,F12.4,A9,F12.4)";
constexpr float kMm = 1000.0f;

bool linear(int machine_type) {
  return machine_type == kMachineLinearX || machine_type == kMachineLinearY;
}

// A record read and dropped.
bool skip(int unit) {
  std::string text;
  return io::read_fmt(unit, "(A)", io::text_ref(text, 30)) == 0;
}

}  // namespace

// The prefix takes 21 characters, so 59 of the name fit. The name motor.WID gives 30 characters,
// and dropping the last four leaves the prefix and motor. With a longer name the cut at 80 comes
// first, and the four characters dropped are the last of what remains.
std::string wid_title(std::string_view name) {
  std::string combined = "Windings input data: " + std::string(name);
  std::string first(trimmed(first_chars(combined, kTitleLength)));
  first = first.size() > 4 ? first.substr(0, first.size() - 4) : std::string();
  return blank_pad(first, kTitleLength);
}

int write_wid_file(int unit, std::string_view name, int machine_type) {
  const WindingState& ws = windings();
  const CoilSideTab& cs = ws.coil_sides;
  const SavedWdgTab& sw = ws.saved;
  // From here the first failure is kept in ios: each later write is tried only while it is 0, and
  // both loops stop on it.
  int ios = io::write_fmt(unit, "(A80)", wid_title(name));
  ios = ios != 0 ? ios : io::write_list(unit, "Number of coil sides:");
  ios = ios != 0 ? ios : io::write_list(unit, cs.num_coil_sides);
  ios = ios != 0 ? ios : io::write_list(unit, "Type of machine: 1 = Rot, 21 = Lin-x, 22 = Lin-y");
  ios = ios != 0 ? ios : io::write_list(unit, machine_type);
  if (ios == 0) {
    ios = linear(machine_type)
              ? io::write_list(unit, "Index", "  w-keys ", "    N-turns ", "        x[mm]  ",
                               "              y[mm]")
              : io::write_list(unit, "Index", "  w-keys ", "    N-turns ", "        R[mm]  ",
                               "      PHI[Degr]");
  }
  for (int i = 0; i < cs.num_coil_sides && ios == 0; ++i) {
    const auto k = static_cast<std::size_t>(i);
    float a = cs.cs_x[k] * kMm, b = cs.cs_y[k] * kMm;
    if (machine_type == kMachineRotating) {
      // Radius (mm) and angle (degrees, 0 to 360) in double, each rounded once for the line.
      double r = 0.0, phi = 0.0;
      cart_to_polar_dbl(cs.cs_x[k], cs.cs_y[k], r, phi);
      double degrees = rad_to_deg_dbl(phi);
      // A centre 0.05 m straight below the origin has the angle -90, written as radius 50 and
      // angle 270.
      if (degrees < 0.0) degrees += 360.0;
      a = static_cast<float>(r * 1000.0);
      b = static_cast<float>(degrees);
      ios = io::write_fmt(unit, kRotatingLine, i + 1, "    ", cs.cs_wkey[k], "    ", cs.cs_turns[k],
                          "      ", a, "      ", b);
    } else {
      ios = io::write_fmt(unit, kLinearLine, i + 1, "    ", cs.cs_wkey[k], "    ", cs.cs_turns[k],
                          "      ", a, "         ", b);
    }
  }
  ios = ios != 0 ? ios : io::write_list(unit, "Number of windings saved :");
  ios = ios != 0 ? ios : io::write_list(unit, sw.num_saved_wdgs);
  ios = ios != 0 ? ios : io::write_list(unit, "W-Key Coil-Current [A]   W-Types: (=1 :wire&cur)");
  for (int i = 0; i < sw.num_saved_wdgs && ios == 0; ++i) {
    const auto k = static_cast<std::size_t>(i);
    ios = io::write_list(unit, sw.sw_key[k], "      ", sw.sw_cur1[k], sw.sw_cur2[k], "      ",
                         "      ", sw.sw_type[k]);
  }
  // The location code has to stay the last record, since the reader accepts its absence only at
  // the end.
  ios = ios != 0 ? ios : io::write_list(unit, state().model.tpl_params->wdg_location);
  return ios;
}

int read_wid_file(int unit, int& machine_type, std::string* reason) {
  // Read into copies: a file that breaks off or does not fit the tables changes nothing.
  CoilSideTab cs = windings().coil_sides;
  SavedWdgTab sw = windings().saved;
  int type = 0;
  // What the file lacks, at the line read last; a line the unit refused (longer than the bound
  // of every text read) is named itself, with the bound.
  auto refuse = [&](const char* what) {
    if (reason != nullptr) {
      *reason = io::file_line_refused(unit)
                    ? io::file_read_refusal(unit, what)
                    : std::string(what) + " (" + io::file_position_text(unit) + ")";
    }
    return 1;
  };
  auto finite = [](std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
  };
  if (reason != nullptr) reason->clear();
  // In order: title, coil-side label, count, type label, type, column header. The chain stops at
  // the first failure, so the position given in the reason is that of the failed record.
  if (!skip(unit) || !skip(unit) || io::read_list(unit, cs.num_coil_sides) != 0 || !skip(unit) ||
      io::read_list(unit, type) != 0 || !skip(unit)) {
    return refuse("a record cannot be read");
  }
  // Checked before the loop, which uses the count as the bound of its table index.
  if (cs.num_coil_sides < 0 || cs.num_coil_sides > kMaxCoilSides)
    return refuse("the number of coil sides lies outside 0 to 400");
  for (int i = 0; i < cs.num_coil_sides; ++i) {
    const auto k = static_cast<std::size_t>(i);
    int index = 0;
    float a = 0.0f, b = 0.0f;
    // The printed index is read and dropped: the slot follows from the order of the lines.
    if (io::read_list(unit, index, cs.cs_wkey[k], cs.cs_turns[k], a, b) != 0)
      return refuse("a coil side cannot be read");
    if (!finite({cs.cs_turns[k], a, b})) return refuse("a number is not finite");
    // Any other type is taken as x and y, as in the writer. Radius 50 and angle 270 give x = 0 and
    // y = -0.05 m, up to rounding.
    if (type == kMachineRotating) {
      double x = 0.0, y = 0.0;
      pol_to_cart_dbl(a / 1000.0, b * kDegToRad, x, y, 1e-15);
      cs.cs_x[k] = static_cast<float>(x);
      cs.cs_y[k] = static_cast<float>(y);
    } else {
      cs.cs_x[k] = a / kMm;
      cs.cs_y[k] = b / kMm;
    }
  }
  if (!skip(unit) || io::read_list(unit, sw.num_saved_wdgs) != 0 || !skip(unit))
    return refuse("a record cannot be read");
  if (sw.num_saved_wdgs < 0 || sw.num_saved_wdgs > kMaxSavedWdgs)
    return refuse("the number of saved windings lies outside 0 to 200");
  for (int i = 0; i < sw.num_saved_wdgs; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (io::read_list(unit, sw.sw_key[k], sw.sw_cur1[k], sw.sw_cur2[k], sw.sw_type[k]) != 0) {
      return refuse("a saved winding cannot be read");
    }
    if (!finite({sw.sw_cur1[k], sw.sw_cur2[k]})) return refuse("a number is not finite");
  }
  // The writer ends with the location code; a file without it keeps the present one. A line
  // there that the unit refused is no end of the file.
  int location = 0;
  const bool has_location = io::read_list(unit, location) == 0;
  if (!has_location && io::file_line_refused(unit)) return refuse("a record cannot be read");
  // The refusals all lie above; from here the state changes. The copies began as the present
  // tables, so slots past the new counts keep their old entries.
  if (has_location) state().model.tpl_params->wdg_location = location;
  windings().coil_sides = cs;
  windings().saved = sw;
  machine_type = type;
  return 0;
}

}  // namespace quelm::model
