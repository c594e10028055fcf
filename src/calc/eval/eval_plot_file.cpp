/*
 * Writes the stored 2D plots as a tab-separated text file, with a block of heading lines and a
 * point table for each curve that has data. write_plot_data checks that there is something new to
 * write and that the coordinate system is handled, then plot_file opens the file, goes through the
 * slots and closes it. Both work on the plot store filled by the evaluation: its `written` flag,
 * set at the end here and cleared by a new plot, stops the same set from being written twice.
 * Lengths are stored in metres and converted to mm on output.
 */
#include "calc/eval/eval_plot_file.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_plot_store.h"
#include "calc/eval/plot_data_file.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::calc {

namespace eval_plot_file {

constexpr const char* kTab = "\t";
constexpr std::string_view kTitle = "     *** DATA OF 2D PLOT *** ";

// Gives only the opening part of a format; the caller appends the remaining fields and the closing
// bracket. Up to 999 the number stands left-aligned in four columns, so the tab after it stays in
// place; from 1000 on it takes five.
const char* index_field(int j) {
  if (j <= 9) return "( I1, 3X, A1,";
  if (j <= 99) return "( I2, 2X, A1,";
  if (j <= 999) return "( I3, 1X, A1,";
  return "( I5,     A1,";
}

}  // namespace eval_plot_file

std::string_view eval_unit_text(int code, int problem_type, int coord_system) {
  (void)coord_system;  // the texts are the same in every coordinate system
  const bool stat = problem_type == kProblemMagnetostatic;
  // The padded texts are static because the function returns views of them; local strings would be
  // gone when the caller reads the result.
  static const std::string kT = blank_pad("     [T]", 40), kKam = blank_pad("  [kA/m]", 40),
                           kA = blank_pad("     [A]", 40), kA2 = blank_pad(" [A]", 40),
                           kJ = blank_pad(" [A/mm**2]", 40), kN = blank_pad("   [N/m2]", 40),
                           kWmm = blank_pad(" [W/mm**3]", 40),
                           kVs = blank_pad("  [Vs/mm]", 40), kVs2 = blank_pad(" [Vs/mm]", 40),
                           kBlank(40, ' ');
  // Some codes mean different quantities in static and other problems: code 5 gives [T] in a
  // magnetostatic problem and [A/mm**2] otherwise. Codes not listed give 40 blanks, which keeps
  // the heading line at its usual width.
  switch (code) {
    case 2:
    case 3:
    case 4: return kT;
    case 5: return stat ? kT : kJ;
    case 6:
    case 7:
    case 8: return kKam;
    case 9: return stat ? kA : kA2;
    case 10:
    case 11:
    case 12: return stat ? kN : kJ;
    case 13: return stat ? kA : kWmm;  // a loss density in every coordinate system
    case 14: return stat ? kVs : kVs2;
    default: return kBlank;
  }
}

void write_plot_data() {
  const EvalPlotStore& s = eval_plots().store;
  if (s.plot_count < 1 || s.written == 1) {
    write_mess(" Generate picture(s) first !!");
    return;
  }
  const int coord = control().coord_system;
  if (coord != kCoordCartesian && coord != kCoordRz && coord != kCoordPolar) return;
  plot_file();
}

void plot_file() {
  using namespace eval_plot_file;
  EvalPlotStore& s = eval_plots().store;
  const ControlState& c = control();
  int unit = 0, status = 1;
  std::string comment;
  const std::string title = blank_pad(kTitle, 80);
  open_file_data_1(unit, status, comment, 0, "PLP", title);
  // A failed opening leaves `written` unchanged, so the user can ask for the file again.
  if (status != 0 || unit <= 0) return;
  io::write_fmt(unit, "(A)", std::string(40, '='));
  io::write_fmt(unit, "(A)", title);
  io::write_fmt(unit, "(A)", std::string(40, '='));
  io::write_fmt(unit, "(A, I5)", "Total number of plots  =", s.plot_count);
  std::vector<float> xs, ys, rs;
  for (int f = 1; f <= std::min(s.plot_count, kPlotSlots); ++f) {
    const auto slot = static_cast<std::size_t>(f);
    const int start = std::max(s.slot_start[slot], 0);
    const bool angle = s.unit_flag[slot] == 1;
    for (std::size_t k = 0; k < 2; ++k) {
      const int code = s.code[slot][k];
      // The count is limited so that start + n never passes the last entry of the store.
      const int n = std::min(s.count[slot][k], kPlotPoints - start);
      // Codes up to 1 get no block, and neither do curves of one or two points, so the file may
      // hold fewer blocks than the total suggests.
      if (code <= 1 || n <= 2) continue;
      const int kind = s.smoothing[slot][k];
      auto X = [&](int i) { return s.x[static_cast<std::size_t>(start + i)][k]; };
      auto Y = [&](int i) { return s.y[static_cast<std::size_t>(start + i)][k]; };
      auto R = [&](int i) {
        // Unsmoothed curves have a radius column each; smoothed ones both read the first column.
        return s.radius[static_cast<std::size_t>(start + i)][kind == 0 ? k : 0];
      };
      io::write_fmt(unit, "(A)", std::string(40, ' '));
      io::write_fmt(unit, "(A, I5)", "Plot number            =", f);
      io::write_fmt(unit, "(A, I5)", "Number of points       =", n);
      io::write_fmt(unit, "(3A)", "Y-value :" + std::string(12, ' '),
                    std::string(eval_quantity_label(code, field_problem_type(c), c.coord_system)),
                    std::string(eval_unit_text(code, field_problem_type(c), c.coord_system)));
      io::write_fmt(unit, "(A)", blank_pad(s.curve_titles[slot], 40));
      xs.assign(static_cast<std::size_t>(n), 0.0f);
      ys = xs;
      rs = xs;
      for (int i = 1; i <= n; ++i) {
        const auto u = static_cast<std::size_t>(i - 1);
        xs[u] = X(i);
        ys[u] = Y(i);
        rs[u] = R(i) * 1000.0f;
      }
      if (kind == 0) {
        io::write_fmt(unit, "(A)", "Normal Values :");
        io::write_fmt(unit, "(A)", "    ");
        // The end points come from the traced path, stored under the same indices as the curve,
        // and are converted to polar form when the abscissa is an angle.
        const std::array<float, 2> first = s.path[static_cast<std::size_t>(start + 1)],
                                   last = s.path[static_cast<std::size_t>(start + n)];
        if (!angle) {
          io::write_fmt(unit, "( A26, A1,F12.6, A1,F12.6)", " first point X1, Y1 [mm] ", kTab,
                        1000.0f * first[0], kTab, 1000.0f * first[1]);
          io::write_fmt(unit, "( A26, A1,F12.6, A1,F12.6)", " last  point Xn, Yn [mm] ", kTab,
                        1000.0f * last[0], kTab, 1000.0f * last[1]);
        } else {
          float r = 0.0f, phi = 0.0f;
          model::cart_to_pol(first[0], first[1], r, phi);
          io::write_fmt(unit, "( A34, A1,F12.6, A1,F12.6)", " first point R1 [mm], PH1 [Degr] ",
                        kTab, 1000.0f * r, kTab, phi * 180.0f / 3.1415927f);
          model::cart_to_pol(last[0], last[1], r, phi);
          io::write_fmt(unit, "( A34, A1,F12.6, A1,F12.6)", " last  point Rn [mm], PHn [Degr] ",
                        kTab, 1000.0f * r, kTab, phi * 180.0f / 3.1415927f);
        }
        io::write_fmt(unit, "(A)", "    ");
        // Coincident points (an element's exit and the next one's entry) are moved a tenth of
        // the way to their successor, so that a plot program keeps their order.
        float ymax = 0.0f;
        for (float v : ys) ymax = std::max(ymax, std::fabs(v));
        // The tolerances follow the size of the curve: with a last x of 0.1 m, 100 points and a
        // peak of 1.5, dx0 is 1e-6 m and dy0 is 0.0003. A jump in y of dy0 or more at the same
        // place is left alone.
        const float dx0 = 0.001f * xs.back() / static_cast<float>(n), dy0 = 0.0002f * ymax;
        // The first and last points stay where they are. Differences are read from the store and
        // not from xs, so one shifted point does not affect the test of the next. With px = 0.05
        // and qx = 0.0500005 the point moves to 0.05000005.
        for (int i = 1; i + 1 < n; ++i) {
          const auto p = static_cast<std::size_t>(i);
          const float px = X(i + 1), qx = X(i + 2);
          if (qx - px < dx0 && std::fabs(Y(i + 2) - Y(i + 1)) < dy0) {
            xs[p] = px + 0.1f * (qx - px);
            rs[p] = (R(i + 1) + 0.1f * (R(i + 2) - R(i + 1))) * 1000.0f;
          }
        }
      } else {
        io::write_fmt(unit, "(A)", kind == 1 ? "Equidistant Values :" : "Values from Fourrier:");
      }
      if (!angle) {
        io::write_fmt(unit, "( A8, A13,6X,A7 )", "No.     ", "Distance [mm]", "Y-value");
      } else {
        io::write_fmt(unit, "( A8, A13,6X,A7,6X,A12 )", "No.     ", "Angle [deg]  ", "Y-value",
                      "Radius [mm]");
      }
      for (int j = 1; j <= n; ++j) {
        const auto u = static_cast<std::size_t>(j - 1);
        const std::string head = index_field(j);
        // Distances are scaled to mm here; angles are printed as stored, with the radius, already
        // in mm, as an extra column.
        if (!angle) {
          io::write_fmt(unit, head + "G13.6, A1,G13.6 )", j, kTab, 1000.0f * xs[u], kTab, ys[u]);
        } else {
          io::write_fmt(unit, head + "F12.6, A1,G13.6, A1,G13.6 )", j, kTab, xs[u], kTab, ys[u],
                        kTab, rs[u]);
        }
      }
    }
  }
  std::string name;
  io::file_close(unit, name, 1, io::kModeNew);
  // Set only after the file is closed; until a new plot clears it, write_plot_data answers with
  // its message instead of writing.
  s.written = 1;
}

}  // namespace quelm::calc
