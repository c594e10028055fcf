/*
 * Turns the state of an induction-machine calculation into screen output and changes none of it.
 * The voltage plot needs the winding keys, angles, voltage and frequency, so it can run before a
 * slip is solved, while the result mask reads the finished slip results. Row texts are built apart
 * from their display: one function returns them as strings, and a helper writes them under the
 * header, both on the first showing and when the menu asks again.
 */
#include "calc/asyn/asyn_display.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/db/model_db.h"
#include "model/diagram/curve_plot.h"
#include "model/diagram/diagram_frame.h"
#include "msk/mask_front.h"
#include "msk/menus.h"

namespace quelm::calc {

namespace asyn_display_detail {
namespace {

constexpr int kPlotPoints = 40;
constexpr std::size_t kRowLength = 80;
constexpr int kFirstRow = 3, kLastRow = 21;  // row 22 holds the menu
constexpr int kColumn = 4;
constexpr int kMenuItems = 2, kMenuResult = 1, kMenuReturn = 2;
// Labels are packed without separators, 6 characters each as in kMenuWidth, so a new label must be
// padded to that width.
constexpr std::string_view kMenuNames = "RESULTRETURN";
constexpr int kMenuWidth = 6, kMenuAttr = 5;

// `text` into `row` from text column `column` (1-based).
void put(std::string& row, int column, std::string_view text) {
  const auto at = static_cast<std::size_t>(column - 1);
  // Beyond the end, `replace` would throw; text that starts inside is clipped, so a row keeps its
  // 80 characters.
  if (at >= row.size()) return;
  row.replace(at, std::min(text.size(), row.size() - at), text.substr(0, row.size() - at));
}

std::string g10(float v) { return io::fmt_string("( G10.3 )", v); }

void write_rows(const AsynState& a, int coord_system) {
  // The unit test must match the one that scales the powers in `asyn_result_rows`, or header and
  // values disagree.
  write_mess_at(2, kColumn, 1, asyn_table_header(coord_system, a.p_max > kAsynKilowattFrom));
  int row = kFirstRow;
  for (const std::string& text : asyn_result_rows(a, coord_system)) {
    // Rows 3 to 21 hold 19 lines; a three-phase slip block with its loss row takes 7.
    if (row > kLastRow) break;
    write_mess_at(row, kColumn, -static_cast<int>(kRowLength - kColumn + 1), "");
    write_mess_at(row++, kColumn, 0, text);
  }
}

}  // namespace
}  // namespace asyn_display_detail

using namespace asyn_display_detail;

void im_voltage_plot(const AsynState& a, bool with_points) {
  std::vector<float> t(kPlotPoints), u(kPlotPoints);
  const float amplitude = std::sqrt(2.0f) * a.u;
  int curve_colour = 1;
  model::set_plot_colours(grf::view().background_colour, curve_colour);
  for (std::size_t i = 0; i < a.keys.size(); ++i) {
    for (int j = 0; j < kPlotPoints; ++j) {
      // Dividing by 39 intervals puts the last of the 40 points at exactly 360 degrees; at 50 Hz
      // its time is 20 ms.
      const float angle = static_cast<float>(j) * 360.0f / (kPlotPoints - 1);
      t[static_cast<std::size_t>(j)] = static_cast<float>(j) * 1000.0f / ((kPlotPoints - 1) * a.f);
      // A positive angle delays the curve: 120 degrees peaks at j = 13, a third of the period.
      u[static_cast<std::size_t>(j)] =
          amplitude * std::cos(angle * kPi / 180.0f - a.angles[i] * kPi / 180.0f);
    }
    model::CurvePlot plot;
    plot.x = t;
    plot.y = u;
    plot.last = with_points ? kPlotPoints : 0;
    const model::WbTable& wb = model::db().wb_table;
    const auto W = static_cast<std::size_t>(a.keys[i]);
    // A freshly read table is plotted before `induction_motor` checks that its windings exist, so
    // a key outside the table takes colour 1 instead of indexing past the end.
    plot.colour = W < wb.col.size() ? std::max<int>(std::abs(wb.col[W]), 1) : 1;
    plot.x_title = " Time [ms]:";
    plot.plot_title = " Winding Voltage [V]";
    plot.xmin = 0.0f;
    plot.xmax = t.back() > 0.0f ? t.back() : 1.0f;
    // The floor keeps the value range from collapsing to zero height when the voltage is 0.
    plot.ymin = -std::max(amplitude, 1e-6f);
    plot.ymax = std::max(amplitude, 1e-6f);
    // The first winding fixes the axes; the others are laid over them, which works because all
    // share one amplitude and period.
    plot.range_mode = i == 0 ? model::kRangesGiven : model::kRangesOverlay;
    model::plot_curves(plot);
  }
}

void poc_help_screen() {
  if (!unattended_run()) msk::open_mask("MFBLANK", 0);
  write_mess_at(2, 4, 5, "Induction-Motor: Format of File  xxx.poc");
  write_mess_at(5, 6, 0, "!! 2xpole-pitch, xi, skew : Rot. machine: (Degree),  Lin. machine: (mm) !!");
  static constexpr const char* kRows[] = {
      " Number of armature windings : n",
      " Key of armature winding 1",
      " Key of armature winding  ...",
      " Key of armature winding n",
      " Angle phi of voltage in winding 1   (Degree)",
      " Angle phi of voltage in winding ... (Degree)",
      " Angle phi of voltage in winding n   (Degree)",
      " 2 x pole-pitch (degree) or (mm)",
      " Shape of current: sin,"};
  int row = 7;
  for (const char* text : kRows) write_mess_at(row++, 4, 0, text);
}

std::vector<std::string> asyn_result_rows(const AsynState& a, int coord_system) {
  const bool polar = coord_system == kCoordPolar;
  // The largest power of all slips picks one unit for the whole table: with a maximum of 1200 W, a
  // 300 W slip shows as 0.300.
  const float scale = a.p_max > kAsynKilowattFrom ? 0.001f : 1.0f;
  const std::string blank(kRowLength, ' ');
  std::vector<std::string> rows;
  for (const AsynSlipResult& r : a.results) {
    std::string value = blank;
    const float values[] = {100.0f * r.slip, r.torque, r.u_ph, r.i_ph, r.p1 * scale, r.cos_phi, a.f};
    // Paired by index with `values`; each number is 10 wide, so columns must lie at least 10
    // apart.
    const int columns[] = {1, 13, 24, 34, 45, 56, 67};
    for (std::size_t k = 0; k < std::size(values); ++k) put(value, columns[k], g10(values[k]));
    rows.push_back(value);
    rows.push_back(blank);
    for (std::size_t i = 0; i < r.u.size(); ++i) {
      float cos_d = std::cos(r.dphi[i]);
      // `solve_slip` zeroes the phase power below the same limit, so power and cosine vanish
      // together.
      if (std::fabs(cos_d) < kAsynMinCos) cos_d = 0.0f;
      std::string phase = blank;
      put(phase, 1, "Phase:");
      put(phase, 8, io::fmt_string("( I2 )", static_cast<int>(i + 1)));
      // Torque has no value per phase, so its column stays empty; current, power and cosine stand
      // under those of the value row.
      put(phase, 23, g10(r.u[i]));
      put(phase, 34, g10(r.i[i]));
      put(phase, 45, g10(r.p[i] * scale));
      put(phase, 56, g10(cos_d));
      rows.push_back(phase);
    }
    // At standstill of the slip `solve_slip` computes neither T2 nor P2, since T2 divides by the
    // slip.
    if (r.slip != 0.0f) {
      std::string losses = blank;
      put(losses, 1, polar ? "Torque P2/s:" : "Force P2/s:");
      put(losses, 13, g10(r.t2));
      put(losses, 26, "Rotor-Losses P2:");
      put(losses, 45, g10(r.p2 * scale));
      rows.push_back(losses);
    }
    // The empty row closes every slip's block, the standstill's too, as the result file closes
    // each block with its empty record: the next slip's value row never follows a phase row.
    rows.push_back(blank);
  }
  return rows;
}

void asyn_result_mask(const AsynState& a, int coord_system) {
  write_mess_at(23, 1, -static_cast<int>(kRowLength), "");
  write_mess_at(24, 1, -static_cast<int>(kRowLength), "");
  const bool unattended = unattended_run();
  std::vector<int> table;
  if (!unattended) {
    msk::open_mask("MFBL_RET", 0);
    msk::mskmenu_display(kMenuItems, kMenuNames, table);
  }
  static constexpr std::string_view kTitles[] = {
      "Results of Induction-Motor Simulation: Windings open connected",
      "Results of Induction-Motor Simulation: Windings star connected",
      "Results of Induction-Motor Simulation: Windings delta connected"};
  // Another connection number has no title and would index past the array.
  if (a.connection >= 0 && a.connection <= 2) {
    write_mess_at(1, kColumn, 5, kTitles[static_cast<std::size_t>(a.connection)]);
  }
  write_rows(a, coord_system);
  // A batch run (a script's model) goes on: nobody is asked for a choice.
  if (unattended || control().batch_mode != 0) return;
  int item = kMenuReturn;
  for (;;) {
    int term = 0;
    msk::mskmenu(kMenuItems, kMenuNames, table, kMenuWidth, kMenuAttr, item, term);
    // Anything but RESULT ends the loop, including the preset RETURN if the menu leaves `item`
    // unchanged.
    if (item != kMenuResult) return;
    write_rows(a, coord_system);
  }
}

}  // namespace quelm::calc
