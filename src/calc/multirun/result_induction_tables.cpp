// The induction observation tables of the result file: per observation point and current step
// the flux density components, their magnitude, the relative permeability and the current of
// winding 1 at every position, then the Fourier tables of both components.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "calc/fourier/sampled_fourier.h"
#include "calc/multirun/fourier_sections.h"
#include "calc/multirun/result_file_parts.h"
#include "io/units/fortran_io.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::calc::result_file {

namespace {

// Coordinates are held in metres and written in millimetres. In a rotation the polar position
// comes first: x = 0.03, y = 0.04 gives r = 50 and phi = 53.13 degrees, then the line with 30 and
// 40. Other modes from 1 up get the second line only, negative modes none.
void point_lines(const Layout& l, int w) {
  const std::size_t i = static_cast<std::size_t>(w - 1);
  const float x = l.wdg.pt_x[i], y = l.wdg.pt_y[i];
  const char* f = "( A20,1X,A1,F10.3,A1,F10.3 )";
  if (l.mode < 0) return;
  if (l.mode == 0) {
    float r = 0.0f, phi = 0.0f;
    model::cart_to_pol(x, y, r, phi);
    io::write_fmt(l.unit, f, "Position r[mm], phi [Degr]:", kTab, r * 1000.0f, kTab,
                  phi * 180.0f / 3.1415927f);
  }
  io::write_fmt(l.unit, f, "Position x, y [mm]:", kTab, x * 1000.0f, kTab, y * 1000.0f);
}

void component_table(const Layout& l, const std::vector<float>& d, std::vector<float>& y,
                     const char* label) {
  const int p = l.positions;
  int n = four_order_count(p);
  // Positions ending below 0.6 of the period are read as the first half of an antiperiodic wave,
  // the others as a full wave: with a period of 360, an end at 180 (below 216) selects the
  // half-wave mode, an end at 350 does not.
  const int half = d[static_cast<std::size_t>(p - 1)] < 0.6f * l.period ? 1 : 0;
  std::array<float, kFourLongOrders> a{}, b{};
  std::array<float, kFourLongOrders + 1> c{}, v{};
  float mean = 0.0f, span = 0.0f;
  four_coeff_long(p, n, half, d, y, mean, a, b, c, span);
  file_multi_four_max2(l.unit, c, v, n, std::string(80, ' '), 0.0f, l.run.arm_length, label, a, b,
                       1);
}

}  // namespace

void induction_tables(Layout& l) {
  const int u = l.unit;
  const int p = l.positions;
  constexpr float kPi = 3.1415927f;
  // A period that is not positive is replaced by 1 so that the half-wave test has a length to
  // compare with. The change is made in the shared layout and stays for the sections written after
  // this one.
  if (l.period <= 0.0f) l.period = 1.0f;
  for (int w = 1; w <= l.observed; ++w) {
    // Kinds above 29 are the observation points. flux_voltage_tables skips exactly these, so an
    // observed entry belongs to one of the two sections and not to both.
    if (l.wdg.flux_kind2[static_cast<std::size_t>(w - 1)] <= 29) continue;
    for (int s = 1; s <= l.steps; ++s) {
      separator(u);
      io::write_fmt(u, "(A)", "Induction observed: ");
      const char* f = "(A6,1X,A1,1X,A6,1X,A1,A12,A1,A14,A1,A12,A1,A7,A1,1X,A9)";
      // Modes other than 0 and 1 get no column headings, but their rows are written all the same.
      if (l.mode == 0 || l.mode == 1) {
        const bool rot = l.mode == 0;
        io::write_fmt(u, f, "F-Path", kTab, rot ? "Displ" : "Angle", kTab,
                      rot ? "Induction Br" : "Induction Bx", kTab,
                      rot ? "Induction Bphi" : "Induction By", kTab, "Induction B", kTab, " mue_r",
                      kTab, "Current_K");
        const std::string disp = l.run.move_flag == 0 ? l.disp_label : (rot ? "[Degr]" : " [mm] ");
        io::write_fmt(u, f, "      ", kTab, disp, kTab, "  [T]  ", kTab, "  [T]  ", kTab, "  [T]  ",
                      kTab, "  [1]  ", kTab, "  [A]  ");
      }
      flux_area_line(l, w);
      point_lines(l, w);
      std::vector<float> d(static_cast<std::size_t>(p)), b1(d.size()), b2(d.size());
      for (int k = 1; k <= p; ++k) {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        const float x = l.x(k);
        if (l.mode != 0) {
          // The offset is added only when the run moves, whereas Layout::displacement adds it in
          // these modes on request alone.
          d[i] = x * 1000.0f + (l.run.move_flag != 0 ? l.run.pos_offset : 0.0f);
        } else if (l.run.move_flag == 0) {
          // Without movement the angle is turned into milliseconds: with a speed of 50, x = 2 pi
          // gives 1000 / 50 = 20. A speed of 0 puts every position at 0 instead of dividing by it.
          d[i] = l.run.speed != 0.0f ? x * 1000.0f / (2.0f * kPi * l.run.speed) : 0.0f;
        } else {
          d[i] = x * 180.0f / kPi;
        }
        // The last index is fixed at 1, so this section shows the first beta step only.
        b1[i] = l.res.pos_ind_b1.at(k, w, s, 1);
        b2[i] = l.res.pos_ind_b2.at(k, w, s, 1);
        io::write_fmt(u,
                      indexed(k, ",1X,A1,1X,F10.3,1X,A1,1X,G11.4,1X,A1,1X,G11.4,1X,A1,1X,G11.4,"
                                 "A1,F7.1,A1,F10.3)"),
                      k, kTab, d[i], kTab, b1[i], kTab, b2[i], kTab,
                      std::sqrt(b1[i] * b1[i] + b2[i] * b2[i]), kTab,
                      l.res.pos_mue_r.at(k, w, s, 1), kTab, l.i1(k, 1, s));
      }
      component_table(l, d, b1, "Induction Br[T] Peak          ");
      component_table(l, d, b2, "Induction Bph[T]Peak          ");
    }
  }
}

}  // namespace quelm::calc::result_file
